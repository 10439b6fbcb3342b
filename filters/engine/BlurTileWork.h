#pragma once

// Pieces the per-tile blurs (motion, radial) share: clipping the work
// rectangle, reading a block of the source around a tile, the truncating
// selection mix, and running items that may run out of memory. Internal to
// the blur engines.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

#include "filters/engine/FilterTileWork.h"
#include "filters/engine/TileSpans.h"
#include "image/ImageTile.h"
#include "image/PulledCopy.h"

namespace reru::blur_detail {

// The work rectangle cut to the image, so that a rectangle reaching outside
// visits the same tiles as its part inside.
inline NRECT ClipToImage(const NRECT& rect, int width, int height)
{
    const int64_t x0 = std::max<int64_t>(rect.x, 0), y0 = std::max<int64_t>(rect.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(rect.x) + std::max(rect.width, 0), width);
    const int64_t y1 = std::min<int64_t>(int64_t(rect.y) + std::max(rect.height, 0), height);
    if (x0 >= x1 || y0 >= y1)
        return NRECT(0, 0, 0, 0);
    return NRECT(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

// Pixels [x0, x1) x [y0, y1) of the source into a block of that size, rows
// of x1 - x0; what lies outside the image reads as 0.
template <class TTile>
void LoadBlock(const TTile& src, int x0, int y0, int x1, int y1, std::vector<typename TTile::Pixel>& block)
{
    const int w = x1 - x0;
    block.assign(size_t(w) * size_t(y1 - y0), 0);
    const int cx0 = std::max(x0, 0), cx1 = std::min(x1, src.Width());
    if (cx0 >= cx1)
        return;
    for (int y = std::max(y0, 0); y < std::min(y1, src.Height()); ++y)
        LoadRowSpan(src, y, cx0, cx1, block.data() + size_t(y - y0) * size_t(w) + size_t(cx0 - x0));
}

// The selection's mix of a result r into the unfiltered s at value h,
// truncating: (h r + (255 - h) s) / 255 on every channel.
inline uint32_t MixTruncated32(uint32_t r, uint32_t s, uint32_t h)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((h * ((r >> shift) & 0xFF) + (255 - h) * ((s >> shift) & 0xFF)) / 255) << shift;
    return out;
}

inline uint8_t MixTruncated8(uint32_t r, uint32_t s, uint32_t h) { return uint8_t((h * r + (255 - h) * s) / 255); }

// Selection values of pixels [x, x + count) of target row y: 255 without a mask.
inline void LoadMaskRow(const CFilterInfo& info, int x, int y, int count, uint8_t* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = info.MaskAt(x + i, y);
}

// The tile items of the record's rectangle for which needsWork(col, row)
// holds; false when a tile that needed work could not be created, so that
// the caller can fail before anything is written.
template <class TTile, class TParams, class TNeedsWork>
bool MakeTileItems(const CFilterInfo& info, TTile& target, const TParams& params, TNeedsWork needsWork,
                   std::vector<TFilterTileItem<TTile, TParams>>& items)
{
    size_t wanted = 0;
    items = MakeFilterTileItems(info, target, params, [&](int col, int row) {
        const bool needed = needsWork(col, row);
        wanted += needed;
        return needed;
    });
    return items.size() == wanted;
}

// Shared with the tile filters (FilterTileWork.h).
using reru::RunPulled;

// TFn::Run(item) for every tile item.
template <class TTileItem, class TFn>
bool RunGuarded(const std::vector<TTileItem>& tiles, TProgressFunc progress)
{
    return RunPulled(tiles.size(), progress, [&](size_t i) { TFn::Run(tiles[i]); });
}

// The tiles of the clipped record's rectangle that have source tiles within
// reach of them, each blurred by TRun::Run; false when a tile that needed
// work could not be created or an item ran out of memory.
template <class TRun, class TTile, class TParams>
bool RunTilesWithinReach(const CFilterInfo& clipped, const TTile& source, TTile& target, const TParams& params,
                         int reach)
{
    std::vector<TFilterTileItem<TTile, TParams>> tiles;
    const auto needsWork = [&](int col, int row) {
        return source.CountTilesAround(col, row, reach) != 0;
    };
    if (!MakeTileItems(clipped, target, params, needsWork, tiles))
        return false;
    return RunGuarded<TFilterTileItem<TTile, TParams>, TRun>(tiles, clipped.progress);
}

// fn(), or false when it ran out of memory.
template <class TFn>
bool Guarded(TFn fn)
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The copy every engine reads from, made a tile per item so that the
// fresh memory is touched by all workers at once; inside an operation's
// progress bracket the window hears that it runs. False when it could not
// be made.
template <class TTile>
bool CopyForReading(const TTile& src, TTile& copy)
{
    return CopyTilesPulled(src, copy, &ProgressPulse);
}

} // namespace reru::blur_detail
