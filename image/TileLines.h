#pragma once

// One-pixel lines on tiled and plain images: anti-aliased on 32- and 8-bit images (two
// pixels across the line at each step, weighted by where the line passes
// between them, with an opacity that may change along the line), and a plain
// one on 1-bit images. Each returns false when the line lies wholly outside
// the image or an end is not finite, else true.

#include <cstdint>

#include "image/Image32.h"
#include "image/ImageTile.h"

namespace reru {

bool DrawLineAATile32(CImageTile32& image, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t opacity);
bool DrawLineAATile8(CImageTile8& image, int x0, int y0, int x1, int y1, uint8_t value, uint8_t opacity);

// The opacity runs from opacity0 at the first end to opacity1 at the second.
bool DrawLineAATile32Ex(CImageTile32& image, double x0, double y0, uint8_t opacity0, double x1, double y1,
                        uint8_t opacity1, uint32_t colour);
bool DrawLineAATile8Ex(CImageTile8& image, double x0, double y0, uint8_t opacity0, double x1, double y1,
                       uint8_t opacity1, uint8_t value);

// The same anti-aliased line on a plain 32-bit image (tool-window pictures).
bool DrawLineAA(CImage32& image, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t opacity);
bool DrawLineAA(CImage32& image, double x0, double y0, uint8_t opacity0, double x1, double y1, uint8_t opacity1,
                uint32_t colour);

// Sets bit 0 of the value on one pixel per step of the longer axis, at the
// rounded position across it; an opacity below 128 draws nothing.
bool DrawLineTile1(CImageTile1& image, double x0, double y0, double x1, double y1, uint8_t value, uint8_t opacity);

} // namespace reru
