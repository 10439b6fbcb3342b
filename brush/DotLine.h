#pragma once

// Aliased pixel lines of square dots, the drawing of the dot pen.

#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

// Stamps size x size squares (top-left pixel at the truncated position) every fifth of a pixel
// from (x0, y0) toward (x1, y1), after clipping the line to the image; the last square is the
// last step that stays strictly between the clipped ends along the major axis. Each square
// pixel gets the opacity, scaled by the mask at the pixel plus (maskDx, maskDy) when there is
// one: the 8-bit form mixes the value in by it, the 1-bit form sets the bit to the value where
// it is at least 128. False when the line misses the image.
bool DrawDotLine8(CImageTile8& image, double x0, double y0, double x1, double y1, int size, uint8_t value,
                  uint8_t opacity, const CImageTile8* mask, int maskDx, int maskDy);
bool DrawDotLine1(CImageTile1& image, double x0, double y0, double x1, double y1, int size, uint8_t value,
                  uint8_t opacity, const CImageTile8* mask, int maskDx, int maskDy);

} // namespace reru
