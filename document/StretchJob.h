#pragma once

// One destination tile of a smooth layer scaling, computed on a worker
// thread: every pixel of the tile inside the destination rectangle takes the
// area mean of its footprint in the source. The tile image exists before the
// job runs and no two jobs share one, so jobs need no locks; the source is
// only read. The pixels equal those of the one-loop scaling, which uses the
// same area mean.

#include <cstdint>

#include "image/ImageTile.h"
#include "image/ParallelRunner.h"
#include "image/Rect.h"

namespace reru {

template <class TTile>
struct TStretchThread {
    // 128 x 128 destination tile image.
    typename TTile::Image* tile = nullptr;
    // The tile's top-left pixel in the destination plane.
    int32_t x = 0;
    int32_t y = 0;
    const TTile* source = nullptr;
    // The clipped destination rectangle of the whole scaling.
    NRECT rect;
    // Source pixels per destination pixel, 16.16 fixed point.
    uint32_t stepX = 0;
    uint32_t stepY = 0;
};

using CStretch32Thread = TStretchThread<CImageTile32>;
using CStretch8Thread = TStretchThread<CImageTile8>;

// Thread procedures of the runner; each computes one job.
uint32_t Stretch32TileProc(TWorkRecord* work);
uint32_t Stretch8TileProc(TWorkRecord* work);
void RunStretchJob(const CStretch32Thread& job);
void RunStretchJob(const CStretch8Thread& job);

} // namespace reru
