#pragma once
// The pixel rules the writers share.

#include <cstdint>

#include "foundation/OneBitRows.h"
#include "image/BlendModes.h"

namespace reru {

// A colour composited over opaque white at full opacity, as 0x00RRGGBB.
inline uint32_t OverWhite(uint32_t pixel)
{
    uint32_t white = 0xFFFFFFFFu;
    BlendNormal(reinterpret_cast<uint8_t*>(&white), reinterpret_cast<const uint8_t*>(&pixel), 255);
    return white & 0x00FFFFFFu;
}

// A byte of eight 1-bit pixels, leftmost pixel moved from the lowest to the highest bit.
inline uint8_t MsbFirst(uint8_t byte)
{
    ReverseBits(&byte);
    return byte;
}

} // namespace reru
