#pragma once
// A left-button click as the desktop reports it: to the window, at a point in the window (on a
// scaled desktop, the pointer's screen pixel over the scale). The toolkit finds the widget under it
// and hands that widget its own position, as it does with real input, rounding included.

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>
#include <QWindow>

inline void ClickInWindow(QWidget* window, QPointF at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(window->windowHandle(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(window->windowHandle(), &release);
}
