#pragma once

// Even-odd polygon fill into a 32-bit image (window images included), with
// optional anti-aliasing from 4, 8, 12 or 16 sub-scan-lines per row.

#include <cstdint>
#include <vector>

#include "image/Image32.h"
#include "image/PolySides.h"
#include "image/Vector2.h"

namespace reru {

// Most crossings a scan line may have. A polygon with more on some line is
// refused as a whole before anything is drawn.
inline constexpr int kMaxPolygonCrossings = 255;

// Fills the closed polygon through the points with the colour, source-over at
// the opacity, under the options; info.bounds grows by the painted spans.
// False, with nothing drawn, for fewer than 3 points, a point that is not
// finite, a polygon wholly above or below the image, too many crossings on a
// line or no memory for the coverage rows.
bool FillPolygonWin32(CImage32& image, const std::vector<CVector2<double>>& points, uint32_t colour,
                      uint8_t opacity, CFillPolygonInfo& info);

// The scan conversion proper over rows firstRow .. lastRow (kept inside the
// image) of an edge list; false, with nothing drawn, on too many crossings or
// no memory.
bool FillPolygonWin32Spans(CImage32& image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                           CFillPolygonInfo& info, int firstRow, int lastRow);

} // namespace reru
