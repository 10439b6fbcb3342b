#include "app/ModalStacking.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "app/main.h"
#include "platform/qt/DialogParent.h"

namespace {

class ModalStacking : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose) {
      RaiseExposed(qobject_cast<QWindow*>(watched));
      return false;
    }
    if (type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) return false;
    // The native window hears it as well as the widget inside; the window carries the flag.
    auto* window = qobject_cast<QWindow*>(watched);
    if (window == nullptr) return false;
    if (type == QEvent::WindowBlocked) {
      if (window->flags().testFlag(Qt::WindowStaysOnTopHint)) LiftModal();
    } else if (!settleQueued_) {
      // The modal window may still count as shown while it releases the others.
      settleQueued_ = true;
      QTimer::singleShot(0, this, [this] { SettleLifted(); });
    }
    return false;
  }

 private:
  // The blocked windows hear of the modal window just before it is shown. Taking the modal
  // window up to their level then, rather than taking them down, keeps the tool windows above
  // the main window: a window manager puts a window that stops floating below the active one.
  // While it floats, the modal window stands on its own before the desktop, as a window of the
  // program rather than of the main window: asked to raise a window that is modal for another,
  // a desktop raises that other one with it, and the main window's raise leaves the modal window
  // where it was put among the floating tool windows, under the one that had the focus.
  void LiftModal() {
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr) return;
    if (!modal->flags().testFlag(Qt::WindowStaysOnTopHint)) {
      modal->setFlag(Qt::WindowStaysOnTopHint, true);
      lifted_.append(QPointer<QWindow>(modal));
    }
    if (QWindow* parent = modal->transientParent()) {
      detached_.append({QPointer<QWindow>(modal), QPointer<QWindow>(parent)});
      modal->setTransientParent(nullptr);
    }
    if (!raiseQueued_) {
      raiseQueued_ = true;
      QTimer::singleShot(0, this, [this] { RaiseModal(); });
    }
  }

  // Once it is up, the modal window goes above the floating windows it joined.
  void RaiseModal() {
    raiseQueued_ = false;
    if (QWindow* modal = QGuiApplication::modalWindow()) {
      modal->raise();
      raising_ = modal;
    }
  }

  // The raise above may reach the desktop before it has taken the new window in, and a desktop
  // places a window it takes in by rules of its own (beside its parent, below the focused one):
  // the first time the floating modal window is on the screen it is raised once more.
  void RaiseExposed(QWindow* window) {
    if (window == nullptr || window != raising_ || !window->isExposed()) return;
    raising_ = nullptr;
    if (window == QGuiApplication::modalWindow() && window->flags().testFlag(Qt::WindowStaysOnTopHint)) window->raise();
  }

  // A lifted modal window that has gone floats no more, and belongs to its parent again: shown
  // again without a modal loop, a dialog is an ordinary window.
  void SettleLifted() {
    settleQueued_ = false;
    for (qsizetype i = lifted_.size() - 1; i >= 0; --i) {
      QWindow* window = lifted_[i].data();
      if (window != nullptr && window->isVisible()) continue;
      if (window != nullptr) window->setFlag(Qt::WindowStaysOnTopHint, false);
      lifted_.removeAt(i);
    }
    for (qsizetype i = detached_.size() - 1; i >= 0; --i) {
      QWindow* window = detached_[i].window.data();
      if (window != nullptr && window->isVisible()) continue;
      if (window != nullptr && window->transientParent() == nullptr) window->setTransientParent(detached_[i].parent.data());
      detached_.removeAt(i);
    }
  }

  struct Detached {
    QPointer<QWindow> window;
    QPointer<QWindow> parent;
  };
  QList<QPointer<QWindow>> lifted_;
  QList<Detached> detached_;
  // The modal window raised before the desktop showed it.
  QPointer<QWindow> raising_;
  bool raiseQueued_ = false;
  bool settleQueued_ = false;
};

}  // namespace

void InstallModalStacking() {
  static QPointer<ModalStacking> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || installed != nullptr) return;
  installed = new ModalStacking(app);
  app->installEventFilter(installed);
  // Dialogs are made for the main window, whichever window the user clicked last: one made for a
  // tool window would be placed over that tool window, at the screen's edge.
  plat::SetDialogOwner([]() -> QWidget* { return MainForm != nullptr ? MainForm->Widget() : nullptr; });
}
