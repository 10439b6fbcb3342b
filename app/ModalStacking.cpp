#include "app/ModalStacking.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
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
    if (!restackQueued_) {
      restackQueued_ = true;
      QTimer::singleShot(0, this, [this] { Restack(); });
    }
  }

  // The modal window is shown right after the windows it blocks have heard of it. Once it is up,
  // the stepped-down windows stay in sight above the rest of the program and the modal window
  // goes above them all.
  void Restack() {
    restackQueued_ = false;
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr) return;
    for (const QPointer<QWindow>& window : lowered_) {
      if (window != nullptr && window->isVisible()) window->raise();
    }
    modal->raise();
  }

  void FloatAgain(QWindow* window) {
    for (qsizetype i = 0; i < lowered_.size(); ++i) {
      if (lowered_[i].data() != window) continue;
      lowered_.removeAt(i);
      window->setFlag(Qt::WindowStaysOnTopHint, true);
      break;
    }
    // Windows that have gone meanwhile are forgotten.
    lowered_.removeIf([](const QPointer<QWindow>& w) { return w.isNull(); });
  }

  QList<QPointer<QWindow>> lowered_;
  bool restackQueued_ = false;
};

}  // namespace

void InstallModalStacking() {
  static QPointer<ModalStacking> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || installed != nullptr) return;
  installed = new ModalStacking(app);
  app->installEventFilter(installed);
}
