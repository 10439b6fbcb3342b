#pragma once

// Large circular dabs filled in bands of whole rows on the parallel runner.
// Every band is painted with the same row fill as the single-threaded dab, so
// the pixels equal those of the serial fill. The tiles a band can touch get
// their pixels before the workers start; workers never create tiles and take
// no locks.

#include <cstdint>
#include <utility>
#include <vector>

#include "image/CircleDab.h"
#include "image/ParallelRunner.h"

namespace reru {

// Gives every tile under the pixel rectangle its pixels; positions outside the
// tile grid are ignored. A tile whose pixels cannot be allocated stays without.
template <class TTile>
void AllocTilesInRect(TTile& target, int x, int y, int width, int height)
{
    NRECT r(x, y, width, height);
    r.ExpandToGridXY(128, 128);
    r.Divide(128);
    for (int row = r.y; row < r.y + r.height; ++row)
        for (int col = r.x; col < r.x + r.width; ++col)
            target.AllocTile(col, row);
}

// The bands of a clipped bounds height on n threads: band height
// ceil(height / n), band i starting at offset i x that height, the last ones
// cut at the bounds (and empty past them). Offsets are relative to the top.
std::vector<std::pair<int, int>> CircleDabBands(int height, int threads);

template <class TBpp, bool Mix>
class CFillCircleThread {
public:
    using Tile = typename TCircleDabFormat<TBpp>::Tile;
    using Info = typename TCircleDabFormat<TBpp>::Info;
    static constexpr int kMaxThreads = 8;

    // One band of rows.
    struct Param {
        Tile* target;
        const CImageTile8* mask;
        CFillLineInfo<TBpp>* state;
        int32_t maskOffsetX;
        int32_t maskOffsetY;
        int32_t firstRow;
        int32_t endRow;
    };

    // Arguments and result as the single-threaded dab; the bands go on as many
    // threads as the machine has processors, at most 8.
    static bool Fill(Tile& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx, double cy,
                     double radius, const Info* info);
    // The same on a chosen thread count (1 .. 8).
    static bool FillBands(int threads, Tile& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                          double cx, double cy, double radius, const Info* info);
    static uint32_t ThreadProc(TWorkRecord* work);
};

using CFillCircle64Thread = CFillCircleThread<TBpp64, false>;
using CFillCircleMix64Thread = CFillCircleThread<TBpp64, true>;
using CFillCircle32Thread = CFillCircleThread<TBpp32, false>;
using CFillCircle16Thread = CFillCircleThread<TBpp16, false>;
using CFillCircle8Thread = CFillCircleThread<TBpp8, false>;
using CFillCircle1Thread = CFillCircleThread<TBpp1, false>;

extern template class CFillCircleThread<TBpp64, false>;
extern template class CFillCircleThread<TBpp64, true>;
extern template class CFillCircleThread<TBpp32, false>;
extern template class CFillCircleThread<TBpp16, false>;
extern template class CFillCircleThread<TBpp8, false>;
extern template class CFillCircleThread<TBpp1, false>;

// Dab entry points of the brush engine: radius 100 or more goes to the
// threaded fill, smaller dabs to the single-threaded one; both paint the same
// pixels.
constexpr double kThreadedDabRadius = 100.0;

bool FillCircleTile64(CImageTile64& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                      double cy, double radius, const TCircleInfo64* info);
bool FillCircleTileMix64(CImageTile64& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                         double cy, double radius, const TCircleInfo64* info);
bool FillCircleTile16(CImageTile16& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                      double cy, double radius, const TCircleInfo16* info);
bool FillCircleTile8(CImageTile8& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                     double cy, double radius, const TCircleInfo8* info);
bool FillCircleTile1(CImageTile1& target, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                     double cy, double radius, const TCircleInfo1* info);

} // namespace reru
