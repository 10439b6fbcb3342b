#pragma once

// Drawing an area of a plane, reduced, into a small plain image: the area
// (x, y, w, h) of a plane of size (sw, sh) lands on the destination
// rectangle (trunc(x dw / sw), trunc(y dh / sh), trunc(w dw / sw) + 1,
// trunc(h dh / sh) + 1) of a (dw, dh) image, clipped. The source step per
// destination pixel is the size ratio in 16.16 fixed point; with smoothing
// and both steps above one half a pixel is the area average of its source
// footprint, otherwise the nearest source pixel. A 1-bit plane gives 8-bit
// coverage: 255 for a set pixel, 0 for a clear one.

#include <cstdint>

#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"

namespace reru {

void ShrinkPlaneToImage8(CImage8& dst, const CImageTile8& plane, int x, int y, int w, int h, bool smooth);
void ShrinkPlaneToImage8(CImage8& dst, const CImageTile1& plane, int x, int y, int w, int h, bool smooth);
void ShrinkPlaneToImage32(CImage32& dst, const CImageTile32& plane, int x, int y, int w, int h, bool smooth);
void ShrinkImageToImage32(CImage32& dst, const CImage32& source, int x, int y, int w, int h, bool smooth);

// The area average of a 1-bit plane under destination pixel (x, y) for the
// 16.16 steps sx and sy: columns and rows partly covered weigh by the 8-bit
// fractions of the footprint's edges; 255 x the weight of the set pixels
// over the whole weight.
uint8_t SampleAreaTile1(const CImageTile1& plane, uint32_t sx, uint32_t sy, int x, int y);

} // namespace reru
