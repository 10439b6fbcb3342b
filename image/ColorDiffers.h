#pragma once

// The colour distance of the region finders (bucket fill, magic wand) and of
// the differs-from-reference draw mode: whether a candidate colour falls
// outside a region grown from a seed colour. Colours are 0xAARRGGBB.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image/BlendModes.h"

namespace reru {

// True when the candidate does not belong with the seed. Tolerance 0 and 1
// both ask for the exact colour. Otherwise an alpha difference above the
// tolerance separates them; colours whose alphas are close are compared as
// they would look on opaque white (0 reads as white), so that colours hidden
// by a low alpha count as close: the summed channel difference must not
// exceed three times the tolerance.
inline bool ColorDiffers(uint32_t candidate, uint32_t seed, int tolerance)
{
    if (candidate == seed)
        return false;
    if (tolerance <= 1)
        return true;
    const int ca = int(candidate >> 24), sa = int(seed >> 24);
    if (std::abs(ca - sa) > tolerance)
        return true;
    uint8_t a[4] = {255, 255, 255, 255};
    uint8_t b[4] = {255, 255, 255, 255};
    uint8_t cb[4], sb[4];
    std::memcpy(cb, &candidate, 4);
    std::memcpy(sb, &seed, 4);
    BlendNormal(a, cb, 255);
    BlendNormal(b, sb, 255);
    const int sum = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    return sum > 3 * tolerance;
}

} // namespace reru
