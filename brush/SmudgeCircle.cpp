/*
 * Mixes a smudge dab into a 64-bit or 16-bit tile by walking the disc and blending into each pixel
 * one read from a snapshot. The templated walk finds the pixels, their strength and their source,
 * and the two entry points pass it a lambda with the arithmetic for their pixel format. Strength
 * starts from opacity or falloff, then is scaled by the mask and last by edge coverage. The
 * snapshot has to be taken before the call, since the buffer changes while the walk runs.
 */
#include "brush/SmudgeCircle.h"

#include <algorithm>
#include <cmath>

#include "brush/DiscSamples.h"
#include "image/CircleDab.h"

namespace reru {

namespace {

// x / 65535, rounded the way the 16-bit channels are throughout.
inline uint64_t R16(uint64_t x) { return (x + (x >> 16) + 1) >> 16; }

inline uint64_t Channel(uint64_t p, int k) { return (p >> (16 * k)) & 0xFFFF; }


// The disc walk shared by both depths: calls blend(pixel address, source, strength) for every
// pixel the dab reaches, with the strength in 0 .. 65535.
template <class TTile, class TInfo, class TBlend>
bool SmudgeWalk(TTile& buffer, const CImageTile8* mask, const TTile* snapshot, int sourceX, int sourceY, int maskDx,
                int maskDy, double cx, double cy, double r, const TInfo& info, TBlend blend)
{
    NRECT box, size;
    if (!snapshot || !CircleDabBounds(cx, cy, r, buffer, box, size))
        return false;
    // Distances are in eighths of a pixel, so the tests stay in integers; radius 10 gives R 80 and
    // R2 6400.
    const int64_t R = int64_t(8.0 * r), R2 = R * R;
    const int64_t cx8 = int64_t(std::trunc(8.0 * cx)), cy8 = int64_t(std::trunc(8.0 * cy));
    // A pixel whose top-left corner is within r - 2 lies wholly inside, as its diagonal is under 2
    // pixels: for radius 10, 64 plus at most 12 stays below 80.
    const int64_t inner = r > 2.0 ? int64_t(8.0 * (r - 2.0)) : 0;
    const bool small = r <= 3.0;
    const CDiscSubSamples sub(info.subSample, cx, cy, r);
    CSoftFalloff falloff;
    if (info.softEdge && !falloff.Init(r, info.opacity, info.hardness, R2))
        return true;
    // With sourceX 40 and cx 50.7 the offset is -10, so pixel 52 reads snapshot column 42.
    const int ox = sourceX - int(std::trunc(cx)), oy = sourceY - int(std::trunc(cy));
    const int sw = snapshot->Width(), sh = snapshot->Height();
    for (int py = box.y; py < box.y + box.height; ++py) {
        if (mask && !mask->HasLine(box.x + maskDx, py + maskDy, box.width))
            continue;
        for (int px = box.x; px < box.x + box.width; ++px) {
            int cls = 0;
            const int64_t gx = 8 * int64_t(px) - cx8, gy = 8 * int64_t(py) - cy8;
            if (!info.softEdge) {
                if (small) {
                    cls = 1;
                } else if (gx * gx + gy * gy < inner * inner) {
                    cls = 4;
                } else {
                    cls = CornersInside(gx, gy, 8, R2);
                }
                if (cls == 0)
                    continue;
            }
            int64_t f = info.opacity;
            if (info.softEdge) {
                const int64_t dx = 8 * int64_t(px) + 4 - cx8, dy = 8 * int64_t(py) + 4 - cy8;
                const int64_t d2 = dx * dx + dy * dy;
                // R2 / 256 is zero while R is below 16, so a soft dab with a radius under 2
                // changes nothing.
                if (d2 >= R2 || R2 / 256 == 0)
                    continue;
                f = falloff.At(d2);
                if (f == 0)
                    continue;
                // The falloff already fades a soft edge, so among soft discs only those of radius
                // 3 or less are sub-sampled as well.
                cls = small ? 1 : 4;
            }
            if (mask) {
                const int64_t m = mask->GetPixel(px + maskDx, py + maskDy);
                if (m == 0)
                    continue;
                // Strength 65535 under mask value 128 becomes 65536 * 128 / 256 = 32768.
                f = (f + 1) * m / 256;
            }
            if (cls != 4) {
                const int64_t cover = sub.Cover(px, py, info.antiAlias != 0);
                if (cover == 0)
                    continue;
                f = cover * f / 255;
            }
            const auto source = snapshot->GetPixel(std::clamp(px + ox, 0, sw - 1), std::clamp(py + oy, 0, sh - 1));
            auto* d = buffer.PixelAddress(px, py);
            // The clamp keeps 65535 - f in the blenders from wrapping, since f is unsigned there.
            if (d)
                blend(d, source, uint64_t(std::clamp<int64_t>(f, 0, 65535)));
        }
    }
    return true;
}

} // namespace

bool SmudgeCircle64(CImageTile64& buffer, const CImageTile8* mask, const CImageTile64* snapshot, int sourceX,
                    int sourceY, int maskDx, int maskDy, double cx, double cy, double radius, const TCircleInfo64* info,
                    bool keepAlpha)
{
    if (!info)
        return false;
    return SmudgeWalk(buffer, mask, snapshot, sourceX, sourceY, maskDx, maskDy, cx, cy, radius, *info,
                      [keepAlpha](uint64_t* d, uint64_t s, uint64_t f) {
                          const uint64_t D = *d;
                          const uint64_t da = Channel(D, 3), sa = Channel(s, 3);
                          const uint64_t as = R16(sa * f);
                          const uint64_t aout = as + da - R16(as * da);
                          uint64_t out = D;
                          // With no alpha on either side there is nothing to divide by, so the
                          // colour stays.
                          if (aout != 0) {
                              const uint64_t wd = R16(da * (65535 - as));
                              for (int k = 0; k < 3; ++k) {
                                  const uint64_t dc = Channel(D, k), sc = Channel(s, k);
                                  // R16 truncates, so wd + as can fall one short of aout; leaving
                                  // equal channels alone stops repeated dabs from darkening them.
                                  if (dc == sc)
                                      continue;
                                  // Over opaque paint the divisor is always 65535, which the
                                  // compiler divides by without a division.
                                  const uint64_t sum = dc * wd + sc * as;
                                  const uint64_t c = std::min<uint64_t>(aout == 65535 ? sum / 65535 : sum / aout, 65535);
                                  out = (out & ~(uint64_t(0xFFFF) << (16 * k))) | (c << (16 * k));
                              }
                          }
                          if (!keepAlpha) {
                              // Alpha is a straight mix by f, not the union in aout: going from
                              // 65535 toward 0 at f 32768 gives 32767.
                              const uint64_t a = R16(da * (65535 - f) + sa * f);
                              out = (out & 0x0000FFFFFFFFFFFFull) | (a << 48);
                          }
                          *d = out;
                      });
}

bool SmudgeCircle16(CImageTile16& buffer, const CImageTile8* mask, const CImageTile16* snapshot, int sourceX,
                    int sourceY, int maskDx, int maskDy, double cx, double cy, double radius,
                    const TCircleInfo16* info)
{
    if (!info)
        return false;
    // At f 65535 the source replaces the value exactly, and equal values stay equal despite the
    // truncation.
    return SmudgeWalk(buffer, mask, snapshot, sourceX, sourceY, maskDx, maskDy, cx, cy, radius, *info,
                      [](uint16_t* d, uint16_t s, uint64_t f) {
                          *d = uint16_t(R16(uint64_t(*d) * (65535 - f) + uint64_t(s) * f));
                      });
}

} // namespace reru
