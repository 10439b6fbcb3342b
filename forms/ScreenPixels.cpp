#include "forms/ScreenPixels.h"

#include <QPoint>
#include <QPointF>
#include <QWidget>
#include <cmath>

int InterfacePixelOfScreenPixel(int k, double ratio) {
  return static_cast<int>(std::floor((k + 0.5) / ratio));
}

int PictureStartOnScreen(int interfaceOffset, double ratio) {
  return static_cast<int>(std::floor(interfaceOffset * ratio + 0.5));
}

int GrownHotSpot(int hot, double ratio) { return static_cast<int>(std::floor((hot + 0.5) * ratio)); }

QPoint PixelUnderPointer(const QWidget* widget, const QPointF& at, const QPointF& inWindow) {
  const double ratio = widget->devicePixelRatioF();
  if (ratio == 1.0) return at.toPoint();
  const QPoint offset = widget->mapTo(widget->window(), QPoint(0, 0));
  // The toolkit hands a widget its position rounded to whole interface pixels, while the position
  // in the window keeps the pointer's screen pixel. An event made for the widget alone (re-sent,
  // or a test's) carries the widget's own position there instead, a whole offset away.
  QPointF exact = inWindow - QPointF(offset);
  if (std::abs(exact.x() - at.x()) > 0.5 + 1e-9 || std::abs(exact.y() - at.y()) > 0.5 + 1e-9) exact = at;
  // The position is the screen pixel divided by the scale, so the screen pixel comes back whole by
  // rounding.
  const auto axis = [ratio](double local, int interfaceOffset) {
    const auto screen = static_cast<int>(std::lround((local + interfaceOffset) * ratio));
    return InterfacePixelOfScreenPixel(screen - PictureStartOnScreen(interfaceOffset, ratio), ratio);
  };
  return {axis(exact.x(), offset.x()), axis(exact.y(), offset.y())};
}
