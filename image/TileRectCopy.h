#pragma once

// Rectangle copies between the brush engine's high-precision work buffers and
// the layers they are filled from. Each clips the rectangle to both images and
// copies every row of it, rows without tiles included, so the destination
// ends up equal to the source there.

#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

// The rectangle (x, y, w, h) of an 8-bit image into the same place of a
// 16-bit one, each value v becoming v << 8.
bool BltTile8To16(CImageTile16& dst, const CImageTile8& src, int x, int y, int w, int h);
// A plain copy of the rectangle (x, y, w, h) between two images of one depth.
bool CopyTileRect64(CImageTile64& dst, const CImageTile64& src, int x, int y, int w, int h);
bool CopyTileRect16(CImageTile16& dst, const CImageTile16& src, int x, int y, int w, int h);

// The pixel at (x, y): the tile's pixel, its fill value where the tile has no
// pixels, 0 outside the image.
inline uint64_t GetPixelTile64(const CImageTile64& image, int x, int y) { return image.GetPixel(x, y); }
inline uint16_t GetPixelTile16(const CImageTile16& image, int x, int y) { return image.GetPixel(x, y); }

} // namespace reru
