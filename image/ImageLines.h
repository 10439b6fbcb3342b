#pragma once

// Anti-aliased one-pixel lines on plain 32-bit images (dials, arrows and
// frames drawn into dialog pictures): the same walk as the lines on tiled
// images, each of the two pixels across the line blended source-over.

#include <cstdint>

#include "image/Image32.h"

namespace reru {

// False when the line lies wholly outside the image.
bool DrawLineAA(CImage32& image, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t opacity);
// The opacity runs from opacity0 at the first end to opacity1 at the second;
// false also when an end is not finite.
bool DrawLineAA(CImage32& image, double x0, double y0, uint8_t opacity0, double x1, double y1, uint8_t opacity1,
                uint32_t colour);

} // namespace reru
