#include "app/TestLog.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "app/ToolWindowPlaces.h"
#include "forms/Application.h"
#include "foundation/ProgressWindow.h"
#include "panels/tools/ProgressWin.h"
#include "platform/Clock.h"
#include "platform/qt/QtClipboard.h"
#include "platform/MessageBox.h"
#include "platform/qt/WindowManagerSync.h"

namespace {
// The longest a round of the window manager is waited for before it is tried again.
constexpr int kWindowManagerMs = 30000;

const char* LogPath() {
  const char* path = std::getenv("TOVRIN_TEST_LOG");
  return (path != nullptr && path[0] != '\0') ? path : nullptr;
}

std::string Utf8(const std::wstring& s) { return QString::fromStdWString(s).toStdString(); }

std::string Answer() {
  const char* answer = std::getenv("TOVRIN_TEST_ANSWER");
  return answer != nullptr ? answer : "";
}

std::string OneLine(const plat::MessageBoxRequest& r) {
  std::wstring text = r.text;
  for (wchar_t& c : text) {
    if (c == L'\n') c = L' ';
  }
  return Utf8(text);
}

std::string Rect(const QRect& r) {
  return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " " +
         std::to_string(r.height());
}

QRect OnScreen(const QWidget& w) { return {w.mapToGlobal(QPoint(0, 0)), w.size()}; }

// The name of the form whose window this is, else the window's class.
std::string WindowName(const QWidget& window) {
  if (Application != nullptr) {
    for (int i = 0; i < Application->ComponentCount(); ++i) {
      const auto* form = dynamic_cast<const TForm*>(Application->Components(i));
      if (form != nullptr && form->Widget() == &window) return Utf8(form->Name);
    }
  }
  return window.metaObject()->className();
}

// Reports each window as it is shown, and each modal window once it stands where the window
// manager put it: it places (and may move again) a new window after it is shown, and a click aimed
// at the first place would miss.
class WindowReporter : public QObject {
 public:
  WindowReporter() : QObject(QCoreApplication::instance()) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { Poll(); });
    timer->start(kPollMs);
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool window = watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
    if (event->type() == QEvent::Show && window) TestLog("shown " + WindowName(*static_cast<QWidget*>(watched)));
    if (event->type() == QEvent::WindowActivate && window) {
      TestLog("active " + WindowName(*static_cast<QWidget*>(watched)));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // How often a modal window that has come up is looked for; not how long it must stand still.
  static constexpr int kPollMs = 50;

  void Poll() {
    QPointer<QWidget> w = QApplication::activeModalWidget();
    if (w == nullptr || w == reported_ || !ReadyForKeys(*w)) return;
    const QRect before = OnScreen(*w);
    // Reported once a round of the program and the window manager has left it where it stood;
    // otherwise looked at again at the next poll, after another round.
    if (!SettleWindows() || w == nullptr || w != QApplication::activeModalWidget() || !ReadyForKeys(*w) ||
        OnScreen(*w) != before) {
      return;
    }
    reported_ = w;
    TestLog(std::string("modal ") + w->metaObject()->className() + " " + Rect(before));
    for (QPushButton* button : w->findChildren<QPushButton*>()) {
      if (!button->isVisible()) continue;
      TestLog("button " + button->text().remove('&').toStdString() + " " + Rect(OnScreen(*button)));
    }
  }

  // Shown on the screen with the keyboard: keys a test types once it is reported go to it, not to
  // the window that had the keyboard.
  static bool ReadyForKeys(const QWidget& w) {
    return w.isVisible() && w.windowHandle() != nullptr && w.windowHandle()->isExposed() && w.isActiveWindow();
  }

  QPointer<QWidget> reported_;
};

// The text of the box that has the keyboard, logged each time it changes ("edit " + the text): a
// test that types there knows what the box has taken before it goes on (presses Enter).
class BoxTextReporter : public QObject {
 public:
  BoxTextReporter() : QObject(QCoreApplication::instance()) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
    Follow(QApplication::focusWidget());
  }

