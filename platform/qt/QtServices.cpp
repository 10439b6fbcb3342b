#include "platform/qt/QtServices.h"

#include "platform/qt/DialogParent.h"
#include "platform/qt/KeyRepeat.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QUrl>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/ClipboardText.h"
#include "platform/Cursor.h"
#include "platform/FolderPicker.h"
#include "platform/FontSubstitution.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"
#include "platform/Monitors.h"
#include "platform/OpenUrl.h"
#include "platform/SystemColors.h"
#include "platform/qt/FileListColumns.h"
#include "platform/qt/KeyMap.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtTextService.h"
#include "platform/qt/ScreenFitMessageBox.h"

namespace plat {
namespace {

bool OnUiThread() {
  return QCoreApplication::instance() != nullptr &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QString ToQ(const std::wstring& s) { return QString::fromStdWString(s); }

int ShowQtMessageBox(const MessageBoxRequest& r) {
  if (!HaveWidgets() || !OnUiThread()) return kMsgFailed;
  const std::unique_ptr<QMessageBox> made = MakeScreenFitMessageBox(DialogParent());
  QMessageBox& box = *made;
  box.setWindowTitle(ToQ(r.caption));
  box.setText(ToQ(r.text));
  switch (r.icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
  }
  switch (r.buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case MsgButtons::RetryCancel:
      box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
      break;
  }
  box.setWindowModality(Qt::ApplicationModal);
  // Above every window of the program, tool windows included.
  box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
  switch (box.exec()) {
    case QMessageBox::Ok: return kMsgOk;
    case QMessageBox::Cancel: return kMsgCancel;
    case QMessageBox::Yes: return kMsgYes;
    case QMessageBox::No: return kMsgNo;
    case QMessageBox::Retry: return kMsgRetry;
    default: return kMsgFailed;
  }
}

// Watches every key and button event of the application and keeps the key-state table. A
// release is paired with its press by the physical key (its scan code, or the toolkit key where
// the event has none): the code a sign key maps to follows the character it types, so the
// release of a key pressed as "=" may arrive as "+" once Shift is down, and would otherwise
// leave the press's code held.
class KeyTracker : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        // Held keys repeat as release and press pairs; the key stays down throughout.
        if (event->type() == QEvent::KeyRelease && e->isAutoRepeat()) break;
        const std::uint16_t vk = VirtualKeyFromEvent(*e);
        if (event->type() == QEvent::KeyPress) {
          Press(Identity(*e), vk);
        } else {
          Release(Identity(*e), vk);
        }
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const bool down = event->type() == QEvent::MouseButtonPress;
        switch (e->button()) {
          case Qt::LeftButton: SetKeyDown(VK_LBUTTON, down); break;
          case Qt::RightButton: SetKeyDown(VK_RBUTTON, down); break;
          case Qt::MiddleButton: SetKeyDown(VK_MBUTTON, down); break;
          default: break;
        }
        break;
      }
      case QEvent::ApplicationStateChange:
        // Keys released while another program had the keyboard never reach us.
        active_ = nullptr;
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
            Qt::ApplicationActive) {
          held_.clear();
          ReleaseAllKeys();
        } else {
          Resync();
        }
        break;
      case QEvent::WindowBlocked:
        missedKeys_ = true;
        break;
      case QEvent::WindowActivate:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
          Activated(static_cast<QWidget*>(watched));
        }
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static std::uint64_t Identity(const QKeyEvent& e) {
    if (e.nativeScanCode() != 0) return (std::uint64_t{1} << 32) | e.nativeScanCode();
    return static_cast<std::uint32_t>(e.key());
  }

  int HeldWith(std::uint16_t vk) const {
    int n = 0;
    for (const auto& [id, code] : held_) n += code == vk ? 1 : 0;
    return n;
  }

  void Press(std::uint64_t id, std::uint16_t vk) {
    // A key already held (a repeat, or the same event seen again on its way up the widgets)
    // keeps the code of its first press.
    if (auto it = held_.find(id); it != held_.end()) {
      SetKeyDown(it->second, true);
      return;
    }
    if (vk == 0) return;
    held_.emplace(id, vk);
    SetKeyDown(vk, true);
  }

  void Release(std::uint64_t id, std::uint16_t vk) {
    if (auto it = held_.find(id); it != held_.end()) {
      const std::uint16_t pressed = it->second;
      held_.erase(it);
      // Two physical keys may share a code (":" and "*" on some layouts): it stays down while
      // either is held.
      if (HeldWith(pressed) == 0) SetKeyDown(pressed, false);
      return;
    }
    // A release without a press seen here (pressed before the program had the keyboard).
    if (vk != 0 && HeldWith(vk) == 0) SetKeyDown(vk, false);
  }

  // A release aimed at a window that a modal dialog blocks is dropped by the toolkit before
  // anyone sees it (Ctrl+Shift+S let go while the Save As dialog comes up), and one sent while
  // no window of ours had the keyboard never comes (a window that gets the keyboard back had
  // lost it to something else): then the keys are taken from the keyboard again. Going from one
  // of our windows, still shown and never blocked, to another loses nothing, since every key
  // event went to the one or the other and passed here; a key held over a tool window then
  // still counts when the press on the canvas activates the frame.
  void Activated(QWidget* window) {
    const bool seenThroughout =
        !missedKeys_ && active_ != nullptr && active_ != window && active_->isVisible();
    active_ = window;
    missedKeys_ = false;
    if (!seenThroughout) Resync();
  }

  void Resync() {
    ResyncKeys();
    for (auto it = held_.begin(); it != held_.end();) {
      it = KeyDown(it->second) ? std::next(it) : held_.erase(it);
    }
  }

  std::map<std::uint64_t, std::uint16_t> held_;
  // The window that had the keyboard last, and whether a modal dialog has blocked a window since.
  QPointer<QWidget> active_;
  bool missedKeys_ = false;
};

