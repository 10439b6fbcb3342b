#pragma once
// The copy of a program-drawn picture to the screen, as a paint box makes it in its paint event;
// shared with the benchmark that times it on scaled desktops.

class QColor;
class QPainter;
class QRect;
namespace reru {
class CImageViewWin32;
}

// Copies the part `area` (interface pixels) of the picture to the painter's device at the same
// place; what the picture does not cover gets `back`. On a desktop scaled to 200 % each picture
// pixel covers 2 x 2 screen pixels; at 125 % or 150 % one or two each way, as ScreenPixels.h says,
// which is also where a click on it lands.
void PaintPicture(QPainter& painter, const reru::CImageViewWin32* picture, const QRect& area,
                  const QColor& back);