 private:
  // The line a widget with the keyboard types into: its own, an editable list's or a spin box's.
  static QLineEdit* LineOf(QWidget* w) {
    if (w == nullptr) return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line;
    if (auto* box = qobject_cast<QComboBox*>(w)) return box->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(w) != nullptr) return w->findChild<QLineEdit*>();
    return nullptr;
  }

  void Follow(QWidget* now) {
    QLineEdit* line = LineOf(now);
    if (line == followed_) return;
    disconnect(changed_);
    followed_ = line;
    if (line != nullptr) {
      changed_ = connect(line, &QLineEdit::textChanged, this,
                         [](const QString& text) { TestLog("edit " + text.toStdString()); });
    }
  }

  QPointer<QLineEdit> followed_;
  QMetaObject::Connection changed_;
};

// A test holds the operation under way (TOVRIN_TEST_HOLD_PROGRESS): it has done all it will
// until the test lets it go.
bool g_holding = false;

// A key no one presses (XF86Launch9 on the checks' X server), which a test sends after its
// pointer and key input: once everything that came before it has been handled, the program has
// made the window system carry out what that asked for (moves, paints) and logs "synced N", N
// counting the marks from 1. Nothing else sees the key. It counts as it is let go: the toolkit's
// shortcut handling may take a press before it reaches the application (the checks saw it take
// the first key after a typed file name and Return), never a release.
class InputMark : public QObject {
 public:
  InputMark() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Launch9) return false;
    if (event->type() == QEvent::KeyRelease) {
      const int mark = ++marks_;
      QTimer::singleShot(0, this, [this, mark] { Log(mark); });
    }
    // Taken: a key left unaccepted goes on to each parent of the widget, through here again.
    event->accept();
    return true;
  }

 private:
  // The event loop comes here after the code that ran a modal window the input closed has gone
  // on; and an operation the input started (whose window hands the mark over while it runs) is
  // waited for, unless a test holds it.
  void Log(int mark) {
    if (reru::IsProgressRunning() && !g_holding) {
      QTimer::singleShot(20, this, [this, mark] { Log(mark); });
      return;
    }
    QGuiApplication::sync();
    TestLog("synced " + std::to_string(mark));
  }

  int marks_ = 0;
};

// A user answers: the box the program installed is shown, and the test learns what it said
// and what was answered.
void InstallUserAnswers() {
  const plat::MessageBoxImpl shown = plat::InstallMessageBox({});
  plat::InstallMessageBox([shown](const plat::MessageBoxRequest& r) {
    TestLog("message " + OneLine(r));
    const int answer = shown ? shown(r) : static_cast<int>(plat::kMsgFailed);
    TestLog("answer " + std::to_string(answer));
    return answer;
  });
  new WindowReporter;
}
}  // namespace

bool TestLogEnabled() { return LogPath() != nullptr; }

bool SettleWindows() {
  // A round asked for while one is under way (by what the events it handles run) is part of it.
  static bool settling = false;
  if (settling) return false;
  settling = true;
  // Layouts and moves the program has queued for itself, then what they asked of the window
  // manager, then its answers, and what the program queued on them.
  QCoreApplication::sendPostedEvents();
  const bool answered = plat::WaitForWindowManager(kWindowManagerMs);
  QGuiApplication::sync();
  QCoreApplication::sendPostedEvents();
  settling = false;
  // The first activation places the tool windows again, by their real frames.
  if (ToolWindowsAwaitArrangement()) return false;
  // Off X11 there is no window manager to wait for.
  return answered || QGuiApplication::platformName() != QLatin1String("xcb");
}

void TestLog(const std::string& line) {
  const char* path = LogPath();
  if (path == nullptr) return;
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << line << '\n';
}

QObject* InstallInputMark() { return new InputMark; }

