/*
 * Resamples a tiled picture to the size of the output by cutting the output into horizontal bands,
 * one work item each, and stretching them in parallel. The 8-bit and 32-bit entry points share one
 * template; the bands only read the source, write separate tiles and keep their own result, which
 * is gathered once the parallel run returns.
 */
#include "project/engine/FitPicture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/MultiThread.h"
#include "image/ParallelRunner.h"
#include "image/Resample.h"
#include "project/engine/ProjectExportSteps.h"

namespace reru {

namespace {

template <class TTile>
struct TFitBand {
    TTile* out;
    const TTile* in;
    int y, height;
    std::atomic<int>* rowsDone;
    bool ok = true;
};

template <class TTile>
std::uint32_t FitBandProc(TWorkRecord* work)
{
    auto* band = static_cast<TFitBand<TTile>*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    if constexpr (TTile::kIs8)
        band->ok = StretchTile8Rect(*band->out, *band->in, 0, band->y, band->out->Width(), band->height, 1, nullptr);
    else
        band->ok = StretchTile32Rect(*band->out, *band->in, 0, band->y, band->out->Width(), band->height, 1, nullptr);
    // Relaxed order is enough: the counter only reports progress and hands over no pixels. A band
    // that failed is counted too, so the total says nothing about success.
    if (band->rowsDone != nullptr)
        band->rowsDone->fetch_add(band->height, std::memory_order_relaxed);
    return 0;
}

template <class TTile>
bool Fit(TTile& out, const TTile& in, std::atomic<int>* rowsDone)
{
    typename TTile::Pixel value{};
    if (IsUniformPicture(in, value)) {
        out.Fill(value);
        if (rowsDone != nullptr)
            rowsDone->fetch_add(out.Height(), std::memory_order_relaxed);
        return true;
    }
    // Bands of whole tile rows: no two workers ever make or write the same output tile.
    constexpr int kTile = TTile::kTileSize;
    const int tileRows = (out.Height() + kTile - 1) / kTile;
    const int workers = std::clamp(WorkerCount(), 1, int(kParallelBatchSize));
    // Rounded up, so the bands never outnumber the workers: 10 tile rows among 4 workers give
    // bands of 3, 3, 3 and 1.
    const int bandRows = std::max(1, (tileRows + workers - 1) / workers) * kTile;
    std::vector<TFitBand<TTile>> bands;
    for (int y = 0; y < out.Height(); y += bandRows)
        bands.push_back({&out, &in, y, std::min(bandRows, out.Height() - y), rowsDone});
    // Pointers are taken only now that the vector is complete, since growing it would move the
    // bands.
    std::vector<void*> items;
    for (TFitBand<TTile>& band : bands)
        items.push_back(&band);
    RunParallel(&FitBandProc<TTile>, items, nullptr);
    return std::all_of(bands.begin(), bands.end(), [](const TFitBand<TTile>& band) { return band.ok; });
}

} // namespace

bool FitPicture(CImageTile8& out, const CImageTile8& in, std::atomic<int>* rowsDone)
{
    return Fit(out, in, rowsDone);
}
bool FitPicture(CImageTile32& out, const CImageTile32& in, std::atomic<int>* rowsDone)
{
    return Fit(out, in, rowsDone);
}

} // namespace reru
