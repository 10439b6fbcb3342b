// The disc grow and shrink of MaskGrow.h, at a cost that grows with the
// radius rather than with the disc's area.
//
// Each destination tile is computed on its own, the workers taking the
// tiles of a job as they come free (TDiscJob below). A tile's source window
// (the tile and r pixels around it, 0 outside the image) is read row by row,
// and every row gets a sparse table: level k holds the extreme over 2^k
// consecutive pixels. The disc row dy reaches c = trunc(sqrt(r x r - dy x dy)) pixels to
// either side, so its extreme over 2c + 1 pixels is the extreme of two
// overlapping windows of the largest power of two not above 2c + 1. A
// destination row then takes 2 (2r + 1) byte extremes per pixel, which the
// loops below do a vector register at a time. Workers read only the source
// and write only their own tiles, so threaded and serial runs give the same bytes,
// and both give the bytes of the sliding-disc kernels (the …Plain forms).
// From radius 10 on, 1-bit tiles go by distances instead (MaskGrowDistance.h),
// runs of neighbouring tiles sharing their window.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/MultiThread.h"
#include "image/CircleSampler.h"
#include "image/MaskGrow.h"
#include "image/MaskGrowDistance.h"
#include "image/MaskGrowPasses.h"
#include "image/ParallelRunner.h"
#include "image/VectorBlocks.h"

