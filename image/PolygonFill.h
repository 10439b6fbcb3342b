#pragma once

// Polygon fills into a plain 32-bit image (window images included): the
// even-odd and the non-zero winding rule, with optional anti-aliasing from
// 4, 8, 12 or 16 sub-scan-lines per row.

#include <cstdint>
#include <vector>

#include "image/Image32.h"
#include "image/PolySides.h"
#include "image/PolygonScan.h"
#include "image/Vector2.h"

namespace reru {

// Fills the closed polygon through the points with the colour, source-over at
// the opacity, under the options; info.bounds grows by the painted spans.
// False, with nothing drawn, for fewer than 3 points, a point that is not
// finite, a polygon wholly above or below the image, too many crossings on a
// line or no memory for the coverage rows. FillPolygon32 uses the even-odd
// rule, FillPolygonNZ32 the non-zero winding rule.
bool FillPolygon32(CImage32& image, const std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity,
                   CFillPolygonInfo& info);
bool FillPolygonNZ32(CImage32& image, const std::vector<CVector2<double>>& points, uint32_t colour,
                     uint8_t opacity, CFillPolygonInfo& info);

// The scan conversion proper over rows firstRow .. lastRow (kept inside the
// image) of an edge list; false, with nothing drawn, on too many crossings or
// no memory. Shapes of several contours (holes) put all their edges in one
// list.
bool FillPolySides32(CImage32& image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                     CFillPolygonInfo& info, int firstRow, int lastRow);
bool FillPolySidesNZ32(CImage32& image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                       CFillPolygonInfo& info, int firstRow, int lastRow);

// The interface's name for the even-odd fill of window images.
inline bool FillPolygonWin32(CImage32& image, const std::vector<CVector2<double>>& points, uint32_t colour,
                             uint8_t opacity, CFillPolygonInfo& info)
{
    return FillPolygon32(image, points, colour, opacity, info);
}
inline bool FillPolygonWin32Spans(CImage32& image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                                  CFillPolygonInfo& info, int firstRow, int lastRow)
{
    return FillPolySides32(image, sides, colour, opacity, info, firstRow, lastRow);
}

} // namespace reru
