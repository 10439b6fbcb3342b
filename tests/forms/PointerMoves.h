#pragma once
// The pointer of a forms test, moved with no button held the way the desktop moves it: the cursor
// goes to the point, and the window under it gets the move (its child there, with the Enter and
// Leave events of the widgets passed over). The window must be shown and nothing else the test
// shows may cover the point.

#include <QCoreApplication>
#include <QCursor>
#include <QTest>
#include <QWidget>

#include "forms/Control.h"

// Shows the control's window where nothing else of the test lies and lets it appear.
inline void ShowApart(TControl* form, int left = 2000, int top = 1500) {
  QWidget* window = form->Widget()->window();
  window->move(left, top);
  window->show();
  (void)QTest::qWaitForWindowExposed(window);
}

// Moves the pointer to (x, y) of the control's client area.
inline void HoverAt(TControl* control, int x, int y) {
  QTest::mouseMove(control->ClientWidget(), QPoint(x, y));
}

// Moves the pointer off every window of the test.
inline void HoverAway() {
  QCursor::setPos(-3000, -3000);
  QCoreApplication::processEvents();
}
