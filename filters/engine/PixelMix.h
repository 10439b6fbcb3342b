#pragma once

// Mixing a filtered pixel into the old one by a selection value m:
// (new x m + old x (255 - m)) / 255 per channel, integer division.

#include <cstdint>

namespace reru {

inline uint32_t MixByte(uint32_t fresh, uint32_t old, uint32_t m) { return (fresh * m + old * (255 - m)) / 255; }

// Red, green and blue mixed; the old pixel's alpha kept.
inline uint32_t MixColour(uint32_t fresh, uint32_t old, uint32_t m)
{
    return (old & 0xFF000000u) | MixByte((fresh >> 16) & 0xFF, (old >> 16) & 0xFF, m) << 16 |
           MixByte((fresh >> 8) & 0xFF, (old >> 8) & 0xFF, m) << 8 | MixByte(fresh & 0xFF, old & 0xFF, m);
}

// All four channels mixed.
inline uint32_t MixPixel(uint32_t fresh, uint32_t old, uint32_t m)
{
    return MixByte(fresh >> 24, old >> 24, m) << 24 | (MixColour(fresh, old, m) & 0x00FFFFFFu);
}

} // namespace reru
