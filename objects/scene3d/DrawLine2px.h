#pragma once

// The two-pixel line of the 3D guides: a one-pixel line drawn twice, the
// second one pixel below a flat line or right of a steep one.

#include <cstdint>

#include "image/Image32.h"

namespace reru {

void DrawLine2px(CImage32& image, double x1, double y1, double x2, double y2, uint32_t colour, uint8_t opacity);

} // namespace reru
