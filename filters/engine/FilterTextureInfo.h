#pragma once

// How a repeating pattern is laid onto a tiled image: density, hue shift,
// scale, rotation, offsets and sampling. The texture fill command, the
// pattern filter and the pattern paste of the brush palette each fill one and
// hand it to the pattern-mapping workers.

#include <cstdint>

#include "foundation/Progress.h"

namespace reru {

struct TFilterTextureInfo {
    // Opacity of the paste, 255 full.
    uint8_t density = 255;
    // Hue rotation in degrees for 32-bit patterns; 0 none.
    double hue = 0.0;
    // Multiplies the texture offset, and the position when below 1.
    double zoom = 1.0;
    // Added to a target pixel's coordinates to read the canvas-sized
    // selection mask: the layer's offset on the canvas.
    int32_t maskOffsetX = 0;
    int32_t maskOffsetY = 0;
    // Pattern offset, rotated and multiplied by zoom.
    int32_t textureOffsetX = 0;
    int32_t textureOffsetY = 0;
    // Target pixels per pattern pixel, and the rotation in radians.
    double scale = 1.0;
    double angle = 0.0;
    // 2 x 2 bilinear weights instead of the nearest pattern pixel.
    bool bilinear = false;
    // Repeat in both directions; otherwise pixels mapped outside the pattern stay.
    bool wrap = true;
    int32_t posX = 0;
    int32_t posY = 0;
    // 32-bit targets: blend colour only, keep each pixel's alpha.
    bool keepAlpha = false;
    // 8-bit targets: coverage 0 or 255 only.
    bool binarize = false;
    TProgressFunc progress = nullptr;
};

} // namespace reru
