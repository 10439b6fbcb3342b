#pragma once
// Keys as a user presses them: each press and release goes to the widget of the window that
// has the keyboard focus, so that a dialog's own focus handling, default button and Tab order
// take part.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace forms_test {

inline QWidget* KeyTarget(QWidget* window) {
  QWidget* focus = window->focusWidget();
  return focus != nullptr ? focus : window;
}

inline void PressKey(QWidget* window, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(KeyTarget(window), &event);
  }
}

// Types text one key at a time. A character beyond ASCII (a full-width digit) comes with no key
// code of its own, as the desktop sends a key of a layout that types it.
inline void TypeKeys(QWidget* window, const QString& text) {
  for (const QChar c : text) {
    const ushort u = c.unicode();
    int key = Qt::Key_unknown;
    if (u >= 'a' && u <= 'z') key = Qt::Key_A + (u - 'a');
    else if (u >= 'A' && u <= 'Z') key = Qt::Key_A + (u - 'A');
    else if (u >= 0x20 && u < 0x7F) key = u;  // digits, space and signs share their codes
    PressKey(window, key, QString(c));
  }
}

}  // namespace forms_test
