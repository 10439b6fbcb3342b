#pragma once
// What a test reads back of the design settings a form gives its controls, from the Qt widgets
// that show them: the ticks of a track bar, whether a box takes the desktop's input method, and
// whether a window offers a close box.

#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QMainWindow>
#include <QSlider>

#include "forms/ComCtrls.h"
#include "forms/Form.h"

// The spacing of the ticks a track bar shows, 0 when it shows none.
inline int ShownTickFrequency(const TTrackBar* bar) {
  const auto* slider = static_cast<const QSlider*>(bar->Widget());
  return slider->tickPosition() == QSlider::NoTicks ? 0 : slider->tickInterval();
}

// The answer the control gives the desktop's input method when it has the keyboard.
inline bool TakesInputMethod(TControl* control) {
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(control->ClientWidget(), &query);
  return query.value(Qt::ImEnabled).toBool();
}

// Whether the window manager is asked for a close box (a window without a frame has none).
inline bool HasCloseBox(TForm* form) {
  const Qt::WindowFlags flags = form->Window()->windowFlags();
  if (flags & Qt::FramelessWindowHint) return false;
  return (flags & Qt::WindowCloseButtonHint) != 0 || (flags & Qt::CustomizeWindowHint) == 0;
}
