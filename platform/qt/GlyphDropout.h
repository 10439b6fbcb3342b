#pragma once
// Whole-pixel glyphs light a pixel when its centre lies inside the outline. At small sizes a
// stroke thinner than a pixel can fall between two rows or columns of centres and vanish: an
// 11 pixel "T" loses both its stem and its bar and draws nothing. This gives such strokes back
// one pixel across, where a scan line crossed them without meeting a centre, and gives a
// contour that left no pixel at all (a dot between four centres) the pixel under its middle.

#include <QImage>
#include <QPainterPath>
#include <QPoint>

namespace plat {

// `ink` is a Grayscale8 image of 0 and 255 with the outline already filled; its pixel (0, 0)
// lies at `origin` in the outline's coordinates. Lost pixels are set to 255.
void RestoreDroppedStrokes(const QPainterPath& outline, QImage& ink, QPoint origin);

}  // namespace plat
