/*
 * Fills one destination tile of a smooth scaling with area means of the source. The thread
 * procedures unpack their work item and pass it to the matching RunStretchJob, which picks the
 * sampler for the pixel format.
 */
#include "document/StretchJob.h"

#include <algorithm>

#include "image/Resample.h"

namespace reru {

namespace {

template <class TTile, class TSample>
void RunJob(const TStretchThread<TTile>& job, TSample sample)
{
    // A tile at x = 128 and a rectangle covering 100 to 159 share columns 128 to 159, written to
    // tile columns 0 to 31. Without overlap the loops do not run.
    const int x0 = std::max(job.x, job.rect.x);
    const int y0 = std::max(job.y, job.rect.y);
    const int x1 = std::min(job.x + TTile::kTileSize, job.rect.x + job.rect.width);
    const int y1 = std::min(job.y + TTile::kTileSize, job.rect.y + job.rect.height);
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i)
            job.tile->SetPixel(i - job.x, j - job.y, sample(*job.source, job.stepX, job.stepY, i, j));
}

} // namespace

void RunStretchJob(const CStretch32Thread& job) { RunJob(job, &SampleAreaTile32); }

void RunStretchJob(const CStretch8Thread& job) { RunJob(job, &SampleAreaTile8); }

uint32_t Stretch32TileProc(TWorkRecord* work)
{
    // The cast is unchecked: items queued for this procedure must point to CStretch32Thread.
    RunStretchJob(*static_cast<const CStretch32Thread*>(UnpackWorkItem(work, nullptr, nullptr, nullptr)));
    return 0;
}

uint32_t Stretch8TileProc(TWorkRecord* work)
{
    RunStretchJob(*static_cast<const CStretch8Thread*>(UnpackWorkItem(work, nullptr, nullptr, nullptr)));
    return 0;
}

} // namespace reru
