#include "forms/ModalRepaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <chrono>
#include <optional>
#include <thread>

#include "forms/Form.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TClosedModal {
  Clock::time_point when;
  QPointer<QWindow> window;
};

std::optional<TClosedModal>& LastClosed() {
  static std::optional<TClosedModal> closed;
  return closed;
}

// Past this the event loop has surely run since the close, and painted.
constexpr std::chrono::milliseconds kRecent{1000};
// The longest the desktop is given to uncover the windows below.
constexpr std::chrono::milliseconds kUncoverWait{200};

// Sees the desktop ask a window other than the closed one to paint what was under it.
class TExposeWatch final : public QObject {
 public:
  explicit TExposeWatch(QWindow* closed) : closed_(closed) {}
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched != closed_ && qobject_cast<QWindow*>(watched) != nullptr)
      seen = true;
    return false;
  }

 private:
  QWindow* closed_;
};

}  // namespace

void NoteModalClosed(QWindow* window) { LastClosed() = TClosedModal{Clock::now(), window}; }

void TForm::RepaintUnderClosedModal() {
  std::optional<TClosedModal>& last = LastClosed();
  if (!last) return;
  const TClosedModal closed = *last;
  last.reset();
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread() || Clock::now() - closed.when > kRecent) return;
  // Input waits: a click made now is the operation's to drop once it is over.
  constexpr auto kNoInput = QEventLoop::ExcludeUserInputEvents;
  QCoreApplication::processEvents(kNoInput);
  // Without a screen nothing was covered, and no desktop will say that it was uncovered.
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  TExposeWatch watch(closed.window.data());
  app->installEventFilter(&watch);
  const Clock::time_point deadline = Clock::now() + kUncoverWait;
  while (!watch.seen && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QCoreApplication::processEvents(kNoInput);
  }
  app->removeEventFilter(&watch);
  // The windows repaint as the expose is handled; what they posted for later is done now too.
  QCoreApplication::processEvents(kNoInput);
}
