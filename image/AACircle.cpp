/*
 * Paints filled discs by asking, for each pixel of the clipped bounds, how strongly to paint it.
 * FillDisc checks the radius, clips the square around the disc and builds one CDiscState, whose
 * Strength returns the value or -1. The public fill functions differ in the write callback that
 * mixes the result into the image. Sub-pixel sampling, the costly step, comes last and is skipped
 * for pixels wholly inside.
 */
#include "image/AACircle.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "image/Clipping.h"
#include "image/Falloff.h"
#include "image/Geometry.h"
#include "image/NoiseScreen.h"

namespace reru {

namespace {

// Everything a disc needs per pixel, computed once per call.
template <class TInfo>
class CDiscState {
public:
    CDiscState(const TInfo& info, double cx, double cy, double radius) : info_(info)
    {
        // A tiny disc can lie inside one pixel without reaching a corner, so the corner test would
        // lose it.
        small_ = radius <= 3;
        r32_ = TruncToInt(radius * 32);
        cx32_ = TruncToInt(cx * 32);
        cy32_ = TruncToInt(cy * 32);
        // Squared distances on the 1/32 grid pass the 32-bit range above a
        // radius of 1024.
        limit_ = int64_t(r32_) * r32_;
        falloffScale_ = TruncToInt(radius * 4);
        count_ = std::max(info.subSample.count, 1);
        stepX_ = std::max(info.subSample.stepX, 1);
        stepY_ = std::max(info.subSample.stepY, 1);
        subR_ = int64_t(double(count_) * radius);
        subCX_ = int64_t(double(count_) * cx);
        subCY_ = int64_t(double(count_) * cy);
        if (info.softEdge)
            table_ = MakeFalloffTable(radius, info.opacity, info.hardness);
    }

    bool Ready() const { return !info_.softEdge || table_ != nullptr; }

    // The strength to paint pixel (x, y) with, or -1 to leave it.
    int Strength(int x, int y) const
    {
        bool full = false;
        if (!small_) {
            const int64_t f = int64_t(32) * x - cx32_;
            const int64_t g = int64_t(32) * y - cy32_;
            int inside = 0;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const int64_t a = f + 32 * i, b = g + 32 * j;
                    inside += a * a + b * b < limit_;
                }
            if (inside == 0)
                return -1;
            full = inside == 4;
        }
        int s = info_.opacity;
        if (info_.softEdge) {
            const int64_t dx = cx32_ - (int64_t(32) * x + 16);
            const int64_t dy = cy32_ - (int64_t(32) * y + 16);
            const int64_t d = dx * dx + dy * dy;
            if (d >= limit_)
                return -1;
            // Below radius 0.5 this is 0, and a soft disc paints nothing instead of dividing by
            // zero.
            const int64_t q = limit_ >> 8;
            if (q == 0)
                return -1;
            // The index follows the squared distance and stays within 0..falloffScale_. Radius 10
            // gives limit_ 102400, q 400 and scale 40, so halfway out, at d 25600, it is 40 * 100
            // / 400 = 10.
            s = table_[size_t(int64_t(falloffScale_) * (d >> 8) / q)];
            if (s == 0)
                return -1;
        }
        // Trades strength for density: pixels whose screen value is above s are left, the others
        // get 255, still scaled by coverage at the edge.
        if (info_.noiseThreshold) {
            if (NoiseScreenAt(x, y) > s)
                return -1;
            s = 255;
        }
        if (full)
            return s;
        int c = Coverage(x, y);
        if (!info_.antiAlias) {
            if (c < 128)
                return -1;
            c = 255;
        }
        return c * s / 255;
    }

private:
    int Coverage(int x, int y) const
    {
        int inside = 0, samples = 0;
        for (int sy = 0; sy < count_; sy += stepY_) {
            const int64_t py = sy + int64_t(y) * count_ - subCY_;
            for (int sx = 0; sx < count_; sx += stepX_) {
                const int64_t px = sx + int64_t(x) * count_ - subCX_;
                ++samples;
                inside += px * px + py * py < subR_ * subR_;
            }
        }
        // The samples are counted because the step need not divide the count: 5 with step 2 takes
        // 0, 2 and 4. With 8 of 16 inside the result is 127, which Strength leaves out when
        // antiAlias is off.
        return inside * 255 / samples;
    }

    const TInfo& info_;
    bool small_;
    int r32_, cx32_, cy32_;
    int64_t limit_;
    int falloffScale_;
    int count_, stepX_, stepY_;
    int64_t subR_, subCX_, subCY_;
    std::unique_ptr<int32_t[]> table_;
};

template <class TImage, class TInfo, class TWrite>
bool FillDisc(TImage& image, double cx, double cy, double radius, const TInfo& info, TWrite write)
{
    // Written this way round so that NaN is refused as well.
    if (!(radius > 0 && radius <= 2000))
        return false;
    // The extra 2 makes up for the fractions cut off: centre 10.9 with radius 3.5 starts at 7 and
    // spans 9 pixels, up to 15, while the disc ends at 14.4.
    const int size = TruncToInt(2 * radius + 2);
    NRECT r(TruncToInt(cx - radius), TruncToInt(cy - radius), size, size);
    if (!ClipRect(image.Width(), image.Height(), r))
        return false;
    const CDiscState<TInfo> disc(info, cx, cy, radius);
    if (!disc.Ready())
        return false;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const int s = disc.Strength(x, y);
            if (s >= 0)
                write(x, y, s);
        }
    return true;
}

} // namespace

bool FillCircle32(CImage32& image, double cx, double cy, double radius, const TCircleInfo32& info)
{
    if (info.ownBlend)
        return FillDisc(image, cx, cy, radius, info,
                        [&](int x, int y, int s) { image.BlendPixel(x, y, info.colour, uint8_t(s)); });
    return FillDisc(image, cx, cy, radius, info,
                    [&](int x, int y, int s) { image.BlendPixelIfVisible(x, y, info.colour, uint8_t(s)); });
}

bool FillCircle8(CImage8& image, double cx, double cy, double radius, const TCircleInfo8& info)
{
    return FillDisc(image, cx, cy, radius, info,
                    [&](int x, int y, int s) { image.BlendValueKernel(x, y, info.value, s); });
}

bool DrawRingTarget8(CImage8& image, double cx, double cy, double radius, bool antiAlias)
{
    TCircleInfo8 info;
    info.antiAlias = antiAlias ? 1 : 0;
    const double sixth = radius * (1.0 / 6.0);
    bool result = false;
    // Runs from the outside in, since each disc overpaints the middle of the one before and leaves
    // a ring one sixth wide.
    for (int k = 6; k >= 1; --k) {
        info.value = (k % 2 == 0) ? 255 : 0;
        result = FillCircle8(image, cx, cy, sixth * k, info);
    }
    return result;
}

} // namespace reru
