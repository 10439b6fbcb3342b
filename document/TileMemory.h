#pragma once

// Pixel memory that images hold: a tiled image counts only its tiles with
// pixels (a tile without pixels stands for its fill value at no cost), a
// plain 32-bit image width x height x 4 bytes.

#include <cstdint>

#include "image/Image32.h"

namespace reru {

template <class TTile>
uint64_t TilePixelBytes(const TTile& image)
{
    return image.MemorySize();
}

inline uint64_t PlainImageBytes(const CImage32& image)
{
    return uint64_t(image.Width()) * uint64_t(image.Height()) * 4u;
}

} // namespace reru
