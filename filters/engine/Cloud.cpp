#include "filters/engine/Cloud.h"

#include <algorithm>
#include <new>

#include "filters/engine/CloudSamplers.h"
#include "foundation/Progress.h"
#include "image/ParallelRunner.h"
#include "image/PulledWork.h"
#include "image/Random.h"

namespace reru {

namespace {

// Grids finer than this would take 16.16 positions past an int; only
// rectangles wider than 65536 pixels reach it, and they get fewer levels.
constexpr int64_t kMaxGridSide = 32768;

constexpr int kBandRows = 16;

struct TCloudLevel {
    const CImage8* grid;
    int step; // 16.16 grid cells per pixel
};

// What every band reads: the levels and how to sum them, and the buffer the
// bands write their own rows of.
struct TCloudRows {
    float* values = nullptr;
    int width = 0;
    bool bicubic = false;
    float persistence = 0.5f;
    int table[256] = {};
    std::vector<TCloudLevel> levels;
};

struct TCloudBand {
    const TCloudRows* rows;
    int y0, y1;
    float lo, hi; // the band's smallest and largest sum
};

uint32_t CloudBandProc(TWorkRecord* work)
{
    auto* band = static_cast<TCloudBand*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    const TCloudRows& r = *band->rows;
    for (int y = band->y0; y < band->y1; ++y) {
        float* row = r.values + size_t(y) * size_t(r.width);
        for (int x = 0; x < r.width; ++x) {
            float sum = 0.0f, weight = 1.0f;
            for (const TCloudLevel& level : r.levels) {
                const int u = int(int64_t(x) * level.step);
                const int v = int(int64_t(y) * level.step);
                uint8_t sample;
                if (r.bicubic)
                    SampleBicubic8(*level.grid, u, v, sample, true);
                else
                    SampleCosine8(*level.grid, u, v, sample, r.table, true);
                sum = sum + float(int(sample) - 128) * weight;
                weight = weight * r.persistence;
            }
            row[x] = sum;
            if (sum > band->hi)
                band->hi = sum;
            if (sum < band->lo)
                band->lo = sum;
        }
    }
    return 0;
}

} // namespace

int CloudGridSize(int size)
{
    if (size < 256)
        return 128;
    if (size >= 512)
        return 512;
    return 256;
}

bool CCloudPattern::Prepare(const NRECT& rect, const TCloudParam& param, TProgressFunc progress)
{
    values_.reset();
    gridSizes_.clear();
    rect_ = rect;
    min_ = 0.0f;
    range_ = 1.0f;
    srand(uint32_t(param.seed));
    const int w = std::max(rect.width, 0), h = std::max(rect.height, 0);
    if (w == 0 || h == 0)
        return true;

    const int64_t size = std::max(w, h);
    int64_t p = 1;
    int n = 1;
    while (p < size) {
        p *= 2;
        ++n;
    }
    std::unique_ptr<float[]> values;
    try {
        values.reset(new float[size_t(w) * size_t(h)]);
    } catch (const std::bad_alloc&) {
        // Also a count whose bytes would not fit in memory's address range.
        return false;
    }
    n = std::min(n, std::max(param.levels, 0));

    int64_t s = p / CloudGridSize(int(std::min<int64_t>(p, 1 << 30)));
    if (s == 0)
        s = 1;
    s *= 2;
    std::vector<std::unique_ptr<CImage8>> grids;
    std::vector<int> steps;
    try {
        grids.reserve(size_t(n));
        steps.reserve(size_t(n));
        for (int i = 0; i < n && s <= kMaxGridSide; ++i) {
            steps.push_back(int(((s << 16) - 65536) / p));
            grids.push_back(std::make_unique<CImage8>());
            CImage8& grid = *grids.back();
            if (!grid.Resize(int(s), int(s)) || grid.Width() != s || grid.Height() != s)
                return false;
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x)
                    grid.SetPixelUnchecked(x, y, uint8_t(rand() % 255));
            gridSizes_.push_back(int(s));
            s *= 2;
            ProgressCount(progress, i, n);
        }
    } catch (const std::bad_alloc&) {
        gridSizes_.clear();
        return false;
    }

    TCloudRows rows;
    rows.values = values.get();
    rows.width = w;
    rows.bicubic = param.bicubic;
    rows.persistence = param.persistence;
    MakeCosineTable(rows.table);
    for (size_t i = 0; i < grids.size(); ++i)
        rows.levels.push_back({grids[i].get(), steps[i]});

