#include "forms/DropDelivery.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QPointer>
#include <QWindow>

namespace forms_qt {
namespace {

class DropDelivery : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
      return false;
    // The toolkit hands drags to top-level windows, which pass them on to their widgets; only
    // the windows' share tells which window is under the drag.
    if (!watched->isWindowType()) return false;
    auto* window = static_cast<QWindow*>(watched);
    switch (type) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
        entered_ = window;
        break;
      case QEvent::DragLeave:
        if (entered_ == window) entered_ = nullptr;
        break;
      default: {
        if (entered_ != window && !repairing_) {
          auto* drop = static_cast<QDropEvent*>(event);
          const QPoint at = drop->position().toPoint();
          repairing_ = true;
          QDragEnterEvent enter(at, drop->possibleActions(), drop->mimeData(), drop->buttons(), drop->modifiers());
          QCoreApplication::sendEvent(window, &enter);
          QDragMoveEvent move(at, drop->possibleActions(), drop->mimeData(), drop->buttons(), drop->modifiers());
          QCoreApplication::sendEvent(window, &move);
          repairing_ = false;
        }
        // A drop ends the drag wherever it lands.
        entered_ = nullptr;
        break;
      }
    }
    return false;
  }

 private:
  QPointer<QWindow> entered_;
  bool repairing_ = false;
};

}  // namespace

QObject* InstallDropDelivery() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return nullptr;
  auto* filter = new DropDelivery(app);
  app->installEventFilter(filter);
  return filter;
}

}  // namespace forms_qt
