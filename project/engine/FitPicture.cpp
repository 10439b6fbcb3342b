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
    return 0;
}

template <class TTile>
bool Fit(TTile& out, const TTile& in)
{
    typename TTile::Pixel value{};
    if (IsUniformPicture(in, value)) {
        out.Fill(value);
        return true;
    }
    // Bands of whole tile rows: no two workers ever make or write the same output tile.
    constexpr int kTile = TTile::kTileSize;
    const int tileRows = (out.Height() + kTile - 1) / kTile;
    const int workers = std::clamp(WorkerCount(), 1, int(kParallelBatchSize));
    const int bandRows = std::max(1, (tileRows + workers - 1) / workers) * kTile;
    std::vector<TFitBand<TTile>> bands;
    for (int y = 0; y < out.Height(); y += bandRows)
        bands.push_back({&out, &in, y, std::min(bandRows, out.Height() - y)});
    std::vector<void*> items;
    for (TFitBand<TTile>& band : bands)
        items.push_back(&band);
    RunParallel(&FitBandProc<TTile>, items, nullptr);
    return std::all_of(bands.begin(), bands.end(), [](const TFitBand<TTile>& band) { return band.ok; });
}

} // namespace

bool FitPicture(CImageTile8& out, const CImageTile8& in) { return Fit(out, in); }
bool FitPicture(CImageTile32& out, const CImageTile32& in) { return Fit(out, in); }

} // namespace reru
