#pragma once

// The path the stroke runs draw along, and a stroke played through the input
// handler as if a pointer drew it.

#include <vector>

#include "image/Vector2.h"

namespace reru {

class CMangaEngineSet;
class IRedrawTarget;

// Empties the list and appends n points of a three-quarter circle of radius
// 1200 about (1500, 1500): point i at angle a = i / n x 2 pi x 0.75 lies at
// (1500 + 1200 sin a, 1500 + 1200 cos a), the first at (1500, 2700).
void MakeBenchArc(std::vector<CVector2<double>>& points, int n);

// Zeroes the engine's stroke timing slots, then feeds every canvas point,
// converted to a view point, to the set's input handler with the left button
// and full pressure: the first as a press, the last as a release and those
// between as moves (one point gives a press and a release).
void PlayPointerStroke(IRedrawTarget* window, CMangaEngineSet& set, const std::vector<CVector2<double>>& points);

} // namespace reru
