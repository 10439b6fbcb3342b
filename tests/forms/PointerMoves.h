#pragma once
// The pointer of a forms test, moved with no button held the way the desktop moves it: the cursor
// goes to the point, and the window under it gets the move (its child there, with the Enter and
// Leave events of the widgets passed over). The window must be shown and nothing else the test
// shows may cover the point.
//
// Qt's offscreen platform brings such moves itself when the cursor is placed, but it looks for the
// window under the cursor by comparing the cursor in device pixels with the window's place in
// interface pixels: on a desktop scaled other than 100 % it misses the window or hands it a wrong
// point. So the cursor is placed with the platform's own pointer events held back (QCursor::pos
// reads it all the same), and the window gets what a correct platform brings, in interface pixels:
// the window left its Leave, the window entered its Enter, then the move.

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "forms/Control.h"

// Shows the control's window where nothing else of the test lies and lets it appear.
inline void ShowApart(TControl* form, int left = 2000, int top = 1500) {
  QWidget* window = form->Widget()->window();
  window->move(left, top);
  window->show();
  (void)QTest::qWaitForWindowExposed(window);
}

namespace pointer_moves {

// Holds back the pointer events the platform sends its windows while it lives.
class PlatformPointerHeldBack : public QObject {
 public:
  PlatformPointerHeldBack() { QCoreApplication::instance()->installEventFilter(this); }
  ~PlatformPointerHeldBack() override { QCoreApplication::instance()->removeEventFilter(this); }
  PlatformPointerHeldBack(const PlatformPointerHeldBack&) = delete;
  PlatformPointerHeldBack& operator=(const PlatformPointerHeldBack&) = delete;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!object->isWindowType()) return false;
    const QEvent::Type type = event->type();
    return type == QEvent::Enter || type == QEvent::Leave || type == QEvent::MouseMove;
  }
};

// Puts the desktop's cursor at a global point (interface pixels) without the platform's moves.
inline void PlaceCursor(QPoint global) {
  const PlatformPointerHeldBack heldBack;
  QCursor::setPos(global);
  QCoreApplication::processEvents();
}

// The pointer leaves every shown window but `staying`.
inline void LeaveWindowsBut(const QWidget* staying) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == staying || !top->underMouse() || top->windowHandle() == nullptr) continue;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(top->windowHandle(), &leave);
  }
}

}  // namespace pointer_moves

// Moves the pointer to (x, y) of the control's client area.
inline void HoverAt(TControl* control, int x, int y) {
  QWidget* widget = control->ClientWidget();
  QWidget* top = widget->window();
  QWindow* window = top->windowHandle();
  const QPoint global = widget->mapToGlobal(QPoint(x, y));
  const QPoint local = widget->mapTo(top, QPoint(x, y));
  pointer_moves::PlaceCursor(global);
  pointer_moves::LeaveWindowsBut(top);
  if (!top->underMouse()) {
    QEnterEvent enter(local, local, global);
    QCoreApplication::sendEvent(window, &enter);
  }
  // Straight to the window: the toolkit would drop a move to where it saw the cursor last.
  QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton,
                   QGuiApplication::keyboardModifiers(), QPointingDevice::primaryPointingDevice());
  QSpontaneKeyEvent::setSpontaneous(&move);
  QCoreApplication::sendEvent(window, &move);
  QCoreApplication::processEvents();
}

// Moves the pointer off every window of the test.
inline void HoverAway() {
  pointer_moves::PlaceCursor(QPoint(-3000, -3000));
  pointer_moves::LeaveWindowsBut(nullptr);
}
