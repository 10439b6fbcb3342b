#pragma once

// Filters for sampling a 32-bit image between its pixels. The samplers
// themselves are members of CImage32 (GetPixelBilinear, GetPixelBilinearWrap,
// GetPixelBicubic); these are the cubic pieces they are built from.

#include <cstdint>

namespace reru {

// Cubic convolution kernel with a = -0.75, in floats: 1 at 0, 0 at 1 and 2.
float CubicWeight(float x);

// Cubic interpolation of four BGRA pixels at t (0 .. 1) between p1 and p2,
// colour weighted by alpha. Every channel is clamped to the range of the
// four pixels, so a hard edge never rings.
uint32_t CubicInterpolate32(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, float t);

// Texel coordinate t repeated into 0 .. size - 1.
inline int WrapTexel(int t, int size)
{
    if (t < 0) {
        const int r = int((-int64_t(t)) % size);
        return r == 0 ? 0 : size - r;
    }
    return t % size;
}

} // namespace reru
