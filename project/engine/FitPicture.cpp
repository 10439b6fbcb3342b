#include "project/engine/FitPicture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/MultiThread.h"
#include "image/Geometry.h"
#include "image/ParallelRunner.h"
#include "image/Resample.h"
#include "project/engine/ProjectExportSteps.h"

namespace reru {

namespace {

// The source rows one band may hold at once.
constexpr size_t kMostRowBytes = size_t(64) << 20;

template <class TTile>
struct TFitBand {
    TTile* out;
    const TTile* in;
    int y, height;
};

// The weight of source column (or row) u of a footprint starting at a and spanning `step`, in
// 16.16 units, 0 to 255: its fractions at the two ends. The same sums as SampleAreaTile8, so the
// bytes are those of StretchTile8.
struct TFootprint {
    uint32_t first, last, a, end;
    TFootprint(uint32_t start, uint32_t step)
        : first(start >> 16), last((start + step) >> 16), a(start), end(start + step)
    {
    }
    uint32_t Weight(uint32_t u) const
    {
        uint32_t w = 255;
        if (u == first)
            w = 255 - ((a >> 8) & 255);
        if (u == last)
            w = w - (255 - ((end >> 8) & 255));
        return w;
    }
};

// The area mean of an 8-bit band read row by row instead of pixel by pixel: the source rows under
// each output row are copied out once, with zeros past the picture's edges as GetPixel gives them.
void FitBand8(CImageTile8& out, const CImageTile8& in, int y0, int height)
{
    const double rx = double(in.Width()) / out.Width();
    const double ry = double(in.Height()) / out.Height();
    if (rx <= 0.5 || ry <= 0.5) {
        StretchTile8Rect(out, in, 0, y0, out.Width(), height, 1, nullptr);
        return;
    }
    const uint32_t sx = uint32_t(TruncToInt(rx * 65536));
    const uint32_t sy = uint32_t(TruncToInt(ry * 65536));
    // A footprint ends at most one column or row past the picture, and covers at most
    // ceil(ry) + 1 rows: each source row is kept in slot v % slots while the band needs it.
    const size_t lineBytes = size_t(in.LineBytes()) + 2 * CImageTile8::kTileSize;
    const size_t slots = size_t(std::ceil(ry)) + 2;
    // A reduction so steep that its rows would not be worth holding goes pixel by pixel.
    if (slots * lineBytes > kMostRowBytes) {
        StretchTile8Rect(out, in, 0, y0, out.Width(), height, 1, nullptr);
        return;
    }
    std::vector<std::vector<uint8_t>> rows(slots, std::vector<uint8_t>(lineBytes, 0));
    std::vector<uint32_t> rowIndex(slots, UINT32_MAX);
    std::vector<const uint8_t*> window;
    for (int j = y0; j < y0 + height; ++j) {
        const TFootprint down(sy * uint32_t(j), sy);
        const size_t count = size_t(down.last - down.first) + 1;
        window.assign(count, nullptr);
        for (size_t k = 0; k < count; ++k) {
            const uint32_t v = down.first + uint32_t(k);
            const size_t slot = v % slots;
            std::vector<uint8_t>& line = rows[slot];
            if (rowIndex[slot] != v) {
                if (v < uint32_t(in.Height()) && in.ReadLine(line.data(), 0, int(v), in.Width()) != nullptr)
                    std::fill(line.begin() + in.Width(), line.end(), uint8_t(0));
                else
                    std::fill(line.begin(), line.end(), uint8_t(0));
                rowIndex[slot] = v;
            }
            window[k] = line.data();
        }
        for (int i = 0; i < out.Width(); ++i) {
            const TFootprint across(sx * uint32_t(i), sx);
            uint64_t coverage = 0, sum = 0;
            for (size_t k = 0; k < count; ++k) {
                const uint32_t v = down.first + uint32_t(k);
                const uint32_t wy = down.Weight(v);
                const bool edgeRow = v == down.first || v == down.last;
                const uint8_t* line = window[k];
                for (uint32_t u = across.first; u <= across.last; ++u) {
                    const uint32_t p = line[u];
                    if (edgeRow || u == across.first || u == across.last) {
                        const uint32_t w = across.Weight(u) * wy / 255;
                        coverage += w;
                        sum += p * w / 255;
                    } else {
                        coverage += 255;
                        sum += p;
                    }
                }
            }
            out.SetPixel(i, j, sum == 0 ? 0 : uint8_t(sum * 255 / coverage));
        }
    }
}

template <class TTile>
std::uint32_t FitBandProc(TWorkRecord* work)
{
    const auto* band = static_cast<const TFitBand<TTile>*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    if constexpr (TTile::kIs8)
        FitBand8(*band->out, *band->in, band->y, band->height);
    else
        StretchTile32Rect(*band->out, *band->in, 0, band->y, band->out->Width(), band->height, 1, nullptr);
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
    return true;
}

} // namespace

bool FitPicture(CImageTile8& out, const CImageTile8& in) { return Fit(out, in); }
bool FitPicture(CImageTile32& out, const CImageTile32& in) { return Fit(out, in); }

} // namespace reru
