/*
 * Computes colours between texels from 16.16 positions: the high 16 bits pick the texel and bits 8
 * .. 15 give the fraction. The bilinear samplers fetch a 2 x 2 cell and hand it to BilinearMix32,
 * while the bicubic one lets SampleBicubic run CubicInterpolate32 over four rows and then once
 * over their results.
 */
#include "image/Samplers.h"

#include <algorithm>
#include <cmath>

#include "image/Image32.h"

namespace reru {

// The four weights used for one position add up to 1; at t = 0.5 they are -0.09375, 0.59375,
// 0.59375 and -0.09375.
float CubicWeight(float x)
{
    const float m = std::fabs(x);
    if (m <= 1.0f)
        return 1.25f * m * m * m - 2.25f * m * m + 1.0f;
    if (m <= 2.0f)
        return -0.75f * m * m * m + 3.75f * m * m - 6.0f * m + 3.0f;
    return 0.0f;
}

uint8_t CubicInterpolate8(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3, float t)
{
    if (p0 == p1 && p2 == p3 && p0 == p2)
        return p0;
    const float sum = CubicWeight(t + 1.0f) * float(p0) + CubicWeight(t) * float(p1) +
                      CubicWeight(1.0f - t) * float(p2) + CubicWeight(2.0f - t) * float(p3);
    // The negative outer weights can overshoot: 0, 255, 255, 255 at t = 0.5 sums to about 279,
    // which would wrap in a byte without the clamp.
    const int lo = std::min(std::min(p0, p1), std::min(p2, p3));
    const int hi = std::max(std::max(p0, p1), std::max(p2, p3));
    return uint8_t(std::clamp(int(sum + 0.45f), lo, hi));
}

uint32_t CubicInterpolate32(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, float t)
{
    if (p0 == p1 && p2 == p3 && p0 == p2)
        return p0;
    const float w[4] = {CubicWeight(t + 1.0f), CubicWeight(t), CubicWeight(1.0f - t), CubicWeight(2.0f - t)};
    const uint32_t p[4] = {p0, p1, p2, p3};
    int a[4];
    for (int i = 0; i < 4; ++i)
        a[i] = int(p[i] >> 24);

    int out[4]; // B, G, R, A
    // A sum of 1020 is 4 x 255, so all four pixels are opaque and weighting by alpha would change
    // nothing.
    if (a[0] + a[1] + a[2] + a[3] == 1020) {
        for (int ch = 0; ch < 3; ++ch) {
            float sum = 0.0f;
            for (int i = 0; i < 4; ++i)
                sum = sum + w[i] * float((p[i] >> (ch * 8)) & 0xFF);
            out[ch] = int(sum + 0.45f);
        }
        out[3] = 255;
    } else {
        float sa = 0.0f;
        for (int i = 0; i < 4; ++i)
            sa = sa + w[i] * float(a[i]);
        out[3] = int(sa + 0.45f);
        for (int ch = 0; ch < 3; ++ch) {
            float sum = 0.0f;
            for (int i = 0; i < 4; ++i)
                sum = sum + w[i] * float(int((p[i] >> (ch * 8)) & 0xFF) * a[i]);
            out[ch] = int(sum + 0.45f);
            // The sum carries a factor of alpha, divided out again here; the test avoids dividing
            // by zero.
            if (out[3] != 0)
                out[ch] /= out[3];
        }
    }
    uint32_t result = 0;
    for (int ch = 0; ch < 4; ++ch) {
        int lo = 255;
        int hi = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = int((p[i] >> (ch * 8)) & 0xFF);
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
        result |= uint32_t(std::clamp(out[ch], lo, hi)) << (ch * 8);
    }
    return result;
}


bool CImage32::GetPixelBilinear(int u, int v, uint32_t& colour) const
{
    const int ix = u >> 16;
    const int iy = v >> 16;
    colour = 0;
    // Index -1 is accepted because its cell still reaches column or row 0. The shift rounds down,
    // so u = -32768 gives index -1 and fraction 128.
    if (ix < -1 || iy < -1 || ix >= width_ || iy >= height_)
        return false;
    const uint32_t texel[4] = {GetPixel(ix, iy), GetPixel(ix + 1, iy), GetPixel(ix, iy + 1), GetPixel(ix + 1, iy + 1)};
    colour = BilinearMix32(texel, (u >> 8) & 255, (v >> 8) & 255);
    return true;
}

void CImage32::GetPixelBilinearWrap(int u, int v, uint32_t& colour) const
{
    const int ix = u >> 16;
    const int iy = v >> 16;
    const int x0 = WrapTexel(ix, width_);
    // Each neighbour is wrapped by itself, so the last column blends with column 0.
    const int x1 = WrapTexel(ix + 1, width_);
    const int y0 = WrapTexel(iy, height_);
    const int y1 = WrapTexel(iy + 1, height_);
    const uint32_t texel[4] = {GetPixel(x0, y0), GetPixel(x1, y0), GetPixel(x0, y1), GetPixel(x1, y1)};
    colour = BilinearMix32(texel, (u >> 8) & 255, (v >> 8) & 255);
}

bool CImage32::GetPixelBicubic(int u, int v, uint32_t& colour, bool wrap) const
{
    colour = SampleBicubic<uint32_t>(u, v, width_, height_, wrap, [this](int x, int y) { return GetPixel(x, y); },
                                     CubicInterpolate32);
    return true;
}

} // namespace reru
