#pragma once

// The current brush stroked along a list of canvas points in one go, as one
// undo step "Brush (Shape)": the brush shapes (line, rectangle, ellipse,
// polyline, polygon, curve), the straight line from the last stroke point and
// the commands that draw the curve guide with the brush. Unlike a stroke by
// hand the points are taken as they are, without smoothing.

#include <vector>

#include "image/Vector2.h"

namespace reru {

class CMangaEvent;

// taperEnds ramps the pressure up over the first and down over the last 40 %
// of the points; curve draws through a Catmull-Rom path of the points. Does
// nothing while the engine is busy, with fewer than two points, on a hidden,
// locked, vector, text or folder layer, or without an active brush.
void BrushStrokePath(CMangaEvent& event, const std::vector<CVector2<double>>& points, bool taperEnds, bool curve);

// The pressure of each of n path points.
std::vector<double> PathPressures(int n, bool taperEnds);

} // namespace reru
