#pragma once

#include <cstdint>
#include <string>

#include "image/Image32.h"

namespace reru {

class CBrushInfo;

// Draws a short sample stroke of the brush into the image with the real renderer, over a light
// checkerboard, so that a brush can be judged before use: from the left at 5 % of 95 % of the
// width to its right end, up by the amplitude, down by half of it and back to the middle row,
// with the pressure rising to 1 and falling to 0. An amplitude of 0 is a quarter of the height.
// With limitSize the brush is drawn at most half the image high. Returns the script's error text
// for a script brush (empty when it ran cleanly), otherwise empty. A null brush leaves the bare
// checkerboard; an image without pixels is left alone.
std::string RenderBrushPreview(CBrushInfo* brush, CImage32& image, int32_t seed, bool limitSize, int32_t amplitude);

} // namespace reru
