// The rotated blit that samples with alpha as the weight. Text and other
// pictures with transparent surroundings turn through it without a dark
// fringe; the pixel-format-blind twin is BltRot32.

#include <cmath>

#include "image/Clipping.h"
#include "image/Geometry.h"
#include "image/Image32.h"
#include "image/Vector2.h"

namespace reru {

namespace {

int32_t Fixed16(double v) { return TruncToInt(v * 65536.0); }

// Wrapping 32-bit addition, so that stepping far outside the source cannot
// overflow into undefined behaviour.
int32_t Step(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

} // namespace

void CImage32::BltRotate(const CImage32& src, double angle, double scale, bool bilinear, const double* factors,
                         const NRECT& rect, int cx, int cy)
{
    if (scale == 0 || !std::isfinite(scale) || !std::isfinite(angle))
        return;
    int x0 = rect.x, y0 = rect.y, w = rect.width, h = rect.height;
    if (!NormalizeClipRect(width_, height_, x0, y0, w, h))
        return;
    const double fx = factors ? factors[0] : 1.0;
    const double fy = factors ? factors[1] : 1.0;
    const int halfW = width_ / 2;
    const int halfH = height_ / 2;

    CVector2<double> step(fx / scale, 0.0);
    step.Rotate(angle);
    const int32_t du = Fixed16(step.x);
    const int32_t dv = Fixed16(step.y);
    const int sw = src.Width();
    const int sh = src.Height();
    const uint32_t* pixels = src.Pixels();
    const int srcStride = src.Stride() / 4;

    for (int y = y0; y < y0 + h; ++y) {
        CVector2<double> v(double(x0 - halfW) * fx / scale, double(y - halfH) * fy / scale);
        v.Rotate(angle);
        int32_t u = Fixed16(cx + 0.5 + v.x);
        int32_t t = Fixed16(cy + 0.5 + v.y);
        uint32_t* out = PixelAt(x0, y);
        for (int i = 0; i < w; ++i, u = Step(u, du), t = Step(t, dv)) {
            if (bilinear) {
                uint32_t colour;
                if (src.GetPixelBilinear(u, t, colour))
                    out[i] = colour;
            } else {
                const int32_t sx = u >> 16;
                const int32_t sy = t >> 16;
                if (uint32_t(sx) < uint32_t(sw) && uint32_t(sy) < uint32_t(sh))
                    out[i] = pixels[ptrdiff_t(sy) * srcStride + sx];
            }
        }
    }
}

void CImage32::BltRotate(const CImage32& src, double angle, double scale, bool bilinear, const double* factors,
                         int cx, int cy)
{
    BltRotate(src, angle, scale, bilinear, factors, NRECT(0, 0, width_, height_), cx, cy);
}

} // namespace reru
