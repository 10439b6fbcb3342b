#pragma once

// Resampling of a tiled image to the size of another, by area averaging or by
// nearest pixel, stepping through the source in 16.16 fixed point: a step is
// trunc(source size / destination size x 65536), and destination pixel x
// starts at source position step x x.

#include <cstdint>

#include "foundation/Progress.h"
#include "image/ImageTile.h"

namespace reru {

// smooth 1 averages areas, 0 takes the nearest pixel, anything else does
// nothing. Enlarging to twice or more on either axis always takes the nearest
// pixel. The rectangle forms fill only a destination rectangle, clipped to
// the destination, and report step i of its height after each row; a cancel
// answer is not looked at. All return true.
bool StretchTile32(CImageTile32& dst, const CImageTile32& src, int smooth, TProgressFunc progress);
bool StretchTile32Rect(CImageTile32& dst, const CImageTile32& src, int x, int y, int w, int h, int smooth,
                       TProgressFunc progress);
bool StretchTile8(CImageTile8& dst, const CImageTile8& src, int smooth, TProgressFunc progress);
bool StretchTile8Rect(CImageTile8& dst, const CImageTile8& src, int x, int y, int w, int h, int smooth,
                      TProgressFunc progress);

// The whole plain source onto the whole target, under the same rules: smooth averages areas
// unless either axis is enlarged to twice or more, where the nearest pixel is taken. Reports
// each row; always true (an empty target draws nothing).
bool StretchImage32(CImage32& dst, const CImage32& src, bool smooth, TProgressFunc progress);

// The area mean under destination pixel (x, y) for the steps sx and sy, with
// 8-bit edge weights. The colour is weighted by alpha; a footprint without
// alpha gives 0. Only reads, so workers may call it at once on one source.
uint32_t SampleAreaTile32(const CImageTile32& src, uint32_t sx, uint32_t sy, int x, int y);
uint32_t SampleAreaImage32(const CImage32& src, uint32_t sx, uint32_t sy, int x, int y);
uint8_t SampleAreaTile8(const CImageTile8& src, uint32_t sx, uint32_t sy, int x, int y);

} // namespace reru
