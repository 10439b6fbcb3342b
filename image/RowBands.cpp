/*
 * Turns a callable into work for RunParallel by wrapping it in small records that are passed as
 * untyped pointers and unpacked again by a matching proc. The records and the callable are only
 * borrowed, so they must outlive the run; both functions keep them in local vectors until
 * RunParallel returns.
 */
#include "image/RowBands.h"

#include <algorithm>
#include <vector>

#include "image/ParallelRunner.h"

namespace reru {

namespace {

struct TBand {
    const std::function<void(int, int)>* work;
    int y0, y1;
};

uint32_t BandProc(TWorkRecord* record)
{
    int32_t slot = 0, batch = 0, id = 0;
    const auto* band = static_cast<const TBand*>(UnpackWorkItem(record, &slot, &batch, &id));
    if (band)
        (*band->work)(band->y0, band->y1);
    return 0;
}

struct TItem {
    const std::function<void(int, int)>* work;
    int index;
};

uint32_t ItemProc(TWorkRecord* record)
{
    int32_t slot = 0, batch = 0, id = 0;
    const auto* item = static_cast<const TItem*>(UnpackWorkItem(record, &slot, &batch, &id));
    if (item)
        (*item->work)(item->index, slot);
    return 0;
}

} // namespace

void RunEachOnWorkers(int count, const std::function<void(int index, int slot)>& work)
{
    std::vector<TItem> list;
    for (int i = 0; i < count; ++i)
        list.push_back({&work, i});
    // Pointers are taken only once the list is complete, because a growing vector moves its
    // elements.
    std::vector<void*> items;
    for (TItem& item : list)
        items.push_back(&item);
    if (!items.empty())
        RunParallel(ItemProc, items, nullptr);
}

void RunRowBands(int height, const std::function<void(int y0, int y1)>& work)
{
    if (height <= 0)
        return;
    const int count = std::min(height, int(kParallelBatchSize));
    // Rounded up, so fewer bands than count may result: height 25 with 12 gives 3 rows each, 9
    // bands, the last being 24 .. 25.
    const int rows = (height + count - 1) / count;
    std::vector<TBand> bands;
    for (int y = 0; y < height; y += rows)
        bands.push_back({&work, y, std::min(height, y + rows)});
    std::vector<void*> items;
    for (TBand& b : bands)
        items.push_back(&b);
    RunParallel(BandProc, items, nullptr);
}

} // namespace reru