    // Bands of rows on the worker runner: every sum is the same whatever
    // thread makes it, and the smallest and largest are exact, so the
    // pattern does not depend on the threads.
    std::vector<TCloudBand> bands;
    for (int y = 0; y < h; y += kBandRows)
        bands.push_back({&rows, y, std::min(y + kBandRows, h), 99999.0f, -99999.0f});
    std::vector<void*> items;
    items.reserve(bands.size());
    for (TCloudBand& band : bands)
        items.push_back(&band);
    RunParallel(CloudBandProc, items, progress);
    float lo = 99999.0f, hi = -99999.0f;
    for (const TCloudBand& band : bands) {
        lo = std::min(lo, band.lo);
        hi = std::max(hi, band.hi);
    }
    float range = hi - lo;
    if (range == 0.0f)
        range = 1.0f;
    min_ = lo;
    range_ = range;
    values_ = std::move(values);
    return true;
}

uint8_t CCloudPattern::Index(int x, int y) const
{
    const float sum = values_[size_t(y) * size_t(rect_.width) + size_t(x)];
    const int k = int((sum - min_) / range_ * 255.5f);
    return uint8_t(std::clamp(k, 0, 255));
}

template <class TTile, class TPixel>
void CCloudPattern::Draw(const CFilterInfo& info, TTile& image, const TPixel* ramp) const
{
    if (!values_)
        return;
    // Only the part of the rectangle on the image can change.
    const int x0 = std::max(rect_.x, 0), y0 = std::max(rect_.y, 0);
    const int x1 = int(std::min<int64_t>(int64_t(rect_.x) + rect_.width, image.Width()));
    const int y1 = int(std::min<int64_t>(int64_t(rect_.y) + rect_.height, image.Height()));
    if (x0 >= x1 || y0 >= y1)
        return;
    // A row of tiles per work item: each pixel is its own, so items share no tile and any order
    // gives the same pixels. The pattern has been told already; while it is laid on, the
    // operation's progress window only hears that it runs.
    constexpr int kTile = TTile::kTileSize;
    const int firstRow = y0 / kTile, rows = (y1 - 1) / kTile - firstRow + 1;
    RunPulled(size_t(rows), &ProgressPulse, [&](size_t i) {
        const int top = std::max(y0, (firstRow + int(i)) * kTile);
        const int bottom = std::min(y1, (firstRow + int(i) + 1) * kTile);
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x) {
                const TPixel colour = ramp[Index(x - rect_.x, y - rect_.y)];
                if (!info.mask) {
                    image.SetPixel(x, y, colour);
                    continue;
                }
                const uint8_t m = info.MaskAt(x, y);
                if (m != 0)
                    image.BlendPixel(x, y, colour, m);
            }
    });
}

void CCloudPattern::Draw32(const CFilterInfo& info, CImageTile32& image, uint32_t foreColour,
                           uint32_t backColour) const
{
    uint32_t ramp[256];
    for (uint32_t k = 0; k < 256; ++k) {
        uint32_t c = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            c |= ((((backColour >> shift) & 0xFF) * (255 - k) + ((foreColour >> shift) & 0xFF) * k) / 255) << shift;
        ramp[k] = c;
    }
    Draw(info, image, ramp);
}

void CCloudPattern::Draw8(const CFilterInfo& info, CImageTile8& image, uint8_t foreValue, uint8_t backValue) const
{
    uint8_t ramp[256];
    for (uint32_t k = 0; k < 256; ++k)
        ramp[k] = uint8_t((backValue * (255 - k) + foreValue * k) / 255);
    Draw(info, image, ramp);
}

bool DrawCloud32(const CFilterInfo& info, CImageTile32& image, uint32_t foreColour, uint32_t backColour,
                 const TCloudParam& param)
{
    CCloudPattern pattern;
    if (!pattern.Prepare(info.rect, param, info.progress))
        return false;
    pattern.Draw32(info, image, foreColour, backColour);
    return true;
}

bool DrawCloud8(const CFilterInfo& info, CImageTile8& image, uint8_t foreValue, uint8_t backValue,
                const TCloudParam& param)
{
    CCloudPattern pattern;
    if (!pattern.Prepare(info.rect, param, info.progress))
        return false;
    pattern.Draw8(info, image, foreValue, backValue);
    return true;
}

} // namespace reru
