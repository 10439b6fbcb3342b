#pragma once

// Two measures of a point list taken as a closed polygon: its pixel bounds
// and whether it turns one way all along.

#include <vector>

#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

// The smallest rectangle holding every point with its coordinates truncated
// toward zero, grown by one pixel on each side; all zero for no points.
NRECT PolygonBounds(const std::vector<CVector2<double>>& points);

// 1 when every turn from one edge to the next goes the same way (or is
// straight), -1 when both ways occur, 0 for fewer than 3 points or when all
// points lie on one line.
int PolygonConvexity(const std::vector<CVector2<double>>& points);

} // namespace reru
