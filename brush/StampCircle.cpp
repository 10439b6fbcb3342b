// The copy stamp: the dab renderer and the direct copy discs of 8- and 1-bit layers. On 32-bit
// layers the dab builds a coverage, and compositing blends the start copy at the offset through
// it.

#include "brush/StampCircle.h"

#include <algorithm>
#include <cmath>

#include "brush/DabSupport.h"
#include "brush/MangaBrush.h"
#include "brush/DiscSamples.h"
#include "image/CircleDab.h"
#include "image/NoiseScreen.h"
#include "image/Samplers.h"

namespace reru {

namespace {

using namespace dab_support;

// Calls write(x, y, opacity) for the disc's pixels, row by row. The centre is in the image's own
// coordinates; originX and originY only shift the mask reads. A falloff that fails to start gives
// true with nothing written.
template <class TTile, class TWrite>
bool StampWalk(TTile& image, const CImageTile8* mask, int originX, int originY, double x, double y, double r,
               const TCircleInfo8& info, TWrite write)
{
    NRECT box, size;
    if (!CircleDabBounds(x, y, r, image, box, size))
        return false;
    // The grid here is 1/32 pixel: radius 5 gives R 160 and R2 25600.
    const int64_t R = int64_t(32.0 * r), R2 = R * R;
    const int64_t cx = int64_t(std::trunc(32.0 * x)), cy = int64_t(std::trunc(32.0 * y));
    const CDiscSubSamples sub(info.subSample, x, y, r);
    const bool small = r <= 3.0;
    CSoftFalloff falloff;
    if (info.softEdge && !falloff.Init(r, info.opacity, info.hardness, R2))
        return true;
    for (int py = box.y; py < box.y + box.height; ++py)
        for (int px = box.x; px < box.x + box.width; ++px) {
            // A count of 4 takes the full strength and anything lower is sub-sampled. Small discs
            // start at 1 and skip the corner test, which would miss a disc lying between the
            // corners of one pixel.
            int count = 1;
            if (!small) {
                count = CornersInside(32 * int64_t(px) - cx, 32 * int64_t(py) - cy, 32, R2);
                if (count == 0)
                    continue;
            }
            int64_t o = info.opacity;
            if (info.softEdge) {
                const int64_t dx = 32 * int64_t(px) + 16 - cx, dy = 32 * int64_t(py) + 16 - cy;
                const int64_t d2 = dx * dx + dy * dy;
                // With R below 16, a radius under half a pixel, R2 / 256 is zero and a soft disc
                // writes nothing.
                if (d2 >= R2 || R2 / 256 == 0)
                    continue;
                o = falloff.At(d2);
                if (o == 0)
                    continue;
                if (!small)
                    count = 4;
            }
            // Dithering makes the strength all or nothing: at 100, a screen value of 101 drops the
            // pixel, while 100 or less raises it to 255. Edge coverage and the mask still scale it
            // afterwards.
            if (info.noiseThreshold) {
                if (o < NoiseScreenAt(px, py))
                    continue;
                o = 255;
            }
            int64_t a;
            if (count == 4) {
                a = o;
            } else {
                const int64_t cover = sub.Cover(px, py, info.antiAlias != 0);
                if (cover == 0)
                    continue;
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

// Source and target are the same tile, so the walk's order decides which reads see pixels this dab
// has already stamped.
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
        // One bit cannot hold a partial blend, so from 128 up the source bit is copied whole, and
        // at 127 the pixel stays.
        if (opacity >= 128)
            image.SetPixel(px, py, GetPixelWrap1(image, px + offsetX, py + offsetY));
    });
}

// A refused disc, a missing brush record or a depth other than 32, 8 or 1 leaves the caller's
// drawn flag as it was.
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
        // The coverage is placed with the origin added to the dab; the direct stamps below take
        // the dab's position as it is and use the origin for the mask alone.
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
        // Assigning through the base reference hands the one-bit record the same settings without
        // naming each field.
        static_cast<TCircleInfo8&>(ci1) = ci;
        StampCircle1(*target1.layer, target1.mask, originX, originY, dab.x, dab.y, dab.radius, ci1, info->offsetX,
                     info->offsetY);
        drawn = 1;
    }
}

} // namespace reru
