#pragma once

// Helpers shared by the pattern tile generators (PatternTiles*.cpp): sizing
// the tile, the fill options, filled shapes and coverage images painted in
// the pattern colour.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "image/Image32.h"
#include "image/Image8.h"
#include "image/PolySides.h"
#include "image/Shape.h"
#include "image/Vector2.h"

namespace reru::pattern_tiles {

// Sizes the tile and fills it with the ground. A side below 1 or beyond the
// largest tile, or no memory, leaves a 1 x 1 tile of the ground and answers
// false: the caller draws nothing more.
bool BeginTile(CImage32& image, double width, double height, uint32_t ground);

// Quality 1; anti-aliased rows when asked, and exact span ends unless the
// pattern keeps whole-pixel spans on its sub-scan-lines.
CFillPolygonInfo FillOptions(bool antialias, bool exactEnds);

// Even-odd fill of one polygon, full opacity.
void FillPoints(CImage32& image, std::initializer_list<NPOINT> points, uint32_t colour, const CFillPolygonInfo& info);
// Non-zero fill of a shape's polygon, full opacity.
void FillShape(CImage32& image, const CShape& shape, uint32_t colour, const CFillPolygonInfo& info);
// A thick open polyline (width w), filled non-zero.
void FillStroke(CImage32& image, std::initializer_list<NPOINT> path, double w, uint32_t colour,
                const CFillPolygonInfo& info);
// A ring of width w around a closed polyline (its first point is repeated
// at the end here), filled non-zero.
void FillRing(CImage32& image, std::initializer_list<NPOINT> path, double w, uint32_t colour,
              const CFillPolygonInfo& info);

// A coverage image of the tile's size, all 0.
bool MakeCoverage(CImage8& coverage, const CImage32& tile);
// The coverage painted onto the tile in the colour, each value its opacity.
void PaintCoverage(CImage32& tile, const CImage8& coverage, uint32_t colour);

} // namespace reru::pattern_tiles
