#include "app/ModalStacking.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

class ModalStacking : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) return false;
    // The native window hears it as well as the widget inside; the window carries the flag.
    auto* window = qobject_cast<QWindow*>(watched);
    if (window == nullptr) return false;
    if (type == QEvent::WindowBlocked) {
      StepDown(window);
    } else {
      FloatAgain(window);
    }
    return false;
  }

 private:
  void StepDown(QWindow* window) {
    if (!window->flags().testFlag(Qt::WindowStaysOnTopHint)) return;
    window->setFlag(Qt::WindowStaysOnTopHint, false);
    lowered_.append(QPointer<QWindow>(window));
    // The modal window is shown right after the windows it blocks have heard of it; once it is
    // up it goes to the top of the ordinary level, above the windows that have just joined it.
    QTimer::singleShot(0, this, [] {
      if (QWindow* modal = QGuiApplication::modalWindow()) modal->raise();
    });
  }

  void FloatAgain(QWindow* window) {
    for (qsizetype i = 0; i < lowered_.size(); ++i) {
      if (lowered_[i] != window) continue;
      lowered_.removeAt(i);
      window->setFlag(Qt::WindowStaysOnTopHint, true);
      break;
    }
    // Windows that have gone meanwhile are forgotten.
    lowered_.removeAll(QPointer<QWindow>());
  }

  QList<QPointer<QWindow>> lowered_;
};

}  // namespace

void InstallModalStacking() {
  static QPointer<ModalStacking> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || installed != nullptr) return;
  installed = new ModalStacking(app);
  app->installEventFilter(installed);
}
