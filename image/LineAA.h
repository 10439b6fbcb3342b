#pragma once
// Anti-aliased lines on plain 32-bit images (pressure curves, small diagrams in dialogs).

#include <cstdint>

#include "image/Image32.h"

namespace reru {

// Clips the segment to the image and walks its longer axis one pixel at a time; each step blends
// the colour source-over into the two pixels across the line, split by the fraction of the minor
// coordinate (16.16 fixed point). The opacity runs linearly from opacity0 at (x0, y0) to opacity1
// at (x1, y1). False when nothing of the segment lies on the image.
bool DrawLineAA(CImage32& image, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t opacity0,
                uint8_t opacity1);

} // namespace reru
