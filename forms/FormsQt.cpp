/*
 * Translates Qt's input state, colours and pictures to and from the values the forms layer uses,
 * tells which widget a key event reaches first, and cuts widgets loose from their controls. The
 * functions keep no state of their own, though ColorToQt reads the application's current palette.
 */
#include "forms/FormsQt.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPalette>

#include "image/Image32.h"
#include "platform/qt/KeyMap.h"

namespace forms_qt {

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s;
  if (mods & Qt::ShiftModifier) s << ssShift;
  if (mods & Qt::ControlModifier) s << ssCtrl;
  if (mods & Qt::AltModifier) s << ssAlt;
  if (buttons & Qt::LeftButton) s << ssLeft;
  if (buttons & Qt::RightButton) s << ssRight;
  if (buttons & Qt::MiddleButton) s << ssMiddle;
  return s;
}

TMouseButton ButtonFromQt(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
  }
}

QColor ColorToQt(TColor color) {
  // The top bit marks a colour taken from the palette, chosen by the low byte; codes not listed
  // get the button colour.
  if (static_cast<std::uint32_t>(color) & 0x80000000u) {
    const QPalette pal = QApplication::palette();
    switch (color & 0xFF) {
      case 0x05: return pal.color(QPalette::Base);
      case 0x08: return pal.color(QPalette::Text);
      case 0x0C: return pal.color(QPalette::Dark);
      default: return pal.color(QPalette::Button);
    }
  }
  // Red sits in the lowest byte: 0x0000FF is pure red, 0xFF0000 pure blue.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

std::uint16_t KeyFromEvent(const QKeyEvent* event) {
  return plat::VirtualKeyFromEvent(*event);
}

QImage ImageFromPicture(const reru::CImage32& picture) {
  if (picture.Pixels() == nullptr || picture.Width() < 1 || picture.Height() < 1) return {};
  const QImage view(reinterpret_cast<const uchar*>(picture.Pixels()), picture.Width(),
                    picture.Height(), picture.Stride(), QImage::Format_ARGB32);
  // The view only borrows the picture's pixels; the deep copy lets the result outlive the picture.
  return view.copy();
}

bool IsKeyTarget(const QWidget* widget) {
  if (widget == nullptr) return false;
  const QWidget* focus = widget->window()->focusWidget();
  return focus != nullptr ? widget == focus : widget->isWindow();
}

void UnbindTree(QWidget* widget) {
  if (auto* b = dynamic_cast<Binding*>(widget)) b->Unbind();
  // The search goes down through all levels but leaves out the widget itself, hence the check
  // before it.
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    if (auto* b = dynamic_cast<Binding*>(child)) b->Unbind();
  }
}

}  // namespace forms_qt
