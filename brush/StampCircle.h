#pragma once

// The copy stamp on 8- and 1-bit layers: a disc of the layer copied from the layer itself at an
// offset, reading the pixels as they are at that moment.

#include <cstdint>

#include "image/CircleInfo.h"
#include "image/ImageTile.h"

namespace reru {

// The pixel at (x, y) with both coordinates taken modulo the image size (negative ones too);
// 0 for an empty image.
uint8_t GetPixelWrap8(const CImageTile8& image, int x, int y);
uint8_t GetPixelWrap1(const CImageTile1& image, int x, int y);

// Copies into every pixel of the disc at (x, y) the (wrapped) pixel at the copy offset from it,
// mixed in by coverage x opacity (x mask) x opacity / 255: the opacity counts twice. The mask is
// read at the pixel plus the origin. The 1-bit form copies the bit where that is at least 128.
// False for a radius outside (0, 2000] or a disc that misses the image.
bool StampCircle8(CImageTile8& image, const CImageTile8* mask, int originX, int originY, double x, double y,
                  double radius, const TCircleInfo8& info, int offsetX, int offsetY);
bool StampCircle1(CImageTile1& image, const CImageTile8* mask, int originX, int originY, double x, double y,
                  double radius, const TCircleInfo1& info, int offsetX, int offsetY);

} // namespace reru
