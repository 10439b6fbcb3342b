#pragma once

// A one-pixel circle outline blended into a plain image (the brush cursor and
// the brush-size preview).

#include <cstdint>

#include "image/Image32.h"

namespace reru {

// Steps round the circle of radius r about the centre of pixel (cx, cy),
// plotting each pixel once: a step that stays in the same pixel along its
// major axis is skipped, and the walk never plots the first pixel again. A
// radius below 1 draws nothing.
void DrawCircleOutline(CImage32& image, int cx, int cy, int r, uint32_t colour, uint8_t opacity);

} // namespace reru
