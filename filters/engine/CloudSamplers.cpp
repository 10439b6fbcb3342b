/*
 * Reads one smoothed 8-bit value from a grid at a 16.16 position. The cosine path blends two rows
 * horizontally and then the two results vertically, optionally bending the fractions through a
 * table from MakeCosineTable; the bicubic path hands pixel reads and Cubic4 to the shared sampler.
 */
#include "filters/engine/CloudSamplers.h"

#include <cmath>
#include <numbers>

namespace reru {

namespace {

int Fold(int t, int size, bool wrap)
{
    // One grid size is added or subtracted at most, so an index must lie within one size of the
    // grid: -1 on a 256 grid becomes 255.
    if (wrap) {
        if (t < 0)
            t += size;
        else if (t >= size)
            t -= size;
    }
    return t;
}

} // namespace

float CosineWeight(float x) { return (1.0f - std::cos(x * std::numbers::pi_v<float>)) / 2.0f; }

void MakeCosineTable(int table[256])
{
    for (int i = 0; i < 256; ++i)
        table[i] = int(CosineWeight(float(i) / 255.0f) * 255.0f + 0.5f);
}

bool SampleCosine8(const CImage8& image, int x, int y, uint8_t& out, const int* weights, bool wrap)
{
    const int ix = x >> 16, iy = y >> 16;
    int fx = (x >> 8) & 255, fy = (y >> 8) & 255;
    const int w = image.Width(), h = image.Height();
    const int x0 = Fold(ix - 1, w, wrap), x1 = Fold(ix, w, wrap);
    const int y0 = Fold(iy - 1, h, wrap), y1 = Fold(iy, h, wrap);
    const uint32_t p00 = image.GetPixel(x0, y0), p10 = image.GetPixel(x1, y0);
    const uint32_t p01 = image.GetPixel(x0, y1), p11 = image.GetPixel(x1, y1);
    if (weights) {
        fx = weights[fx];
        fy = weights[fy];
    }
    const uint32_t ufx = uint32_t(fx), ufy = uint32_t(fy);
    // The added 1 and the folded shift divide by 255 without a division: two values of 200 give
    // 51001, then (51001 + 199) >> 8 = 200.
    const uint32_t t = p00 * (255 - ufx) + p10 * ufx + 1;
    const uint32_t top = (t + (t >> 8)) >> 8;
    const uint32_t u = p01 * (255 - ufx) + p11 * ufx + 1;
    const uint32_t bottom = (u + (u >> 8)) >> 8;
    const uint32_t v = (255 - ufy) * top + bottom * ufy + 1;
    out = uint8_t((v + (v >> 8)) >> 8);
    return true;
}

bool SampleBicubic8(const CImage8& image, int x, int y, uint8_t& out, bool wrap)
{
    out = SampleBicubic<uint8_t>(x, y, image.Width(), image.Height(), wrap,
                                 [&image](int px, int py) { return image.GetPixel(px, py); }, Cubic4);
    return true;
}

} // namespace reru
