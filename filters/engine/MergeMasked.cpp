/*
 * Merges a filtered image into its target under the selection. The record's rectangle is clipped
 * to the target and cut into tile rows, which run as separate work items, and each row is cut
 * again into tiles. Within a tile, each selected pixel goes through the 32-bit or 8-bit merge
 * function and is written only when the result differs from the target.
 */
#include "filters/engine/MergeMasked.h"

#include <algorithm>

#include "filters/engine/FilterTileWork.h"
#include "foundation/Progress.h"
#include "image/BlendModes.h"

namespace reru {

uint32_t MergePixel32(uint32_t s, uint32_t d, uint8_t m)
{
    if (m == 255)
        return s;
    if (m == 0)
        return d;
    auto channel = [](uint32_t v, int shift) { return (v >> shift) & 0xFFu; };
    const uint32_t da = d >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = channel(s, shift), dc = channel(d, shift);
        uint32_t c = dc;
        // A transparent target's colour bytes mean nothing, so mixing them in would tint the
        // result. An opaque s at m 128 keeps its colour and gets alpha 128.
        if (da == 0)
            c = sc;
        else if (sc != dc)
            c = Div255(sc * m + dc * (255u - m));
        out |= c << shift;
    }
    return out | (Div255((s >> 24) * m + da * (255u - m)) << 24);
}

uint8_t MergePixel8(uint8_t s, uint8_t d, uint8_t m)
{
    if (m == 255)
        return s;
    if (m == 0)
        return d;
    return uint8_t(Div255(uint32_t(s) * m + uint32_t(d) * (255u - m)));
}

namespace {

// One tile's part [x0, x1) x [y0, y1) of the work rectangle. A tile that
// cannot be created is left as it is.
template <class TTile, class Merge>
void MergeTile(const CFilterInfo& info, const TTile& filtered, TTile& target, Merge merge, int col, int row,
               int x0, int y0, int x1, int y1)
{
    using Pixel = typename TTile::Pixel;
    Pixel sFill, dFill;
    // A null src or dst stands for a tile without pixels, and the fill value then serves for each
    // of its positions.
    const auto* src = filtered.GetTileOrFill(col, row, sFill);
    auto* dst = target.GetTileOrFill(col, row, dFill);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t m = info.MaskAt(x, y);
            if (m == 0)
                continue;
            const Pixel s = src ? src->GetPixel(x & 127, y & 127) : sFill;
            const Pixel d = dst ? dst->GetPixel(x & 127, y & 127) : dFill;
            const Pixel v = merge(s, d, m);
            // Skipping unchanged pixels before the allocation below is what keeps untouched tiles
            // from being created.
            if (v == d)
                continue;
            // The tile is created at the first changed pixel. From then on dst is set, so later
            // pixels are read from the tile and no longer from dFill.
            if (!dst && !(dst = target.AllocTile(col, row)))
                return;
            dst->SetPixelUnchecked(x & 127, y & 127, v);
        }
}

template <class TTile, class Merge>
void MergeTiles(const CFilterInfo& info, const TTile& filtered, TTile& target, Merge merge)
{
    const int x0 = std::max(info.rect.x, 0);
    const int y0 = std::max(info.rect.y, 0);
    // The sum is taken in 64 bits because x plus width could overflow an int.
    const int x1 = int(std::min<int64_t>(int64_t(info.rect.x) + info.rect.width, target.Width()));
    const int y1 = int(std::min<int64_t>(int64_t(info.rect.y) + info.rect.height, target.Height()));
    // An empty area must leave here, since the item count below assumes at least one row.
    if (x0 >= x1 || y0 >= y1)
        return;
    // A tile row per work item on the worker runner: each item makes and
    // writes only tiles of its own row.
    const int firstRow = y0 >> 7;
    // Rows y0 = 100 to y1 = 300 touch tile rows 0 to 2, so three items run, the first covering
    // only y 100 to 127.
    RunPulled(size_t(((y1 - 1) >> 7) - firstRow + 1), &ProgressPulse, [&](size_t i) {
        const int row = firstRow + int(i);
        const int ty0 = std::max(y0, row * 128), ty1 = std::min(y1, row * 128 + 128);
        for (int col = x0 >> 7; col <= (x1 - 1) >> 7; ++col) {
            const int tx0 = std::max(x0, col * 128), tx1 = std::min(x1, col * 128 + 128);
            MergeTile(info, filtered, target, merge, col, row, tx0, ty0, tx1, ty1);
        }
    });
}

} // namespace

void MergeMasked32(const CFilterInfo& info, const CImageTile32& filtered, CImageTile32& target)
{
    MergeTiles(info, filtered, target, MergePixel32);
}

void MergeMasked8(const CFilterInfo& info, const CImageTile8& filtered, CImageTile8& target)
{
    MergeTiles(info, filtered, target, MergePixel8);
}

} // namespace reru
