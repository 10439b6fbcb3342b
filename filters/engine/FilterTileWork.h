#pragma once

// Cutting a filter's work into one item per 128 x 128 tile of the target,
// for engines that run on the parallel worker runner. Each item writes only
// its own tile, so items need no locks; whatever several items read is made
// before they start and stays unchanged while they run.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "filters/engine/FilterInfo.h"
#include "foundation/MultiThread.h"
#include "image/ImageTile.h"
#include "image/ParallelRunner.h"
#include "image/PulledWork.h"

namespace reru {

template <class TTile, class TParams>
struct TFilterTileItem {
    typename TTile::Image* tile = nullptr; // the target tile, created when it was missing
    int col = 0;                           // its place in the tile grid
    int row = 0;
    int x = 0; // its top-left pixel in target coordinates: col x 128, row x 128
    int y = 0;
    const TParams* params = nullptr; // read-only sources and parameters shared by every item
    const CImageTile8* mask = nullptr;
    int offsetX = 0;
    int offsetY = 0;
};

// Walks the tile range of the record's rectangle, rows outer and columns
// inner, and makes an item for each tile of the image's grid for which
// needsWork(col, row) holds, creating the target tile when it is missing.
// A tile that cannot be created gets no item.
template <class TTile, class TParams, class TNeedsWork>
std::vector<TFilterTileItem<TTile, TParams>> MakeFilterTileItems(const CFilterInfo& info, TTile& target,
                                                                 const TParams& params, TNeedsWork needsWork)
{
    std::vector<TFilterTileItem<TTile, TParams>> items;
    const NRECT range = FilterTileRange(info.rect);
    for (int row = range.y; row < range.y + range.height; ++row)
        for (int col = range.x; col < range.x + range.width; ++col) {
            if (!target.IsTileInGrid(col, row) || !needsWork(col, row))
                continue;
            typename TTile::Image* tile = target.AllocTile(col, row);
            if (!tile)
                continue;
            TFilterTileItem<TTile, TParams> item;
            item.tile = tile;
            item.col = col;
            item.row = row;
            item.x = col * TTile::kTileSize;
            item.y = row * TTile::kTileSize;
            item.params = &params;
            item.mask = info.mask;
            item.offsetX = info.offsetX;
            item.offsetY = info.offsetY;
            items.push_back(item);
        }
    return items;
}

// Runs the items through the parallel worker runner; the thread procedure
// finds its item with UnpackWorkItem. Workers take items in turn, so tiles
// that cost more than others do not hold up the rest. Progress goes to the
// record's callback between batches, on the calling thread.
template <class TItem>
void RunFilterTileItems(std::vector<TItem>& items, TThreadProc proc, TProgressFunc progress)
{
    RunPulled(items.size(), progress, [&](size_t i, int32_t slot) {
        TWorkRecord work{slot, kParallelBatchSize, 0, &items[i]};
        proc(&work);
    });
}

} // namespace reru