namespace {

// The clipboard's reports go to the log; with TOVRIN_TEST_HOLD_CLIPBOARD_PNG the PNG of each copy
// waits until that file exists (or the copy is gone).
void InstallClipboardHooks() {
  plat::ClipboardTestHooks hooks;
  hooks.trace = [](const std::string& line) { TestLog(line); };
  if (const char* hold = std::getenv("TOVRIN_TEST_HOLD_CLIPBOARD_PNG"); hold != nullptr && hold[0] != '\0') {
    const QString path = QString::fromLocal8Bit(hold);
    hooks.holdPng = [path](const std::atomic<bool>& cancel) {
      while (!cancel && !QFileInfo::exists(path)) plat::SleepMs(20);
    };
  }
  plat::SetClipboardTestHooks(std::move(hooks));
}

}  // namespace

void InstallTestLogHooks() {
  if (!TestLogEnabled()) return;
  InstallClipboardHooks();
  InstallInputMark();
  new BoxTextReporter;
  // The window a test sends its marks to: never shown, so never the one with the keyboard, to
  // which the desktop's key input goes (that window may be gone by the time the key comes, a
  // dialog just closed). The toolkit hands a key sent here to the window it gives the keyboard.
  auto* marks = new QWindow;
  marks->create();
  TestLog("mark window " + std::to_string(marks->winId()));
  if (const char* ms = std::getenv("TOVRIN_TEST_DOUBLE_CLICK_MS"); ms != nullptr && std::atoi(ms) > 0) {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(std::atoi(ms));
  }
  if (const char* ms = std::getenv("TOVRIN_TEST_KEY_SEARCH_MS"); ms != nullptr && std::atoi(ms) > 0) {
    QApplication::setKeyboardInputInterval(std::atoi(ms));
  }
  if (Answer() == "user") {
    InstallUserAnswers();
    return;
  }
  plat::InstallMessageBox([](const plat::MessageBoxRequest& r) {
    TestLog("message " + OneLine(r));
    // A test that must see the program while a message is still open names a file whose
    // appearance answers it; events keep flowing meanwhile, as under a real message box.
    if (const char* hold = std::getenv("TOVRIN_TEST_HOLD"); hold != nullptr && hold[0] != '\0') {
      while (!QFileInfo::exists(QString::fromLocal8Bit(hold))) {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
      }
      TestLog("answered");
    }
    const bool yesNo = r.buttons == plat::MsgButtons::YesNo || r.buttons == plat::MsgButtons::YesNoCancel;
    const std::string answer = Answer();
    if (yesNo && answer == "yes") return static_cast<int>(plat::kMsgYes);
    if (yesNo && answer == "no") return static_cast<int>(plat::kMsgNo);
    return static_cast<int>(plat::kMsgOk);
  });
}

namespace {

// TOVRIN_TEST_HOLD_PROGRESS: see TestLog.h.
void HoldOperation() {
  const char* path = std::getenv("TOVRIN_TEST_HOLD_PROGRESS");
  if (path == nullptr || path[0] == '\0') return;
  const QString hold = QString::fromLocal8Bit(path);
  if (!QFileInfo::exists(hold)) return;
  const char* at = std::getenv("TOVRIN_TEST_HOLD_PROGRESS_AT");
  if (FormProgress->ProgressBar->Position() < (at != nullptr ? std::atoi(at) : 0)) return;
  TestLog("progress held");
  g_holding = true;
  // As between two reports: clicks are taken, and refused where they would act on the operation.
  while (FormProgress != nullptr && FormProgress->Visible() && QFileInfo::exists(hold)) {
    FormProgress->Pump();
    plat::SleepMs(20);
  }
  g_holding = false;
}

}  // namespace

void LogProgressWindowReports() {
  if (!TestLogEnabled() || FormProgress == nullptr) return;
  FormProgress->SetForward([](reru::TProgressInfo) {
    if (FormProgress != nullptr && FormProgress->Visible()) {
      TestLog("progress " + std::to_string(FormProgress->ProgressBar->Position()) + " " +
              Utf8(FormProgress->StatusText()));
      HoldOperation();
    }
    return true;
  });
}