// The modifiers also come from the window system, so a modifier pressed before the program
// had the keyboard still counts.
bool QueryModifier(int vk) {
  if (!OnUiThread()) return false;
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  switch (vk) {
    case VK_SHIFT: return (mods & Qt::ShiftModifier) != 0;
    case VK_CONTROL: return (mods & Qt::ControlModifier) != 0;
    case VK_MENU: return (mods & Qt::AltModifier) != 0;
    default: return false;
  }
}

MonitorArea Area(const QRect& r) { return MonitorArea{r.x(), r.y(), r.width(), r.height()}; }

std::vector<MonitorInfo> QtMonitors() {
  std::vector<MonitorInfo> list;
  if (QGuiApplication::instance() == nullptr) return list;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* s : QGuiApplication::screens()) {
    MonitorInfo m{Area(s->geometry()), Area(s->availableGeometry()), s == primary};
    if (m.primary) {
      list.insert(list.begin(), m);
    } else {
      list.push_back(m);
    }
  }
  return list;
}

std::vector<std::string> QtFontFamilies() {
  std::vector<std::string> families;
  if (QGuiApplication::instance() == nullptr) return families;
  for (const QString& f : QFontDatabase::families()) families.push_back(f.toStdString());
  return families;
}

// The toolkit knows each family by all the names fontconfig has for it, in every language,
// while it lists only one; substitutes fontconfig would pick for other names are not counted.
// Answers are remembered, since every face opened asks for a few names and each question goes
// through fontconfig; fonts the program adds while it runs change the count and start afresh.
bool QtFontFamilyAnswersTo(const std::string& name) {
  if (QGuiApplication::instance() == nullptr) return false;
  static std::mutex mutex;
  static std::unordered_map<std::string, bool> answers;
  static qsizetype familyCount = -1;
  const qsizetype count = QFontDatabase::families().size();
  {
    std::lock_guard lock(mutex);
    if (count != familyCount) {
      answers.clear();
      familyCount = count;
    }
    if (auto it = answers.find(name); it != answers.end()) return it->second;
  }
  const bool installed = QFontDatabase::hasFamily(QString::fromStdString(name));
  std::lock_guard lock(mutex);
  if (answers.size() >= 4096) answers.clear();
  answers.emplace(name, installed);
  return installed;
}

