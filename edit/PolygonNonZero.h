#pragma once

// Scan conversion of shape outlines into an 8-bit coverage mask: the
// non-zero winding fill of one closed polygon, and the even-odd fill of
// several contours together (the two rings of a frame). Both paint the value
// v at opacity a, with anti-aliased rows from sub-scan-lines or exact span
// ends when the options ask for them, and grow the options' bounds by what
// they touched.
//
// A scan line (or sub-line) with more than 255 crossings refuses the whole
// fill before a pixel is drawn: the result is 0 and the mask is untouched,
// so a caller never pastes half a shape. Points that are not finite or lie
// absurdly far out are refused the same way.

#include <cstdint>
#include <vector>

#include "image/ImageTile.h"
#include "image/PolySides.h"
#include "image/Vector2.h"

namespace reru {

// Points further than this from the origin are refused by the fills.
inline constexpr double kMaxFillCoordinate = 1.0e7;

// A coordinate the fills take: finite and within kMaxFillCoordinate.
bool IsFillCoordinate(double v);
bool AreFillPoints(const std::vector<CVector2<double>>& points);
// The fill options of the shape and selection tools: whole-pixel spans, or
// exact span ends and sub-scan-lines when anti-aliased.
CFillPolygonInfo ToolFillOptions(bool antiAlias);

// 1 when the fill ran, 0 when it drew nothing: fewer than 3 points, a point
// not finite or out of range, a polygon wholly above or below the mask, too
// many crossings, or no memory.
int FillPolygonNonZero(CImageTile8& mask, const std::vector<CVector2<double>>& points, uint8_t v, uint8_t a,
                       CFillPolygonInfo& info);
// The scanner behind it, over rows firstRow .. lastRow (rows outside the mask
// change nothing).
int ScanPolygonNonZero(CImageTile8& mask, const CPolySides& sides, uint8_t v, uint8_t a, CFillPolygonInfo& info,
                       int firstRow, int lastRow);
// Even-odd fill of every contour of more than 2 points together; crossings
// are filled in pairs, so the inside of a frame stays empty.
int FillPolygonsEvenOdd(CImageTile8& mask, const std::vector<std::vector<CVector2<double>>>& polygons, uint8_t v,
                        uint8_t a, CFillPolygonInfo& info);

} // namespace reru
