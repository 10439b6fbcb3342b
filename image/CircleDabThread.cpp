/*
 * Splits a circular dab into bands of whole rows and paints them in parallel, or hands a small dab
 * to the serial fill. The per-format entry points choose the path by radius; the threaded path
 * clips the dab, cuts the bands, allocates the tiles and only then starts the workers. Each worker
 * runs the shared row loop with its own fill state, so workers share just the target, the mask,
 * the dab record and the clipped bounds. That order matters, because a worker cannot supply a
 * missing tile.
 */
#include "image/CircleDabThread.h"

#include <algorithm>
#include <memory>

#include "foundation/MultiThread.h"

namespace reru {

std::vector<std::pair<int, int>> CircleDabBands(int height, int threads)
{
    std::vector<std::pair<int, int>> bands;
    if (threads < 1 || height < 0)
        return bands;
    // Rounds up so that the bands cover every row: 100 rows on 8 threads give height 13, seven
    // full bands and a last one of 91 to 100. With 9 rows on 8 threads the height is 2, the fifth
    // band is 8 to 9, and the sixth starts at 10 with end 9, so a row loop over it runs zero
    // times.
    const int b = (height + threads - 1) / threads;
    for (int i = 0; i < threads; ++i) {
        const int first = i * b;
        bands.emplace_back(first, std::min(first + b, height));
    }
    return bands;
}

template <class TBpp, bool Mix>
bool CFillCircleThread<TBpp, Mix>::Fill(Tile& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                                        double cx, double cy, double radius, const Info* info)
{
    const int threads = std::clamp(ProcessorCount(), 1, kMaxThreads);
    return FillBands(threads, target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

template <class TBpp, bool Mix>
bool CFillCircleThread<TBpp, Mix>::FillBands(int threads, Tile& target, const CImageTile8* mask, int maskOffsetX,
                                             int maskOffsetY, double cx, double cy, double radius, const Info* info)
{
    NRECT bounds, size;
    if (!info || !CircleDabBounds(cx, cy, radius, target, bounds, size))
        return false;
    // At least one thread guarantees that the band list is not empty, which front() below needs.
    const int n = std::clamp(threads, 1, kMaxThreads);
    const auto bands = CircleDabBands(bounds.height, n);
    // The first band is never cut, so its length is the full band height. Times n it reaches at
    // least the last row: 9 rows in 8 bands give 16.
    const int b = bands.front().second - bands.front().first;

    // Workers only find tiles; they never create them.
    AllocTilesInRect(target, bounds.x, bounds.y, bounds.width, b * n);

    std::unique_ptr<CFillLineInfo<TBpp>[]> states(new CFillLineInfo<TBpp>[kMaxThreads]);
    std::vector<Param> params;
    params.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Each state keeps pointers to the record and to the local bounds, so both must stay alive
        // until the workers finish.
        states[size_t(i)].Init(info, &bounds, cx, cy, radius);
        states[size_t(i)].SetAllocateTiles(false);
        // Band offsets count from the top of the dab; adding bounds.y turns them into target rows.
        params.push_back(Param{&target, mask, &states[size_t(i)], maskOffsetX, maskOffsetY,
                               bounds.y + bands[size_t(i)].first, bounds.y + bands[size_t(i)].second});
    }
    std::vector<void*> items;
    items.reserve(params.size());
    // The addresses are taken once params is complete, since a later reallocation would leave them
    // dangling.
    for (Param& p : params)
        items.push_back(&p);
    RunParallel(&ThreadProc, items, nullptr);
    return true;
}

template <class TBpp, bool Mix>
uint32_t CFillCircleThread<TBpp, Mix>::ThreadProc(TWorkRecord* work)
{
    int32_t slot, batchSize, threadId;
    const Param* p = static_cast<const Param*>(UnpackWorkItem(work, &slot, &batchSize, &threadId));
    FillCircleRows<Mix>(*p->state, *p->target, p->mask, p->maskOffsetX, p->maskOffsetY, p->firstRow, p->endRow);
    return 0;
}

// The member bodies are visible only here, so a new format needs a line here as well as its extern
// declaration in the header.
template class CFillCircleThread<TBpp64, false>;
template class CFillCircleThread<TBpp64, true>;
template class CFillCircleThread<TBpp32, false>;
template class CFillCircleThread<TBpp16, false>;
template class CFillCircleThread<TBpp8, false>;
template class CFillCircleThread<TBpp1, false>;

namespace {

template <class TThread, auto Serial>
bool FillThreadedOrSerial(typename TThread::Tile& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                          double cx, double cy, double radius, const typename TThread::Info* info)
{
    // Exactly 100 already takes the threaded path. A NaN radius fails the comparison and goes to
    // the serial fill.
    if (radius >= kThreadedDabRadius)
        return TThread::Fill(target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
    return Serial(target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

} // namespace

bool FillCircleTile64(CImageTile64& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                      double cy, double radius, const TCircleInfo64* info)
{
    return FillThreadedOrSerial<CFillCircle64Thread, FillCircleTileSerial64>(
        target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

bool FillCircleTileMix64(CImageTile64& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                         double cy, double radius, const TCircleInfo64* info)
{
    return FillThreadedOrSerial<CFillCircleMix64Thread, FillCircleTileSerialMix64>(
        target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

bool FillCircleTile16(CImageTile16& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                      double cy, double radius, const TCircleInfo16* info)
{
    return FillThreadedOrSerial<CFillCircle16Thread, FillCircleTileSerial16>(
        target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

bool FillCircleTile8(CImageTile8& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                     double cy, double radius, const TCircleInfo8* info)
{
    return FillThreadedOrSerial<CFillCircle8Thread, FillCircleTileSerial8>(
        target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

bool FillCircleTile1(CImageTile1& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                     double cy, double radius, const TCircleInfo1* info)
{
    return FillThreadedOrSerial<CFillCircle1Thread, FillCircleTileSerial1>(
        target, mask, maskOffsetX, maskOffsetY, cx, cy, radius, info);
}

} // namespace reru
