#pragma once

// Even-odd polygon fills into tiled images of 32, 8 and 1 bits: whole-pixel
// or exact-end spans, or rows anti-aliased from sub-scan-lines. Pixels equal
// those of the plain-image fill (FillPolygon32) of the same content, and only
// tiles that receive paint are created.
//
// The 1-bit fills set bit 0 of the value on every pixel of a whole-pixel or
// exact-end span whatever the opacity; anti-aliased, they set the pixels
// whose coverage (opacity x covered part) is 128 or more.
//
// The fills write through the image's shared row: two fills or other row
// operations on the same image must not run at the same time.

#include <cstdint>
#include <vector>

#include "image/ImageTile.h"
#include "image/PolySides.h"
#include "image/PolygonScan.h"
#include "image/Vector2.h"

namespace reru {

// False, with nothing drawn and info.bounds unchanged, for fewer than 3
// points, a point that is not finite, a polygon wholly above or below the
// image, too many crossings on a line or no memory for the coverage rows.
bool FillPolygonTile32(CImageTile32& image, const std::vector<CVector2<double>>& points, uint32_t colour,
                       uint8_t opacity, CFillPolygonInfo& info);
bool FillPolygonTile8(CImageTile8& image, const std::vector<CVector2<double>>& points, uint8_t value,
                      uint8_t opacity, CFillPolygonInfo& info);
bool FillPolygonTile1(CImageTile1& image, const std::vector<CVector2<double>>& points, uint8_t value,
                      uint8_t opacity, CFillPolygonInfo& info);

// The scan conversion proper over rows firstRow .. lastRow (kept inside the
// image) of an edge list; shapes of several contours put all their edges in
// one list. False, with nothing drawn, on too many crossings or no memory.
bool FillPolySidesTile32(CImageTile32& image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                         CFillPolygonInfo& info, int firstRow, int lastRow);
bool FillPolySidesTile8(CImageTile8& image, const CPolySides& sides, uint8_t value, uint8_t opacity,
                        CFillPolygonInfo& info, int firstRow, int lastRow);
bool FillPolySidesTile1(CImageTile1& image, const CPolySides& sides, uint8_t value, uint8_t opacity,
                        CFillPolygonInfo& info, int firstRow, int lastRow);

// Non-zero winding fills into tiled images, the rule of the brush scripts'
// shapes: a polygon, or a path of several closed contours whose edges are
// scanned together (a contour running against the outer one cuts a hole, one
// running with it does not). Painting, refusals and return values as above;
// a refused shape draws nothing at all. FillPolygon32 on a plain image is the
// even-odd fill of PolygonFill.h.
bool FillPolygon32(CImageTile32& image, const std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity,
                   CFillPolygonInfo& info);
bool FillPolygon8(CImageTile8& image, const std::vector<CVector2<double>>& points, uint8_t value, uint8_t opacity,
                  CFillPolygonInfo& info);
bool FillPolygon1(CImageTile1& image, const std::vector<CVector2<double>>& points, uint8_t value, uint8_t opacity,
                  CFillPolygonInfo& info);
bool FillPath32(CImageTile32& image, const std::vector<std::vector<CVector2<double>>>& contours, uint32_t colour,
                uint8_t opacity, CFillPolygonInfo& info);
bool FillPath8(CImageTile8& image, const std::vector<std::vector<CVector2<double>>>& contours, uint8_t value,
               uint8_t opacity, CFillPolygonInfo& info);
bool FillPath1(CImageTile1& image, const std::vector<std::vector<CVector2<double>>>& contours, uint8_t value,
               uint8_t opacity, CFillPolygonInfo& info);

} // namespace reru
