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
// which is also where a click on it lands. Such repeated pixels double some rows and columns and
// not others: with `smoothAtFractionalScale` the picture is filtered there instead, so that text
// and thumbnails keep their shapes (not for a picture a click takes a pixel of). Whole scales
// repeat pixels either way.
void PaintPicture(QPainter& painter, const reru::CImageViewWin32* picture, const QRect& area,
                  const QColor& back, bool smoothAtFractionalScale = false);
