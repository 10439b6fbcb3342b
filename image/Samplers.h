#pragma once

// Filters for sampling images between their pixels. The samplers themselves
// are members of CImage32 (GetPixelBilinear, GetPixelBilinearWrap,
// GetPixelBicubic) and of the tiled images; these are the pieces they share.

#include <cstdint>

namespace reru {

// Cubic convolution kernel with a = -0.75, in floats: 1 at 0, 0 at 1 and 2.
float CubicWeight(float x);

// Cubic interpolation of four BGRA pixels at t (0 .. 1) between p1 and p2,
// colour weighted by alpha. Every channel is clamped to the range of the
// four pixels, so a hard edge never rings.
uint32_t CubicInterpolate32(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, float t);

// The same for four 8-bit values: rounded (+ 0.45) and clamped to the range
// of the four.
uint8_t CubicInterpolate8(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3, float t);

// The 4 x 4 texels around a 16.16 position, read through get(x, y) (0
// outside), each row and then the rows interpolated by cubic(p0 .. p3, t).
// With wrap a texel outside is moved in by one width or height only, so an
// image smaller than the window is not repeated further.
template <class TPixel, class TGet, class TCubic>
TPixel SampleBicubic(int u, int v, int width, int height, bool wrap, TGet get, TCubic cubic)
{
    const int x0 = u >> 16;
    const int y0 = v >> 16;
    const float tx = float((u >> 8) & 255) * (1.0f / 255.0f);
    const float ty = float((v >> 8) & 255) * (1.0f / 255.0f);
    auto fold = [wrap](int t, int size) {
        if (wrap) {
            if (t < 0)
                t += size;
            else if (t >= size)
                t -= size;
        }
        return t;
    };
    TPixel q[4];
    for (int r = 0; r < 4; ++r) {
        const int y = fold(y0 - 1 + r, height);
        TPixel p[4];
        for (int c = 0; c < 4; ++c)
            p[c] = TPixel(get(fold(x0 - 1 + c, width), y));
        q[r] = cubic(p[0], p[1], p[2], p[3], tx);
    }
    return cubic(q[0], q[1], q[2], q[3], ty);
}

// Weights of the four texels of a bilinear cell at the fractions fx and fy
// (0 .. 255), in the order (x0, y0), (x0 + 1, y0), (x0, y0 + 1),
// (x0 + 1, y0 + 1); they add up to 255, and fractions 0 give 255, 0, 0, 0.
inline void BilinearWeights(int fx, int fy, int w[4])
{
    w[0] = ((256 - fx) * (255 - fy)) >> 8;
    w[1] = ((fx + 1) * (255 - fy)) >> 8;
    w[2] = ((256 - fx) * fy) >> 8;
    w[3] = 255 - w[0] - w[1] - w[2];
}

// Mean of the four texels of a bilinear cell, colour weighted by alpha, so
// that transparent texels lend no colour; 0 when all four are transparent.
inline uint32_t BilinearMix32(const uint32_t texel[4], int fx, int fy)
{
    int w[4];
    BilinearWeights(fx, fy, w);
    int sa = 0, sr = 0, sg = 0, sb = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = texel[i];
        const int t = int(c >> 24) * w[i];
        sa += t;
        sr += int((c >> 16) & 0xFF) * t;
        sg += int((c >> 8) & 0xFF) * t;
        sb += int(c & 0xFF) * t;
    }
    if (sa == 0)
        return 0;
    return (uint32_t(sa / 255) << 24) | (uint32_t(sr / sa) << 16) | (uint32_t(sg / sa) << 8) | uint32_t(sb / sa);
}

inline uint8_t BilinearMix8(const uint8_t texel[4], int fx, int fy)
{
    int w[4];
    BilinearWeights(fx, fy, w);
    return uint8_t((texel[0] * w[0] + texel[1] * w[1] + texel[2] * w[2] + texel[3] * w[3]) / 255);
}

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