namespace reru {

namespace {

constexpr int kTile = 128;

template <class TImage>
constexpr uint8_t FullValue()
{
    return std::is_same_v<TImage, CImageTile1> ? 1 : 255;
}

// Level of the sparse table that covers a window of w pixels with two reads.
int LevelFor(int w)
{
    int k = 0;
    while ((2 << k) <= w)
        ++k;
    return k;
}

// The disc of one radius: each row's half width and table level.
struct TDiscPlan {
    int radius = 0;
    int levels = 1;
    std::vector<int> half;  // dy = -r .. r
    std::vector<int> level; // LevelFor(2 half + 1)
};

TDiscPlan MakePlan(int r)
{
    TDiscPlan plan;
    plan.radius = r;
    for (int dy = -r; dy <= r; ++dy) {
        const int64_t q = int64_t(r) * r - int64_t(dy) * dy;
        int64_t c = int64_t(std::sqrt(double(q)));
        while (c * c > q)
            --c;
        while ((c + 1) * (c + 1) <= q)
            ++c;
        plan.half.push_back(int(c));
        plan.level.push_back(LevelFor(int(2 * c + 1)));
    }
    plan.levels = LevelFor(2 * r + 1) + 1;
    return plan;
}

template <bool kMax>
TV_INLINE uint8_t Extreme(uint8_t a, uint8_t b)
{
    return kMax ? (a > b ? a : b) : (a < b ? a : b);
}

// out[i] = extreme(in[i], in[i + offset]) for i below count.
template <bool kMax>
TV_INLINE void CombineShiftedBody(uint8_t* __restrict out, const uint8_t* __restrict in, int offset, int count)
{
    const uint8_t* __restrict far = in + offset;
    for (int i = 0; i < count; ++i)
        out[i] = Extreme<kMax>(in[i], far[i]);
}

TV_CLONES void CombineShiftedMax(uint8_t* __restrict out, const uint8_t* __restrict in, int offset, int count)
{
    CombineShiftedBody<true>(out, in, offset, count);
}
TV_CLONES void CombineShiftedMin(uint8_t* __restrict out, const uint8_t* __restrict in, int offset, int count)
{
    CombineShiftedBody<false>(out, in, offset, count);
}

// acc[i] becomes the extreme of itself and a[j][i], b[j][i] for every pair j.
// A block of 32 bytes stays in a register through all pairs; the tail of a
// row cut by the image's edge goes byte by byte.
using Bytes32 = uint8_t __attribute__((vector_size(32)));

template <bool kMax>
TV_INLINE Bytes32 Extreme(Bytes32 a, Bytes32 b)
{
    return kMax ? (a > b ? a : b) : (a < b ? a : b);
}

TV_INLINE Bytes32 Load32(const uint8_t* p)
{
    Bytes32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <bool kMax>
TV_INLINE void AccumulateBody(uint8_t* __restrict acc, int n, const uint8_t* const* a, const uint8_t* const* b,
                              int pairs)
{
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        Bytes32 v = Load32(acc + i);
        for (int j = 0; j < pairs; ++j)
            v = Extreme<kMax>(v, Extreme<kMax>(Load32(a[j] + i), Load32(b[j] + i)));
        std::memcpy(acc + i, &v, sizeof v);
    }
    for (; i < n; ++i) {
        uint8_t v = acc[i];
        for (int j = 0; j < pairs; ++j)
            v = Extreme<kMax>(v, Extreme<kMax>(a[j][i], b[j][i]));
        acc[i] = v;
    }
}

TV_CLONES void AccumulateMax(uint8_t* __restrict acc, int n, const uint8_t* const* a, const uint8_t* const* b,
                             int pairs)
{
    AccumulateBody<true>(acc, n, a, b, pairs);
}
TV_CLONES void AccumulateMin(uint8_t* __restrict acc, int n, const uint8_t* const* a, const uint8_t* const* b,
                             int pairs)
{
    AccumulateBody<false>(acc, n, a, b, pairs);
}

// Work memory of one thread, kept from item to item.
struct TScratch {
    std::vector<uint8_t> table;
    std::vector<uint8_t> acc;
    std::vector<const uint8_t*> a, b;
};

TScratch& Scratch()
{
    thread_local TScratch scratch;
    return scratch;
}

template <class TImage>
void WriteRow(typename TImage::Image& tile, int ty, const uint8_t* values, int n)
{
    uint8_t* line = tile.GetLine(0, ty);
    if constexpr (std::is_same_v<TImage, CImageTile1>) {
        for (int b = 0; b * 8 < n; ++b) {
            uint8_t v = 0;
            for (int i = 0; i < 8 && b * 8 + i < n; ++i)
                v = uint8_t(v | ((values[b * 8 + i] & 1) << i));
            line[b] = v;
        }
    } else {
        std::memcpy(line, values, size_t(n));
    }
}

// Every pixel of dst's tile (col, row) inside the image becomes the extreme
// of src over the disc around it, 0 read outside the image. The tile is made
// here, on the thread that fills it, so that first touching its memory (page
// faults, slow on some machines) is shared out with the work; false when it
// cannot be had.
template <class TImage, bool kMax>
bool DiscTile(const TImage& src, TImage& dst, int col, int row, const TDiscPlan& plan)
{
    auto* tile = dst.AllocTile(col, row);
    if (!tile)
        return false;
    const int r = plan.radius;
    const int x0 = col * kTile, y0 = row * kTile;
    const int tw = std::min(kTile, src.Width() - x0), th = std::min(kTile, src.Height() - y0);
    const int sw = tw + 2 * r, rows = th + 2 * r, levels = plan.levels;
    const size_t rowBytes = size_t(levels) * size_t(sw);
    TScratch& s = Scratch();
    s.table.resize(size_t(rows) * rowBytes);
    s.acc.resize(size_t(tw));
    s.a.resize(size_t(2 * r + 1));
    s.b.resize(size_t(2 * r + 1));
    for (int k = 0; k < rows; ++k) {
        uint8_t* base = s.table.data() + size_t(k) * rowBytes;
        circle_detail::ReadRow(src, x0 - r, y0 - r + k, sw, base);
        for (int level = 1; level < levels; ++level) {
            const int half = 1 << (level - 1);
            uint8_t* out = base + size_t(level) * size_t(sw);
            const uint8_t* in = out - sw;
            if constexpr (kMax)
                CombineShiftedMax(out, in, half, sw - 2 * half + 1);
            else
                CombineShiftedMin(out, in, half, sw - 2 * half + 1);
        }
    }
    for (int ty = 0; ty < th; ++ty) {
        for (int d = 0; d <= 2 * r; ++d) {
            const int c = plan.half[size_t(d)], level = plan.level[size_t(d)];
            const uint8_t* t = s.table.data() + size_t(ty + d) * rowBytes + size_t(level) * size_t(sw);
            s.a[size_t(d)] = t + (r - c);
            s.b[size_t(d)] = t + (r + c - (1 << level) + 1);
        }
        std::fill(s.acc.begin(), s.acc.end(), kMax ? uint8_t(0) : uint8_t(255));
        if constexpr (kMax)
            AccumulateMax(s.acc.data(), tw, s.a.data(), s.b.data(), 2 * r + 1);
        else
            AccumulateMin(s.acc.data(), tw, s.a.data(), s.b.data(), 2 * r + 1);
        WriteRow<TImage>(*tile, ty, s.acc.data(), tw);
    }
    return true;
}

// From this radius on, 1-bit masks go by distances (MaskGrowDistance.h),
// whose cost per pixel stays the same at every radius; below it the table's
// few vector extremes per pixel cost less.
constexpr int kDistanceRadius = 10;

// The longest run of tiles one distance call takes: its work rows stay
// within a few megabytes.
constexpr int kDistanceRunTiles = 32;

// The tiles of one job and the runs they are cut into. Every worker takes
// the next run nobody has taken until none is left, so a worker that drew
// cheap tiles takes more and the batch ends with its last run, not with the
// dearest share. The worker that takes a run makes its tiles, computes and
// compacts them (its own tiles only, so workers never touch the same entry
// of the tile table): the first touch of new tile memory, page faults that
// are slow on some machines, is shared out with the work. A tile that cannot
// be made sets failed.
template <class TImage>
struct TDiscJob {
    const TImage* source = nullptr;
    TImage* destination = nullptr;
    const TDiscPlan* plan = nullptr;
    bool byDistance = false;
    std::vector<std::pair<int, int>> tiles;
    std::vector<size_t> runs; // run k is tiles[runs[k] .. runs[k + 1])
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
};

// Runs of neighbouring tiles of one tile row share the window of r columns
// around them, so the distance runs are as long as they may be while every
// worker still gets a few; by the table every tile is a run of its own.
template <class TImage>
void CutRuns(TDiscJob<TImage>& job, size_t workers)
{
    job.runs.clear();
    job.next.store(0, std::memory_order_relaxed);
    const size_t n = job.tiles.size();
    size_t longest = 1;
    if (job.byDistance) {
        constexpr size_t kRunsPerWorker = 3;
        longest = std::clamp<size_t>(n / (workers * kRunsPerWorker), 1, kDistanceRunTiles);
    }
    for (size_t k = 0; k < n;) {
        job.runs.push_back(k);
        const auto [col, row] = job.tiles[k];
        size_t end = k + 1;
        while (end < n && end - k < longest && job.tiles[end].second == row &&
               job.tiles[end].first == col + int(end - k))
            ++end;
        k = end;
    }
    job.runs.push_back(n);
}

// The run's tiles by distances.
void DistanceRun(TDiscJob<CImageTile1>& job, size_t first, size_t last, bool grow)
{
    bool made = true;
    for (size_t t = first; t < last; ++t)
        made = job.destination->AllocTile(job.tiles[t].first, job.tiles[t].second) && made;
    const auto [col, row] = job.tiles[first];
    if (made)
        DiscDistanceTiles1(*job.source, *job.destination, row, col, col + int(last - first), job.plan->radius, grow);
    else
        job.failed.store(true, std::memory_order_relaxed);
    for (size_t t = first; t < last; ++t)
        job.destination->CompactTile(job.tiles[t].first, job.tiles[t].second);
}

template <class TImage, bool kMax>
uint32_t RunDiscItem(TWorkRecord* work)
{
    auto& job = *static_cast<TDiscJob<TImage>*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    const size_t runs = job.runs.size() - 1;
    for (size_t k = job.next.fetch_add(1, std::memory_order_relaxed); k < runs;
         k = job.next.fetch_add(1, std::memory_order_relaxed)) {
        const size_t first = job.runs[k], last = job.runs[k + 1];
        if constexpr (std::is_same_v<TImage, CImageTile1>) {
            if (job.byDistance) {
                DistanceRun(job, first, last, kMax);
                continue;
            }
        }
        for (size_t t = first; t < last; ++t) {
            const auto [col, row] = job.tiles[t];
            if (DiscTile<TImage, kMax>(*job.source, *job.destination, col, row, *job.plan))
                job.destination->CompactTile(col, row);
            else
                job.failed.store(true, std::memory_order_relaxed);
        }
    }
    if (job.byDistance) {
        TrimDiscDistanceScratch();
        return 0;
    }
    // The pool's threads live on: the tables of a large radius (up to some
    // 15 MB a thread) are not kept for the next call.
    constexpr size_t kKeptTableBytes = size_t(1) << 22;
    if (Scratch().table.capacity() > kKeptTableBytes)
        std::vector<uint8_t>().swap(Scratch().table);
    return 0;
}

// The one value every tile within reach of (col, row) holds as a tile
// without pixels; false when one of them has pixels or two differ. Tiles off
// the grid are left out.
template <class TImage>
bool UniformAround(const TImage& src, int col, int row, int reach, uint8_t& value)
{
    bool seen = false;
    for (int i = row - reach; i <= row + reach; ++i)
        for (int j = col - reach; j <= col + reach; ++j) {
            if (!src.IsTileInGrid(j, i))
                continue;
            typename TImage::Pixel fill;
            if (src.GetTileOrFill(j, i, fill))
                return false;
            if (seen && uint8_t(fill) != value)
                return false;
            value = uint8_t(fill);
            seen = true;
        }
    return seen;
}

// Every disc around a pixel of the tile stays inside the image.
template <class TImage>
bool DiscsInside(const TImage& src, int col, int row, int r)
{
    const int64_t x0 = int64_t(col) * kTile, y0 = int64_t(row) * kTile;
    const int64_t x1 = std::min<int64_t>(x0 + kTile, src.Width()) - 1;
    const int64_t y1 = std::min<int64_t>(y0 + kTile, src.Height()) - 1;
    return x0 - r >= 0 && y0 - r >= 0 && x1 + r < src.Width() && y1 + r < src.Height();
}

// Reports every tenth image row of the finished tile row as a percentage;
// false when the callback asks to stop.
bool TileRowProgress(TProgressFunc progress, int row, int height)
{
    const int y1 = std::min(height, (row + 1) * kTile);
    for (int y = row * kTile; y < y1; ++y)
        if (y % 10 == 0 && !ProgressPercent(progress, double(y) / double(height) * 100.0))
            return false;
    return true;
}

// Rough cost of one tile on one core in microseconds (measured on 4096 x
// 4096 masks): by the table some 10 + 3 r, by distances some 15 + r / 20.
int64_t TileMicroseconds(int r, bool byDistance)
{
    return byDistance ? 15 + r / 20 : 10 + 3 * int64_t(r);
}

// Tiles a job gathers before it runs them: enough that the batch's wake-up
// and wait cost little beside the work, and few enough that a cancel is seen
// soon: some 60 ms of work on one core, and never fewer than 48 tiles.
size_t TilesPerJob(int r, bool byDistance)
{
    constexpr int64_t kJobMicroseconds = 60000;
    constexpr size_t kFewest = 48;
    return std::max(kFewest, size_t(kJobMicroseconds / TileMicroseconds(r, byDistance)));
}

// Waking the workers and waiting for the last of them costs some 100 to
// 200 us on 8 cores (measured): a job worth less on one core runs on the
// calling thread. Every larger job runs faster threaded, at every radius
// from 1 to 300 on a 4096 x 4096 mask (bench/README.md).
constexpr int64_t kThreadedMicroseconds = 400;

// Runs the job's tiles as one batch, on the workers when it pays.
template <class TImage, bool kMax>
void RunTiles(TDiscJob<TImage>& job)
{
    if (job.tiles.empty())
        return;
    const bool threaded =
        IsMultiThread() && int64_t(job.tiles.size()) * TileMicroseconds(job.plan->radius, job.byDistance) >=
                               kThreadedMicroseconds;
    const size_t workers = threaded ? size_t(WorkerCount()) : 1;
    CutRuns(job, workers);
    const std::vector<void*> list(std::min(workers, job.runs.size() - 1), &job);
    // The rows report progress once the job is done (RoundDisc); the runner's
    // own steps within the job would send the bar back and forth.
    if (list.size() > 1)
        RunParallelThreaded(&RunDiscItem<TImage, kMax>, list, nullptr);
    else
        RunParallelSerial(&RunDiscItem<TImage, kMax>, list, nullptr);
}

template <class TImage, bool kMax>
bool RoundDisc(TImage& image, int r, TProgressFunc progress)
{
    if (r < 0 || r > kMaxMaskRadius)
        return false;
    if (r == 0)
        return true;
    constexpr uint8_t kFull = FullValue<TImage>();
    TImage result;
    if (!result.Resize(image.Width(), image.Height()))
        return false;
    const TDiscPlan plan = MakePlan(r);
    const int reach = MaskReachTiles(r);
    TDiscJob<TImage> job;
    job.source = &image;
    job.destination = &result;
    job.plan = &plan;
    job.byDistance = std::is_same_v<TImage, CImageTile1> && r >= kDistanceRadius;
    const size_t tilesPerJob = TilesPerJob(r, job.byDistance);
    int reported = 0; // tile rows whose progress went out
    for (int i = 0; i < image.TileCountY(); ++i) {
        for (int j = 0; j < image.TileCountX(); ++j) {
            typename TImage::Pixel own;
            const bool ownImage = image.GetTileOrFill(j, i, own) != nullptr;
            uint8_t v = 0;
            if (kMax) {
                // Nothing grows past a full value; one value all around grows
                // into itself, 0 from beyond the edge never raising it.
                if (!ownImage && own == kFull) {
                    result.FillTile(j, i, kFull);
                    continue;
                }
                if (UniformAround(image, j, i, reach, v)) {
                    result.FillTile(j, i, v);
                    continue;
                }
            } else {
                // The disc holds its centre, so 0 stays 0; one value all
                // around stays where no disc reaches past the edge.
                if (!ownImage && own == 0)
                    continue;
                if (UniformAround(image, j, i, reach, v) && DiscsInside(image, j, i, r)) {
                    result.FillTile(j, i, v);
                    continue;
                }
            }
            job.tiles.emplace_back(j, i);
        }
        if (job.tiles.size() < tilesPerJob && i + 1 < image.TileCountY())
            continue;
        RunTiles<TImage, kMax>(job);
        if (job.failed.load(std::memory_order_relaxed))
            return false;
        job.tiles.clear();
        for (; reported <= i; ++reported)
            if (!TileRowProgress(progress, reported, image.Height()))
                return false;
    }
    image.Swap(result);
    return true;
}

} // namespace

bool ExtendMaskRound8(CImageTile8& image, int r, TProgressFunc progress)
{
    return RoundDisc<CImageTile8, true>(image, r, progress);
}
bool ShrinkMaskRound8(CImageTile8& image, int r, TProgressFunc progress)
{
    return RoundDisc<CImageTile8, false>(image, r, progress);
}
bool ExtendMaskRound1(CImageTile1& image, int r, TProgressFunc progress)
{
    return RoundDisc<CImageTile1, true>(image, r, progress);
}
bool ShrinkMaskRound1(CImageTile1& image, int r, TProgressFunc progress)
{
    return RoundDisc<CImageTile1, false>(image, r, progress);
}

} // namespace reru
