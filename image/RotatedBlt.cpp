#include "image/RotatedBlt.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "foundation/MultiThread.h"
#include "image/BlendModes.h"
#include "image/Clipping.h"
#include "image/Geometry.h"
#include "image/Vector2.h"

namespace reru {

namespace {

// Everything a row needs, computed once per call: the clipped rectangle,
// the 16.16 steps per destination column and row, and the 16.16 source
// position of the destination's (0, 0) corner.
struct TRotSetup {
    int x, y, width, height;
    int32_t dxx, dxy, dyx, dyy;
    int32_t u0, v0;
};

int32_t Fx16(double v) { return TruncToInt(v * 65536.0); }

// Wrapping 32-bit arithmetic, as the position stepping is defined.
int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t Mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// The steps and the corner's position for a destination of dstWidth x dstHeight.
void SetupSteps(int dstWidth, int dstHeight, double angle, double scale, const double* factors, int cx, int cy,
                TRotSetup& s)
{
    const double inv = 1.0 / scale;
    CVector2<double> hstep(inv, 0);
    if (factors)
        hstep.Mul(factors[0], factors[1]);
    hstep.Rotate(angle);
    s.dxx = Fx16(hstep.x);
    s.dxy = Fx16(hstep.y);
    CVector2<double> vstep(inv, 0);
    vstep.Rotate(angle + 1.5707963267948966);
    s.dyx = Fx16(vstep.x);
    s.dyy = Fx16(vstep.y);
    CVector2<double> origin(-0.5 * dstWidth, -0.5 * dstHeight);
    if (factors)
        origin.Mul(factors[0], factors[1]);
    origin *= inv;
    origin.Rotate(angle);
    origin.Offset(cx, cy);
    s.u0 = Fx16(origin.x);
    s.v0 = Fx16(origin.y);
}

bool Setup(const CImage32& dst, double angle, double scale, const double* factors, int x, int y, int w, int h,
           int cx, int cy, TRotSetup& s)
{
    if (scale == 0)
        return false;
    if (!NormalizeClipRect(dst.Width(), dst.Height(), x, y, w, h))
        return false;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    SetupSteps(dst.Width(), dst.Height(), angle, scale, factors, cx, cy, s);
    return true;
}

uint32_t Bilinear(const uint32_t* pixels, int stride, int sw, int sh, int32_t u, int32_t v)
{
    u = Add(u, -32768);
    v = Add(v, -32768);
    const int32_t sx = u >> 16;
    const int32_t sy = v >> 16;
    if (uint32_t(sx) >= uint32_t(sw - 1) || uint32_t(sy) >= uint32_t(sh - 1))
        return 0;
    const uint32_t* r0 = pixels + ptrdiff_t(sy) * stride + sx;
    const uint32_t* r1 = r0 + stride;
    const uint32_t p00 = r0[0], p10 = r0[1], p01 = r1[0], p11 = r1[1];
    if (p00 == p10 && p00 == p01 && p00 == p11)
        return p00;
    const uint32_t fx = uint32_t(u >> 8) & 255;
    const uint32_t fy = uint32_t(v >> 8) & 255;
    const uint32_t w00 = (256 - fx) * (255 - fy) / 256;
    const uint32_t w10 = (fx + 1) * (255 - fy) / 256;
    const uint32_t w01 = (256 - fx) * fy / 256;
    const uint32_t w11 = 255 - w00 - w10 - w01;
    // Two channels per multiply: each 16-bit lane's sum is at most
    // 255 x 255 + 510 = 65535, so no lane carries into the next.
    const uint32_t rb = w00 * (p00 & 0x00FF00FF) + w10 * (p10 & 0x00FF00FF) + w01 * (p01 & 0x00FF00FF) +
                        w11 * (p11 & 0x00FF00FF) + 0x01FE01FE;
    const uint32_t g = w00 * ((p00 >> 8) & 255) + w10 * ((p10 >> 8) & 255) + w01 * ((p01 >> 8) & 255) +
                       w11 * ((p11 >> 8) & 255) + 510;
    const uint32_t out = 0xFF000000u | ((rb >> 8) & 0x00FF00FF) | (g & 0xFF00);
    return out;
}

// The 16.16 source position of the first pixel of destination row y.
void RowStart(const TRotSetup& s, int y, int32_t& u, int32_t& v)
{
    u = Add(Add(Add(s.u0, Mul(s.dxx, s.x)), Mul(s.dyx, y)), Add(s.dxx / 2, s.dyx / 2));
    v = Add(Add(Add(s.v0, Mul(s.dxy, s.x)), Mul(s.dyy, y)), Add(s.dxy / 2, s.dyy / 2));
}

// Whether a nearest-sampled row starting at u walks its source row one pixel
// a step without the stepped position wrapping around the 32-bit range: then
// column i reads source column (u >> 16) + i.
bool IsUnitRow(const TRotSetup& s, int32_t u)
{
    return s.dxx == 65536 && s.dxy == 0 && int64_t(u) + (int64_t(s.width) << 16) <= INT32_MAX;
}

// Rows y0 .. y1 - 1 of the clipped rectangle.
void RenderRows(CImage32& dst, const CImage32& src, const TRotSetup& s, bool bilinear, int y0, int y1)
{
    const uint32_t* pixels = src.Pixels();
    const int stride = src.Stride() / 4;
    const int sw = src.Width();
    const int sh = src.Height();
    for (int y = y0; y < y1; ++y) {
        int32_t u, v;
        RowStart(s, y, u, v);
        uint32_t* out = dst.PixelAt(s.x, y);
        if (!out)
            continue;
        if (bilinear) {
            for (int i = 0; i < s.width; ++i) {
                out[i] = Bilinear(pixels, stride, sw, sh, u, v);
                u = Add(u, s.dxx);
                v = Add(v, s.dxy);
            }
        } else if (IsUnitRow(s, u)) {
            // Without a turn at the unit scale (the usual screen at a zoom
            // of a whole level) the walk is a copy of the part of one
            // source row that lies in the source.
            const int64_t sx = u >> 16, sy = v >> 16;
            const int64_t i0 = std::max<int64_t>(0, -sx);
            const int64_t i1 = std::min<int64_t>(s.width, int64_t(sw) - sx);
            if (sy >= 0 && sy < sh && i0 < i1)
                std::memcpy(out + i0, pixels + sy * stride + sx + i0, size_t(i1 - i0) * 4);
        } else {
            for (int i = 0; i < s.width; ++i) {
                const int32_t sx = u >> 16;
                const int32_t sy = v >> 16;
                if (uint32_t(sx) < uint32_t(sw) && uint32_t(sy) < uint32_t(sh))
                    out[i] = pixels[ptrdiff_t(sy) * stride + sx];
                u = Add(u, s.dxx);
                v = Add(v, s.dxy);
            }
        }
    }
}

} // namespace

bool RotatedSourcePosition(int dstWidth, int dstHeight, double angle, double scale, const double* factors, int cx,
                           int cy, int x, int y, int32_t& u, int32_t& v)
{
    if (scale == 0)
        return false;
    TRotSetup s{};
    SetupSteps(dstWidth, dstHeight, angle, scale, factors, cx, cy, s);
    // The walk's own sums: a row's start, then one step a column (wrapping alike).
    s.x = x;
    RowStart(s, y, u, v);
    return true;
}

void BltRot32(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear, const double* factors,
              int x, int y, int width, int height, int cx, int cy)
{
    TRotSetup s;
    if (Setup(dst, angle, scale, factors, x, y, width, height, cx, cy, s))
        RenderRows(dst, src, s, bilinear, s.y, s.y + s.height);
}

void BlendRot32(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear,
                const double* factors, int x, int y, int width, int height, int cx, int cy, TProgressFunc progress)
{
    TRotSetup s;
    if (!Setup(dst, angle, scale, factors, x, y, width, height, cx, cy, s))
        return;
    const uint32_t* pixels = src.Pixels();
    const int stride = src.Stride() / 4;
    const int sw = src.Width();
    const int sh = src.Height();
    if (!pixels || sw <= 0 || sh <= 0)
        return;
    for (int row = 0; row < s.height; ++row) {
        const int yy = s.y + row;
        int32_t u, v;
        RowStart(s, yy, u, v);
        uint32_t* out = dst.PixelAt(s.x, yy);
        if (out) {
            for (int i = 0; i < s.width; ++i) {
                uint32_t sample = 0;
                if (bilinear) {
                    sample = Bilinear(pixels, stride, sw, sh, u, v);
                } else {
                    const int32_t sx = u >> 16;
                    const int32_t sy = v >> 16;
                    if (uint32_t(sx) < uint32_t(sw) && uint32_t(sy) < uint32_t(sh))
                        sample = pixels[ptrdiff_t(sy) * stride + sx];
                }
                if (sample != 0)
                    BlendPixelOver32(out + i, sample, 255);
                u = Add(u, s.dxx);
                v = Add(v, s.dxy);
            }
        }
        if (progress) {
            TProgressInfo info;
            info.kind = 1;
            info.current = row;
            info.total = s.height;
            progress(info);
        }
    }
}

void BltRot32Whole(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear,
                   const double* factors, int cx, int cy)
{
    BltRot32(dst, src, angle, scale, bilinear, factors, 0, 0, dst.Width(), dst.Height(), cx, cy);
}

uint32_t CBltRot32Thread::ThreadProc(TWorkRecord* work)
{
    int32_t slot, batch, id;
    const auto* p = static_cast<const Param*>(UnpackWorkItem(work, &slot, &batch, &id));
    TRotSetup s;
    if (!Setup(*p->dst, p->angle, p->scale, p->factors, p->x, p->y, p->width, p->height, p->cx, p->cy, s))
        return 0;
    const int64_t end = int64_t(s.y) + s.height;
    const int64_t y0 = int64_t(s.y) + int64_t(p->bandHeight) * p->bandIndex;
    const int64_t y1 = std::min(end, y0 + p->bandHeight);
    if (y0 < y1)
        RenderRows(*p->dst, *p->src, s, p->bilinear != 0, int(y0), int(y1));
    return 0;
}

void BltRot32Threaded(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear,
                      const double* factors, int x, int y, int width, int height, int cx, int cy)
{
    const int n = WorkerCount();
    // Bands from the height before clipping, made positive first: a rectangle
    // given upside down must still be covered whole.
    const int64_t h = height < 0 ? -int64_t(height) : height;
    const int32_t band = int32_t((n + h - 1) / n);
    if (band <= 0)
        return;
    std::vector<CBltRot32Thread::Param> params(static_cast<size_t>(n));
    std::vector<void*> items;
    for (int i = 0; i < n; ++i) {
        params[size_t(i)] = {&dst, &src, band, i, angle, scale, uint8_t(bilinear ? 1 : 0), factors,
                             x, y, width, height, cx, cy};
        items.push_back(&params[size_t(i)]);
    }
    RunParallel(&CBltRot32Thread::ThreadProc, items, nullptr);
}

void BltRot32ThreadedWhole(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear,
                           const double* factors, int cx, int cy)
{
    BltRot32Threaded(dst, src, angle, scale, bilinear, factors, 0, 0, dst.Width(), dst.Height(), cx, cy);
}

} // namespace reru
