#pragma once

// The floating state's perspective quad and mesh as texture-mapped geometry
// for a source of w x h pixels (the lifted pixels or one of their reduced
// levels), in the coordinates of the floating state's points.

#include "image/TexMap.h"
#include "image/WarpMappers.h"

namespace reru {

class CMangaViewFloating;

// Corners 0 .. 3 (top-left, top-right, bottom-right, bottom-left) with u 0
// at the left and w at the right (exchanged when mirrored), v 0 at the top
// and h at the bottom.
void BuildPerspectivePolygon(CTexMapPolygon& polygon, const CMangaViewFloating& floating, int width, int height);
// One row per mesh row; vertex (row i, column j) is mesh point (j, i) with
// u = j w / (columns - 1), v = i h / (rows - 1). The mesh has no mirror.
void BuildMeshGrid(TTexMapGrid& grid, const CMangaViewFloating& floating, int width, int height);

} // namespace reru
