#pragma once
// Whether a frame's outline is an axis-parallel rectangle, so that it can become a frame
// rectangle.

#include <vector>

#include "image/Vector2.h"

namespace reru {

struct TFrameRect {
    double x = 0, y = 0, width = 0, height = 0;
};

// Exactly four points whose edges run along the axes, starting at any corner and going either
// way round; the rectangle comes normalised (width and height not negative). Comparisons are
// exact. False for any other outline.
bool FrameAsRect(const std::vector<CVector2<double>>& points, TFrameRect& rect);

} // namespace reru