// Lets a QFont asked for by one of the table's names find an installed family directly. Every
// candidate goes in, best first, and the toolkit draws with the first one installed: the family
// list cannot tell which are, since fontconfig names the families in the desktop's language
// ("IPA Pゴシック" on a desktop in Japanese), while the toolkit finds them by either name.
void RegisterFontSubstitutions() {
  for (const std::string& name : SubstitutedFontNames()) {
    QStringList subs;
    for (const std::string& candidate : FontCandidates(name)) subs << QString::fromStdString(candidate);
    if (!subs.isEmpty()) QFont::insertSubstitutions(QString::fromStdString(name), subs);
  }
}

bool QtPickFolder(const FolderRequest& request, std::filesystem::path& chosen) {
  if (!HaveWidgets() || !OnUiThread()) return false;
  QFileDialog dialog(DialogParent(), ToQ(request.title),
                     QString::fromStdString(request.start.string()));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  KeepFileListColumnsWhole(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString dir = dialog.selectedFiles().value(0);
  if (dir.isEmpty()) return false;
  chosen = std::filesystem::path(dir.toStdString());
  return true;
}

bool QtOpenUrl(const std::string& target) {
  if (QGuiApplication::instance() == nullptr) return false;
  const QString t = QString::fromStdString(target);
  const QUrl url = t.startsWith('/') ? QUrl::fromLocalFile(t) : QUrl(t, QUrl::StrictMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

std::optional<std::string> QtClipboardText() {
  if (QGuiApplication::instance() == nullptr || !OnUiThread()) return std::nullopt;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

bool QtSetClipboardText(const std::string& text) {
  if (QGuiApplication::instance() == nullptr || !OnUiThread()) return false;
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  return true;
}

}  // namespace

void InstallQtServices() {
  InstallMessageBox(ShowQtMessageBox);
  InstallCursorShow([overridden = false](bool wait) mutable {
    if (QGuiApplication::instance() == nullptr) return;
    if (wait && !overridden) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      overridden = true;
    } else if (!wait && overridden) {
      QGuiApplication::restoreOverrideCursor();
      overridden = false;
    }
  });
  InstallMessagePump([] {
    if (QCoreApplication::instance() != nullptr && OnUiThread()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
  });
  InstallKeyQuery(QueryModifier);
  InstallClipboardText(QtClipboardText);
  InstallSetClipboardText(QtSetClipboardText);
  InstallQtClipboard();
  InstallQtPrinter();
  SetMonitorsProvider(QtMonitors);
  SetFontFamiliesProvider(QtFontFamilies, QtFontFamilyAnswersTo);
  InstallQtTextService();
  SetFolderPicker(QtPickFolder);
  SetUrlOpener(QtOpenUrl);
  SetMenuBarColorProvider([]() -> std::uint32_t {
    if (QGuiApplication::instance() == nullptr) return kDefaultMenuBarColor;
    return std::uint32_t(QGuiApplication::palette().color(QPalette::Window).rgb()) & 0xFFFFFFu;
  });
  if (QCoreApplication::instance() != nullptr) {
    // One tracker per application object; it goes with it.
    static QPointer<QObject> tracker;
    if (!tracker || tracker->parent() != QCoreApplication::instance()) {
      tracker = new KeyTracker(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(tracker);
    }
    if (QGuiApplication::instance() != nullptr) {
      RegisterFontSubstitutions();
      // A held key stays down for the tracker and every window until it is let go.
      RepeatHeldKeysAsPresses();
    }
  }
}

}  // namespace plat
