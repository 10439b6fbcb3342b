#pragma once

// Threaded drawing of a gradient into a 32-bit tiled image, one work item per
// 128 x 128 tile on the parallel runner.

#include <cstdint>

#include "foundation/Progress.h"
#include "image/GradMap.h"
#include "image/ImageTile.h"
#include "image/ParallelRunner.h"
#include "image/Rect.h"

namespace reru {

template <class TTarget, class TMask>
class CDrawGradMapThread {
public:
    // One tile's work; everything but the tile is shared read-only.
    struct Param {
        int32_t originX = 0; // tile column x 128
        int32_t originY = 0; // tile row x 128
        CImage32* tile = nullptr;
        const TMask* mask = nullptr;
        int32_t maskOffsetX = 0;
        int32_t maskOffsetY = 0;
        CGradMap<TBpp32>* ramp = nullptr;
        const TGradDrawInfo* info = nullptr;
        const TGradGeometry* geometry = nullptr;
    };

    // Covers every tile of the image under the rectangle grown to the tile
    // grid, whole tiles, tiles outside the grid skipped. Pixels where the mask
    // (read at the position plus the offsets) is 0 are left; all others are
    // painted at full opacity. All tiles and the ramp's table are made on the
    // calling thread before the workers start. False, with nothing drawn,
    // when the start and end points coincide or the ramp has no table.
    // Cancelling through the progress function still returns true.
    static bool Draw(TTarget& target, const TMask* mask, const NRECT& rect, int maskOffsetX, int maskOffsetY,
                     const TGradDrawInfo& info, CGradMap<TBpp32>& ramp, TProgressFunc progress);
    static uint32_t ThreadProc(TWorkRecord* work);
};

extern template class CDrawGradMapThread<CImageTile32, CImageTile8>;

} // namespace reru
