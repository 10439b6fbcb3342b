/*
 * Reduces an area of a tiled plane or a plain image into a small image. One template works out the
 * destination rectangle and the 16.16 steps and walks the rectangle's pixels; the public functions
 * built on it differ in the two samplers they hand over, one for the area average and one for the
 * nearest pixel. The average of a 1-bit plane is worked out here from the weights of the
 * footprint's edges.
 */
#include "document/PlaneShrink.h"

#include <algorithm>
#include <cstdint>

#include "image/Resample.h"

namespace reru {

namespace {

// The destination rectangle of the source area and the 16.16 steps; sample
// (stepX, stepY, i, j) gives the averaged pixel, nearest (sx, sy) the plain one.
template <class TDst, class TAverage, class TNearest>
void Shrink(TDst& dst, int sw, int sh, int x, int y, int w, int h, bool smooth, TAverage average,
            TNearest nearest)
{
    const int dw = dst.Width();
    const int dh = dst.Height();
    // An empty source or destination is left alone, which also keeps the divisions below from
    // dividing by zero.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    // With a source 1000 wide, 100 destination columns, x = 250 and w = 95, left is 25 and right
    // is 25 + 9 + 1 = 35, so columns 25 to 34 are written.
    const int64_t left = int64_t(x) * dw / sw;
    const int64_t top = int64_t(y) * dh / sh;
    const int64_t right = std::min<int64_t>(left + int64_t(w) * dw / sw + 1, dw);
    const int64_t bottom = std::min<int64_t>(top + int64_t(h) * dh / sh + 1, dh);
    // Rounded down, so that the last index still lands inside the source: 1000 into 300 gives
    // 218453, and column 299 reads source column 996.
    const uint32_t stepX = uint32_t(int64_t(sw) * 65536 / dw);
    const uint32_t stepY = uint32_t(int64_t(sh) * 65536 / dh);
    const bool area = smooth && stepX > 32768 && stepY > 32768;
    for (int64_t j = std::max<int64_t>(top, 0); j < bottom; ++j) {
        auto* row = dst.PixelAt(0, int(j));
        const int sy = int((uint64_t(stepY) * uint64_t(j)) >> 16);
        // The average takes destination indices and finds its own footprint; the nearest sampler
        // takes source coordinates stepped here.
        for (int64_t i = std::max<int64_t>(left, 0); i < right; ++i) {
            if (area)
                row[i] = average(stepX, stepY, int(i), int(j));
            else
                row[i] = nearest(int((uint64_t(stepX) * uint64_t(i)) >> 16), sy);
        }
    }
}

// The 8-bit weight of column (or row) u of a footprint from a to a + step.
struct TFootprint {
    // In 16.16, a start of 1.5 and a step of 2.25 end at 3.75: pixels 1, 2 and 3 weigh 127, 255
    // and 192.
    uint32_t first, last, a, end;
    TFootprint(uint32_t start, uint32_t step) : first(start >> 16), last((start + step) >> 16), a(start), end(start + step) {}
    uint32_t Weight(uint32_t u) const
    {
        const uint32_t fa = (a >> 8) & 255, fe = (end >> 8) & 255;
        if (u == first && u == last)
            return fe > fa ? fe - fa : 0;
        if (u == first)
            return 255 - fa;
        // An end exactly on a pixel boundary makes this the pixel after the footprint, with weight
        // 0.
        if (u == last)
            return fe;
        return 255;
    }
};

} // namespace

uint8_t SampleAreaTile1(const CImageTile1& plane, uint32_t sx, uint32_t sy, int x, int y)
{
    const TFootprint cols(sx * uint32_t(x), sx);
    const TFootprint rows(sy * uint32_t(y), sy);
    uint64_t total = 0, set = 0;
    for (uint32_t v = rows.first; v <= rows.last; ++v) {
        const uint32_t wy = rows.Weight(v);
        const bool edgeRow = v == rows.first || v == rows.last;
        for (uint32_t u = cols.first; u <= cols.last; ++u) {
            // Inner pixels skip the product; a corner with weights 127 and 192 counts 95.
            const uint32_t w = (edgeRow || u == cols.first || u == cols.last) ? cols.Weight(u) * wy / 255 : 255;
            total += w;
            if (plane.GetPixel(int(u), int(v)))
                set += w;
        }
    }
    if (set == 0 || total == 0)
        return 0;
    return uint8_t(std::min<uint64_t>(set * 255 / total, 255));
}

void ShrinkPlaneToImage8(CImage8& dst, const CImageTile8& plane, int x, int y, int w, int h, bool smooth)
{
    Shrink(
        dst, plane.Width(), plane.Height(), x, y, w, h, smooth,
        [&](uint32_t sx, uint32_t sy, int i, int j) { return SampleAreaTile8(plane, sx, sy, i, j); },
        [&](int u, int v) { return plane.GetPixel(u, v); });
}

void ShrinkPlaneToImage8(CImage8& dst, const CImageTile1& plane, int x, int y, int w, int h, bool smooth)
{
    Shrink(
        dst, plane.Width(), plane.Height(), x, y, w, h, smooth,
        [&](uint32_t sx, uint32_t sy, int i, int j) { return SampleAreaTile1(plane, sx, sy, i, j); },
        [&](int u, int v) { return uint8_t(plane.GetPixel(u, v) ? 255 : 0); });
}

void ShrinkPlaneToImage32(CImage32& dst, const CImageTile32& plane, int x, int y, int w, int h, bool smooth)
{
    Shrink(
        dst, plane.Width(), plane.Height(), x, y, w, h, smooth,
        [&](uint32_t sx, uint32_t sy, int i, int j) { return SampleAreaTile32(plane, sx, sy, i, j); },
        [&](int u, int v) { return plane.GetPixel(u, v); });
}

void ShrinkImageToImage32(CImage32& dst, const CImage32& source, int x, int y, int w, int h, bool smooth)
{
    Shrink(
        dst, source.Width(), source.Height(), x, y, w, h, smooth,
        [&](uint32_t sx, uint32_t sy, int i, int j) { return SampleAreaImage32(source, sx, sy, i, j); },
        [&](int u, int v) { return source.GetPixel(u, v); });
}

} // namespace reru
