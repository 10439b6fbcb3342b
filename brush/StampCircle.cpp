// The copy stamp: the dab renderer and the direct copy discs of 8- and 1-bit layers. On 32-bit
// layers the dab builds a coverage, and compositing blends the start copy at the offset through
// it.

#include "brush/StampCircle.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "brush/DabSupport.h"
#include "brush/MangaBrush.h"
#include "image/CircleDab.h"
#include "image/Falloff.h"
#include "image/NoiseScreen.h"
#include "image/Samplers.h"

namespace reru {

namespace {

using namespace dab_support;

template <class TTile, class TWrite>
bool StampWalk(TTile& image, const CImageTile8* mask, int originX, int originY, double x, double y, double r,
               const TCircleInfo8& info, TWrite write)
{
    NRECT box, size;
    if (!CircleDabBounds(x, y, r, image, box, size))
        return false;
    const int64_t R = int64_t(32.0 * r), R2 = R * R;
    const int64_t cx = int64_t(std::trunc(32.0 * x)), cy = int64_t(std::trunc(32.0 * y));
    const int n = std::max(info.subSample.count, 1);
    const int stepX = std::max(info.subSample.stepX, 1), stepY = std::max(info.subSample.stepY, 1);
    const int64_t Rn = int64_t(double(n) * r), Rn2 = Rn * Rn;
    const int64_t cxn = int64_t(std::trunc(double(n) * x)), cyn = int64_t(std::trunc(double(n) * y));
    const int samples = ((n + stepX - 1) / stepX) * ((n + stepY - 1) / stepY);
    const int64_t q = int64_t(4.0 * r);
    const bool small = r <= 3.0;
    std::unique_ptr<int32_t[]> table;
    int tableSize = 0;
    if (info.softEdge) {
        table = MakeFalloffTable(r, info.opacity, info.hardness);
        tableSize = FalloffTableSize(r);
        if (!table)
            return true;
    }
    for (int py = box.y; py < box.y + box.height; ++py)
        for (int px = box.x; px < box.x + box.width; ++px) {
            int count = 1;
            if (!small) {
                count = 0;
                const int64_t gx = 32 * int64_t(px) - cx, gy = 32 * int64_t(py) - cy;
                for (int k = 0; k < 4; ++k) {
                    const int64_t ax = gx + 32 * (k & 1), ay = gy + 32 * (k >> 1);
                    count += ax * ax + ay * ay < R2 ? 1 : 0;
                }
                if (count == 0)
                    continue;
            }
            int64_t o = info.opacity;
            if (info.softEdge) {
                const int64_t dx = 32 * int64_t(px) + 16 - cx, dy = 32 * int64_t(py) + 16 - cy;
                const int64_t d2 = dx * dx + dy * dy;
                if (d2 >= R2 || R2 / 256 == 0)
                    continue;
                o = table[size_t(std::min<int64_t>((d2 / 256) * q / (R2 / 256), tableSize - 1))];
                if (o == 0)
                    continue;
                if (!small)
                    count = 4;
            }
            if (info.noiseThreshold) {
                if (o < NoiseScreenAt(px, py))
                    continue;
                o = 255;
            }
            int64_t a;
            if (count == 4) {
                a = o;
            } else {
                int inside = 0;
                for (int sy = 0; sy < n; sy += stepY)
                    for (int sx = 0; sx < n; sx += stepX) {
                        const int64_t ex = sx + int64_t(n) * px - cxn, ey = sy + int64_t(n) * py - cyn;
                        inside += ex * ex + ey * ey < Rn2 ? 1 : 0;
                    }
                int64_t cover = int64_t(inside) * 255 / samples;
                if (!info.antiAlias) {
                    if (cover < 128)
                        continue;
                    cover = 255;
                }
                a = cover * o / 255;
            }
            if (mask)
                a = a * mask->GetPixel(px + originX, py + originY) / 255;
            write(px, py, int(a * o / 255));
        }
    return true;
}

} // namespace

uint8_t GetPixelWrap8(const CImageTile8& image, int x, int y)
{
    if (image.Width() <= 0 || image.Height() <= 0)
        return 0;
    return image.GetPixel(WrapTexel(x, image.Width()), WrapTexel(y, image.Height()));
}

uint8_t GetPixelWrap1(const CImageTile1& image, int x, int y)
{
    if (image.Width() <= 0 || image.Height() <= 0)
        return 0;
    return image.GetPixel(WrapTexel(x, image.Width()), WrapTexel(y, image.Height()));
}

bool StampCircle8(CImageTile8& image, const CImageTile8* mask, int originX, int originY, double x, double y,
                  double radius, const TCircleInfo8& info, int offsetX, int offsetY)
{
    return StampWalk(image, mask, originX, originY, x, y, radius, info, [&](int px, int py, int opacity) {
        if (opacity <= 0)
            return;
        image.BlendPixel(px, py, GetPixelWrap8(image, px + offsetX, py + offsetY), uint8_t(std::min(opacity, 255)));
    });
}

bool StampCircle1(CImageTile1& image, const CImageTile8* mask, int originX, int originY, double x, double y,
                  double radius, const TCircleInfo1& info, int offsetX, int offsetY)
{
    return StampWalk(image, mask, originX, originY, x, y, radius, info, [&](int px, int py, int opacity) {
        if (opacity >= 128)
            image.SetPixel(px, py, GetPixelWrap1(image, px + offsetX, py + offsetY));
    });
}

void CMangaBrush::DrawStamp(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushCopyStamp, 0.15, dab, stepRatio))
        return;
    const CBrushInfo* info = Brush(dab);
    if (!info)
        return;
    TCircleInfo8 ci;
    ci.opacity = Opacity(dab);
    ci.antiAlias = dab.settings->antiAlias;
    ci.noiseThreshold = dab.settings->dither;
    ci.softEdge = info->softEdge ? 1 : 0;
    if (targetBits == 32) {
        // Overlapping dabs build the coverage up.
        ci.value = 255;
        ci.keepLarger = 0;
        ci.subSample = dab.subSample;
        FillCircleTileSerial8(*target32.coverage, target32.mask, 0, 0, originX + dab.x, originY + dab.y, dab.radius,
                              &ci);
        drawn = 1;
        return;
    }
    ci.subSample = TSubSample();
    ci.subSample.count = 4;
    if (targetBits == 8) {
        StampCircle8(*target8.layer, target8.mask, originX, originY, dab.x, dab.y, dab.radius, ci, info->offsetX,
                     info->offsetY);
        drawn = 1;
    } else if (targetBits == 1) {
        TCircleInfo1 ci1;
        static_cast<TCircleInfo8&>(ci1) = ci;
        StampCircle1(*target1.layer, target1.mask, originX, originY, dab.x, dab.y, dab.radius, ci1, info->offsetX,
                     info->offsetY);
        drawn = 1;
    }
}

} // namespace reru
