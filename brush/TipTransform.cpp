/*
 * Draws a turned and scaled tip by walking the destination and working out which source position
 * each pixel comes from. InverseMap does the walk for both pixel depths and hands the positions to
 * a visitor, which blends four source pixels or takes one. Positions are 16.16 integers: the high
 * half picks the pixel, the low half is the fraction between neighbours. ChooseMipLevel stands
 * apart and splits a scale into a level and a remainder.
 */
#include "brush/TipTransform.h"

#include <cmath>

#include "brush/DabSupport.h"
#include "image/Samplers.h"
#include "image/Vector2.h"

namespace reru {

namespace {

constexpr double kFixed = 65536.0;

// The product must fit in 32 bits, so positions and steps have to stay within about 32768 pixels
// either side of 0.
int32_t ToFixed(double v) { return int32_t(v * kFixed); }

// Walks the destination with the source position of every pixel; visit(x, y, sx, sy) gets it.
template <class TVisit>
void InverseMap(int outW, int outH, double angle, double scale, int cx, int cy, TVisit visit)
{
    CVector2<double> step(1.0 / scale, 0.0);
    step.Rotate(angle);
    const int32_t stepX = ToFixed(step.x), stepY = ToFixed(step.y);
    for (int y = 0; y < outH; ++y) {
        // Each row starts afresh from doubles, so the error of the truncated step, under 1/65536
        // pixel a column, builds up along one row only.
        CVector2<double> start(double(0 - outW / 2) / scale, double(y - outH / 2) / scale);
        start.Rotate(angle);
        int32_t sx = ToFixed(cx + 0.5 + start.x);
        int32_t sy = ToFixed(cy + 0.5 + start.y);
        for (int x = 0; x < outW; ++x) {
            visit(x, y, sx, sy);
            sx += stepX;
            sy += stepY;
        }
    }
}

uint8_t Weighted(const uint8_t texel[4], int x, int y)
{
    // The top eight bits of the fraction become the weight: half a pixel, 0x8000, gives 128.
    return BilinearMix8(texel, (x >> 8) & 0xFF, (y >> 8) & 0xFF);
}

} // namespace

int ChooseMipLevel(double scale, double& levelScale, double& residual)
{
    int k = 0;
    // A scale of 0.3 fails this test but exceeds 0.25, so k is 1, levelScale 0.5 and residual 0.6.
    if (!(scale > 0.5)) {
        k = 7;
        for (int i = 1; i <= 6; ++i)
            if (scale > std::ldexp(1.0, -(i + 1))) {
                k = i;
                break;
            }
    }
    levelScale = std::ldexp(1.0, -k);
    residual = scale / levelScale;
    return k;
}

uint8_t SampleBilinear8(const CImage8& image, int x, int y)
{
    const int x0 = x >> 16, y0 = y >> 16;
    // The shift rounds down, so -0.5 falls in cell -1, which still counts because its far
    // neighbours can lie in column or row 0.
    if (x0 < -1 || y0 < -1 || x0 >= image.Width() || y0 >= image.Height())
        return 0;
    const uint8_t texel[4] = {image.GetPixel(x0, y0), image.GetPixel(x0 + 1, y0), image.GetPixel(x0, y0 + 1),
                              image.GetPixel(x0 + 1, y0 + 1)};
    return Weighted(texel, x, y);
}

uint8_t SampleBilinearWrap8(const CImage8& image, int x, int y)
{
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0)
        return 0;
    const int x0 = x >> 16, y0 = y >> 16;
    const int xa = WrapTexel(x0, w), xb = WrapTexel(x0 + 1, w);
    const int ya = WrapTexel(y0, h), yb = WrapTexel(y0 + 1, h);
    const uint8_t texel[4] = {image.GetPixel(xa, ya), image.GetPixel(xb, ya), image.GetPixel(xa, yb),
                              image.GetPixel(xb, yb)};
    return Weighted(texel, x, y);
}

void RotateScale8(CImage8& dst, const CImage8& src, double angle, double scale, bool antiAlias, int cx, int cy)
{
    // Written as a negation so that a NaN scale is turned away too.
    if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(angle))
        return;
    InverseMap(dst.Width(), dst.Height(), angle, scale, cx, cy,
               [&](int x, int y, int32_t sx, int32_t sy) {
                   if (antiAlias) {
                       // This branch writes every destination pixel, 0 where the source does not
                       // reach; the other leaves such pixels untouched.
                       dst.SetPixelUnchecked(x, y, SampleBilinear8(src, sx, sy));
                   } else if (dab_support::Inside(src, sx >> 16, sy >> 16)) {
                       dst.SetPixelUnchecked(x, y, src.GetPixel(sx >> 16, sy >> 16));
                   }
               });
}

void RotateScale32(CImage32& dst, const CImage32& src, double angle, double scale, bool antiAlias, int cx, int cy)
{
    if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(angle))
        return;
    InverseMap(dst.Width(), dst.Height(), angle, scale, cx, cy,
               [&](int x, int y, int32_t sx, int32_t sy) {
                   if (antiAlias) {
                       uint32_t colour = 0;
                       src.GetPixelBilinear(sx, sy, colour);
                       dst.SetPixelUnchecked(x, y, colour);
                   } else if (dab_support::Inside(src, sx >> 16, sy >> 16)) {
                       dst.SetPixelUnchecked(x, y, src.GetPixel(sx >> 16, sy >> 16));
                   }
               });
}

} // namespace reru
