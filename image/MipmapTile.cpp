#include "image/MipmapTile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "foundation/MultiThread.h"
#include "foundation/Progress.h"
#include "foundation/WorkDeadline.h"
#include "image/BlendModes.h"
#include "image/Clipping.h"
#include "image/Rect.h"
#include "image/TileRowKernels.h"
#include "image/WorkerPool.h"
#include "image/FloorDiv.h"
#include "image/PictureChanges.h"

namespace reru {

namespace {

constexpr int kTile = 128;
constexpr int kHalf = 64;

// --- 2 x 2 reductions over a row stride given in pixels ------------------

// The 64-bit levels take the plain mean of each channel, alpha included.
uint64_t Mean2x2_64(const uint64_t* p, int stride)
{
    const uint64_t q[4] = {p[0], p[1], p[stride], p[stride + 1]};
    uint64_t out = 0;
    for (int c = 0; c < 4; ++c) {
        uint64_t sum = 0;
        for (uint64_t v : q)
            sum += Channel64(v, c);
        out |= (sum / 4) << (16 * c);
    }
    return out;
}

uint8_t Reduce2x2(const uint8_t* p, int stride) { return Average2x2_8(p, stride); }
uint16_t Reduce2x2(const uint16_t* p, int stride) { return Average2x2_16(p, stride); }
uint32_t Reduce2x2(const uint32_t* p, int stride) { return Average2x2_32(p, stride); }
uint64_t Reduce2x2(const uint64_t* p, int stride) { return Mean2x2_64(p, stride); }

// Coverage 0, 64, 128, 192 or 255 of the pairs of bits of two one-bit bytes:
// out[i] for bits 2i and 2i + 1.
void Coverage4(uint8_t b0, uint8_t b1, uint8_t* out)
{
    for (int i = 0; i < 4; ++i) {
        const int n = ((b0 >> (2 * i)) & 1) + ((b0 >> (2 * i + 1)) & 1) + ((b1 >> (2 * i)) & 1) +
                      ((b1 >> (2 * i + 1)) & 1);
        out[i] = n == 4 ? 255 : uint8_t(n * 64);
    }
}

// A uniform one-bit tile or fill becomes full or no coverage.
template <class TSrcTile>
auto LevelValue(typename TSrcTile::Pixel v)
{
    if constexpr (std::is_same_v<TSrcTile, CImageTile1>)
        return uint8_t((v & 1) ? 255 : 0);
    else
        return v;
}

// The level pixel of the 2 x 2 block at (x, y) of a 128 x 128 source tile;
// x and y are even.
template <class TSrcImage>
auto ReduceAt(const TSrcImage& tile, int x, int y)
{
    if constexpr (std::is_same_v<TSrcImage, CImage1>)
        return tile.Coverage2x2Unchecked(x, y);
    else
        return Reduce2x2(tile.PixelAtUnchecked(x, y), kTile);
}

// Reduces a whole 128 x 128 source tile into the 64 x 64 block at `out`,
// whose rows lie kTile pixels apart.
template <class TSrcImage, class P>
void ReduceWholeTile(P* out, const TSrcImage& tile)
{
    if constexpr (std::is_same_v<TSrcImage, CImage1>) {
        // Eight source pixels, one byte of each of two rows, give four level pixels.
        const uint8_t* src = tile.Pixels();
        const int stride = tile.Stride();
        for (int y = 0; y < kHalf; ++y) {
            const uint8_t* r0 = src + (2 * y) * stride;
            const uint8_t* r1 = r0 + stride;
            P* o = out + y * kTile;
            for (int b = 0; b < kTile / 8; ++b)
                Coverage4(r0[b], r1[b], o + 4 * b);
        }
    } else {
        const P* src = tile.Pixels();
        for (int y = 0; y < kHalf; ++y) {
            const P* r = src + (2 * y) * kTile;
            P* o = out + y * kTile;
            for (int x = 0; x < kHalf; ++x)
                o[x] = Reduce2x2(r + 2 * x, kTile);
        }
    }
}

template <class P>
void FillBlock(P* out, P value)
{
    for (int y = 0; y < kHalf; ++y)
        std::fill_n(out + y * kTile, kHalf, value);
}

// Writes the reductions of every block of one source tile into the level, as
// SetPixel would: results outside the level are dropped, and a level tile is
// created only for a value its fill does not already show. Zero results are
// written only when `withZeros` is set.
template <class TDst, class TSrcImage>
void ReduceTileInto(TDst& dst, int c, int r, const TSrcImage& tile, bool withZeros)
{
    using P = typename TDst::Pixel;
    const int dc = c / 2, dr = r / 2;
    if (!dst.IsTileInGrid(dc, dr))
        return;
    const int ox = (c & 1) * kHalf, oy = (r & 1) * kHalf;
    const int maxX = std::min(kHalf, dst.Width() - c * kHalf);
    const int maxY = std::min(kHalf, dst.Height() - r * kHalf);
    P fill{};
    auto* out = dst.GetTileOrFill(dc, dr, fill);
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x) {
            const P v = ReduceAt(tile, 2 * x, 2 * y);
            if (v == 0 && !withZeros)
                continue;
            if (!out) {
                if (v == fill)
                    continue;
                out = dst.AllocTile(dc, dr);
                if (!out)
                    return;
            }
            out->SetPixelUnchecked(ox + x, oy + y, v);
        }
}

// The pixel format a tiled image is built on.
template <class TTile>
struct TTileFormat;
template <class TImage, int TileSize, class TBpp, class TBpp2>
struct TTileFormat<CImageTile<TImage, TileSize, TBpp, TBpp2>> {
    using Type = TBpp;
};

// FillRect of one source tile's quadrant of the level, through the given row buffer: the
// quadrant lies in one level tile, so workers filling quadrants of different level tiles, each
// with its own row, never meet.
template <class TDst>
void FillQuadrant(TDst& dst, typename TDst::Pixel* line, int x, int y, typename TDst::Pixel value)
{
    NRECT r(x, y, kHalf, kHalf);
    if (!ClipRect(dst.Width(), dst.Height(), r))
        return;
    typename TDst::FillRecord f;
    using Format = typename TTileFormat<TDst>::Type;
    if constexpr (std::is_same_v<Format, TBpp32> || std::is_same_v<Format, TBpp64>)
        f.color = value;
    else
        f.value = value;
    for (int row = r.y; row < r.y + r.height; ++row) {
        typename TDst::Pixel* at = dst.ReadLine(line, r.x, row, r.width);
        if (!at)
            continue;
        TTileRowKernels<typename TTileFormat<TDst>::Type>::FillLine(f, at, r.x, r.width);
        dst.WriteLineFrom(line, r.x, row, r.width);
    }
}

// The reduction of source tile (c, r) into its quadrant of the level.
template <class TDst, class TSrc>
void ReduceSourceTile(TDst& dst, const TSrc& src, int c, int r, typename TDst::Pixel* line)
{
    typename TSrc::Pixel fill{};
    const auto* img = src.GetTileOrFill(c, r, fill);
    typename TSrc::Pixel u{};
    if (img) {
        if (!img->IsUniform(u)) {
            ReduceTileInto(dst, c, r, *img, false);
            return;
        }
    } else {
        if (fill == 0)
            return;
        u = fill;
    }
    FillQuadrant(dst, line, c * kHalf, r * kHalf, LevelValue<TSrc>(u));
}

// Level tile rows shared out among the pool's workers: each takes the next row nobody has taken
// and reduces the two source tile rows above it with its own row buffer. Every level tile is
// written by one worker from the same source tiles in the same order as the serial loop, so the
// level holds the same bytes.
template <class TDst, class TSrc>
struct TReduceJob {
    TDst* dst = nullptr;
    const TSrc* src = nullptr;
    int levelRows = 0;
    std::atomic<int> next{0};
    const CWorkDeadline* deadline = nullptr;
};

template <class TDst, class TSrc>
uint32_t ReduceRowsWorker(TWorkRecord* work)
{
    auto& job = *static_cast<TReduceJob<TDst, TSrc>*>(work->item);
    typename TDst::Pixel* line = job.dst->LineBuffer(work->slot);
    const int srcRows = job.src->TileCountY();
    for (int k = job.next++; k < job.levelRows; k = job.next++) {
        for (int r = 2 * k; r < std::min(2 * k + 2, srcRows); ++r)
            for (int c = 0; c < job.src->TileCountX(); ++c)
                ReduceSourceTile(*job.dst, *job.src, c, r, line);
        if (job.deadline->Passed())
            break;
    }
    return 0;
}

// Runs a job of level rows on the pool in rounds that end when their time is up: a level of a
// large layer takes a good part of a second on a slow machine, and an operation's progress
// window hears that it runs between the rounds. False, with nothing done, when the pool cannot
// take the job (it runs inside a batch of its own).
template <class TJob>
bool RunRowsPooled(TThreadProc proc, TJob& job, int rows)
{
    std::array<TWorkRecord, kParallelBatchSize> records;
    for (int k = 0; k < kParallelBatchSize; ++k)
        records[size_t(k)] = TWorkRecord{k, kParallelBatchSize, k, &job};
    do {
        const CWorkDeadline deadline;
        job.deadline = &deadline;
        if (!RunOnWorkerPool(proc, records.data(), kParallelBatchSize))
            return false;
        ProgressTick();
    } while (job.next.load() < rows);
    return true;
}

// Levels this many level tile rows high or more are shared out among the pool's workers.
constexpr int kPooledLevelRows = 4;

// Clears the level, then reduces the source into it tile by tile.
template <class TDst, class TSrc>
void ReduceLevel(TDst* dst, const TSrc* src)
{
    if (!dst || !src)
        return;
    dst->Clear();
    const int levelRows = (src->TileCountY() + 1) / 2;
    if (IsMultiThread() && levelRows >= kPooledLevelRows) {
        TReduceJob<TDst, TSrc> job;
        job.dst = dst;
        job.src = src;
        job.levelRows = levelRows;
        // The pool is taken when this runs inside a batch of its own: then it runs here.
        if (RunRowsPooled(&ReduceRowsWorker<TDst, TSrc>, job, levelRows))
            return;
    }
    typename TDst::Pixel* line = dst->GetLine();
    for (int r = 0; r < src->TileCountY(); ++r)
        for (int c = 0; c < src->TileCountX(); ++c)
            ReduceSourceTile(*dst, *src, c, r, line);
}

// Builds every level tile from the four source tiles under it. The pattern
// form looks only at tile pixels and takes tiles without them as empty.
template <class TDst, class TSrc>
void RebuildWholeTiles(TDst& dst, const TSrc& src, bool pattern)
{
    using P = typename TDst::Pixel;
    for (int t = 0; t < dst.TileCountY(); ++t)
        for (int j = 0; j < dst.TileCountX(); ++j) {
            const typename TSrc::Image* img[4];
            typename TSrc::Pixel fill[4];
            bool any = false;
            for (int q = 0; q < 4; ++q) {
                img[q] = src.GetTileOrFill(2 * j + (q & 1), 2 * t + (q >> 1), fill[q]);
                if (img[q] || (!pattern && fill[q] != 0))
                    any = true;
            }
            if (!any) {
                dst.DeleteTile(j, t);
                continue;
            }
            auto* out = dst.AllocTile(j, t);
            if (!out)
                continue;
            for (int q = 0; q < 4; ++q) {
                P* block = out->PixelAtUnchecked((q & 1) * kHalf, (q >> 1) * kHalf);
                if (img[q])
                    ReduceWholeTile(block, *img[q]);
                else
                    FillBlock<P>(block, pattern ? P(0) : P(LevelValue<TSrc>(fill[q])));
            }
        }
}

// Source tile (c, t) reduced into its quadrant of the level as a part of a
// rectangle: zeros written too, a uniform tile as a fill of its value.
template <class TTile>
void ReduceRectTile(TTile& dst, const TTile& src, int c, int t, typename TTile::Pixel* line)
{
    typename TTile::Pixel fill{};
    const auto* img = src.GetTileOrFill(c, t, fill);
    typename TTile::Pixel u = fill;
    if (img && !img->IsUniform(u)) {
        ReduceTileInto(dst, c, t, *img, true);
        return;
    }
    FillQuadrant(dst, line, c * kHalf, t * kHalf, u);
}

// The level tile rows of a rectangle (in source tiles) shared out among the
// pool's workers as the whole-level reduction shares them: a level tile row
// belongs to one worker, which also owns the row segments its fills read
// and write back past their ends.
template <class TTile>
struct TReduceRectJob {
    TTile* dst = nullptr;
    const TTile* src = nullptr;
    NRECT tiles;
    int firstRow = 0, endRow = 0; // level tile rows
    std::atomic<int> next{0};
    const CWorkDeadline* deadline = nullptr;
};

template <class TTile>
uint32_t ReduceRectRowsWorker(TWorkRecord* work)
{
    auto& job = *static_cast<TReduceRectJob<TTile>*>(work->item);
    typename TTile::Pixel* line = job.dst->LineBuffer(work->slot);
    const NRECT& r = job.tiles;
    for (int k = job.firstRow + job.next++; k < job.endRow; k = job.firstRow + job.next++) {
        for (int t = std::max(2 * k, r.y); t < std::min(2 * k + 2, r.y + r.height); ++t)
            for (int c = r.x; c < r.x + r.width; ++c)
                ReduceRectTile(*job.dst, *job.src, c, t, line);
        if (job.deadline->Passed())
            break;
    }
    return 0;
}

// Rebuilds the part of the level under r (source pixels, even corners)
// without clearing it: every result is written, zero included.
template <class TTile>
void ReduceRect(TTile& dst, const TTile& src, NRECT r)
{
    if (!ClipRect(src.Width(), src.Height(), r))
        return;
    if (r.width <= 1)
        r.width = 2;
    if (r.height <= 1)
        r.height = 2;
    if (r.width + r.height < 256) {
        for (int y = r.y; y < r.y + r.height; y += 2)
            for (int x = r.x; x < r.x + r.width; x += 2)
                dst.SetPixel(x / 2, y / 2, src.GetAverage2x2(x, y));
        return;
    }
    r.ExpandToGridXY(kTile, kTile);
    r.Divide(kTile);
    const int firstRow = r.y / 2, endRow = (r.y + r.height + 1) / 2;
    if (IsMultiThread() && endRow - firstRow >= kPooledLevelRows) {
        TReduceRectJob<TTile> job;
        job.dst = &dst;
        job.src = &src;
        job.tiles = r;
        job.firstRow = firstRow;
        job.endRow = endRow;
        // The pool is taken when this runs inside a batch of its own: then it runs here.
        if (RunRowsPooled(&ReduceRectRowsWorker<TTile>, job, endRow - firstRow))
            return;
    }
    typename TTile::Pixel* line = dst.GetLine();
    for (int t = r.y; t < r.y + r.height; ++t)
        for (int c = r.x; c < r.x + r.width; ++c)
            ReduceRectTile(dst, src, c, t, line);
}

} // namespace

int MipmapTileLevelSize(int baseSize, int level)
{
    double f = 1.0;
    for (int k = 0; k < level; ++k)
        f *= 0.5;
    int s = int(double(baseSize) * f);
    if (s & 1)
        ++s;
    return std::max(s, 1);
}

// --- CMipmapTile ---------------------------------------------------------

template <class TTile, int N>
CMipmapTile<TTile, N>::CMipmapTile()
{
    for (auto*& level : levels_)
        level = new TTile;
}

template <class TTile, int N>
CMipmapTile<TTile, N>::~CMipmapTile()
{
    for (auto*& level : levels_) {
        delete level;
        level = nullptr;
    }
}

template <class TTile, int N>
bool CMipmapTile<TTile, N>::Attach(TTile* base)
{
    base_ = base;
    return Resize();
}

template <class TTile, int N>
bool CMipmapTile<TTile, N>::Resize()
{
    NotePictureChange();
    if (!base_)
        return true;
    bool ok = true;
    for (int k = 1; k <= N; ++k) {
        TTile* level = levels_[k - 1];
        if (!level->Resize(MipmapTileLevelSize(base_->Width(), k), MipmapTileLevelSize(base_->Height(), k)))
            ok = false;
        level->Clear();
    }
    return ok;
}

template <class TTile, int N>
TTile* CMipmapTile<TTile, N>::Level(int i) const
{
    if (i == 0)
        return base_;
    return i >= 1 && i <= N ? levels_[i - 1] : nullptr;
}

template <class TTile, int N>
void CMipmapTile<TTile, N>::ClearLevels()
{
    NotePictureChange();
    if (!base_)
        return;
    for (auto* level : levels_)
        level->Clear();
}

template <class TTile, int N>
bool CMipmapTile<TTile, N>::UpdateLevel(int i)
{
    NotePictureChange();
    if (!base_)
        return false;
    ReduceLevel(Level(i + 1), Level(i));
    return true;
}

template <class TTile, int N>
bool CMipmapTile<TTile, N>::UpdateAll()
{
    NotePictureChange();
    if (!base_)
        return false;
    for (int i = 0; i < N; ++i)
        ReduceLevel(Level(i + 1), Level(i));
    return true;
}

template <class TTile, int N>
bool CMipmapTile<TTile, N>::UpdateFrom(int i)
{
    NotePictureChange();
    if (!base_ || i < 0 || i >= N)
        return false;
    for (int k = i; k < N; ++k)
        ReduceLevel(Level(k + 1), Level(k));
    return true;
}

template <class TTile, int N>
uint64_t CMipmapTile<TTile, N>::MemorySize() const
{
    uint64_t bytes = 0;
    for (const TTile* level : levels_)
        bytes += level->MemorySize();
    return bytes;
}

template <class TTile, int N>
bool CMipmapTile<TTile, N>::UpdateRectLevels(int x, int y, int w, int h, int n)
    requires(kIs8 || kIs32)
{
    NotePictureChange();
    if (!base_)
        return false;
    NRECT clipped(x, y, w, h);
    if (!ClipRect(base_->Width(), base_->Height(), clipped))
        return false;
    n = std::min(n, N);
    for (int i = 0; i < n; ++i) {
        NRECT r = clipped;
        r.ExpandToGrid(2 << i);
        r.Divide(1 << i);
        TTile* dst = Level(i + 1);
        const TTile* src = Level(i);
        if (dst && src)
            ReduceRect(*dst, *src, r);
    }
    return true;
}

template <class TTile, int N>
void CMipmapTile<TTile, N>::UpdateRectTiles(int x, int y, int w, int h)
    requires(kIs8 || kIs32)
{
    NotePictureChange();
    if (w <= 0 || h <= 0)
        return;
    using P = Pixel;
    for (int k = 0; k < N; ++k) {
        TTile* src = Level(k);
        TTile* dst = Level(k + 1);
        if (!src || !dst)
            break;
        // The level-k pixels that hold any part of the base rectangle: the
        // right and bottom edges round up, so that a change narrower than the
        // level's pixel still reaches it.
        const int64_t s = int64_t(1) << k;
        const int64_t x0 = FloorDiv(x, s), y0 = FloorDiv(y, s);
        const int64_t x1 = -FloorDiv(-(int64_t(x) + w), s), y1 = -FloorDiv(-(int64_t(y) + h), s);
        // The tiles of level k under those pixels, limited to its grid: tiles
        // off the grid hold nothing, and a negative column would otherwise
        // alias a quadrant of a real level tile.
        NRECT r;
        r.x = int(std::max<int64_t>(FloorDiv(x0, kTile), 0));
        r.y = int(std::max<int64_t>(FloorDiv(y0, kTile), 0));
        r.width = int(std::min<int64_t>(-FloorDiv(-x1, kTile), src->TileCountX())) - r.x;
        r.height = int(std::min<int64_t>(-FloorDiv(-y1, kTile), src->TileCountY())) - r.y;
        for (int t = r.y; t < r.y + r.height; ++t)
            for (int c = r.x; c < r.x + r.width; ++c) {
                P fill{};
                const auto* img = src->GetTileOrFill(c, t, fill);
                if (!img && fill == 0 && !dst->HasTileImage(c / 2, t / 2))
                    continue;
                auto* out = dst->AllocTile(c / 2, t / 2);
                if (!out)
                    continue;
                P* block = out->PixelAtUnchecked((c & 1) * kHalf, (t & 1) * kHalf);
                if (img)
                    ReduceWholeTile(block, *img);
                else
                    FillBlock<P>(block, fill);
            }
    }
}

template <class TTile, int N>
bool CMipmapTile<TTile, N>::UpdateAllTiles()
    requires kIs8
{
    NotePictureChange();
    if (!base_)
        return false;
    Resize();
    for (int i = 0; i < N; ++i) {
        TTile* src = Level(i);
        TTile* dst = Level(i + 1);
        if (src->Width() < kTile || src->Height() < kTile)
            ReduceLevel(dst, src);
        else
            RebuildWholeTiles(*dst, *src, false);
    }
    return true;
}

template <class TTile, int N>
int CMipmapTile<TTile, N>::LevelForSize(int w, int h) const
    requires(kIs8 || kIs32)
{
    if (!base_)
        return -1;
    double f = 0.5;
    for (int i = 0; i <= 6; ++i) {
        if (w >= base_->Width() * f && h >= base_->Height() * f)
            return i;
        f *= 0.5;
    }
    return -1;
}

// --- CMipmapTile2 --------------------------------------------------------

template <class TSrcTile, class TLevelTile, int N>
CMipmapTile2<TSrcTile, TLevelTile, N>::CMipmapTile2()
{
    for (auto*& level : levels_)
        level = new TLevelTile;
}

template <class TSrcTile, class TLevelTile, int N>
CMipmapTile2<TSrcTile, TLevelTile, N>::~CMipmapTile2()
{
    for (auto*& level : levels_) {
        delete level;
        level = nullptr;
    }
}

template <class TSrcTile, class TLevelTile, int N>
bool CMipmapTile2<TSrcTile, TLevelTile, N>::Attach(TSrcTile* base)
{
    base_ = base;
    return Resize();
}

template <class TSrcTile, class TLevelTile, int N>
bool CMipmapTile2<TSrcTile, TLevelTile, N>::Resize()
{
    NotePictureChange();
    if (!base_)
        return true;
    bool ok = true;
    for (int k = 1; k <= N; ++k) {
        TLevelTile* level = levels_[k - 1];
        if (!level->Resize(MipmapTileLevelSize(base_->Width(), k), MipmapTileLevelSize(base_->Height(), k)))
            ok = false;
        level->Clear();
    }
    return ok;
}

template <class TSrcTile, class TLevelTile, int N>
void CMipmapTile2<TSrcTile, TLevelTile, N>::ClearLevels()
{
    NotePictureChange();
    if (!base_)
        return;
    for (auto* level : levels_)
        level->Clear();
}

template <class TSrcTile, class TLevelTile, int N>
uint64_t CMipmapTile2<TSrcTile, TLevelTile, N>::MemorySize() const
{
    uint64_t bytes = 0;
    for (const TLevelTile* level : levels_)
        bytes += level->MemorySize();
    return bytes;
}

template <class TSrcTile, class TLevelTile, int N>
TLevelTile* CMipmapTile2<TSrcTile, TLevelTile, N>::Level(int i) const
{
    return i >= 1 && i <= N ? levels_[i - 1] : nullptr;
}

template <class TSrcTile, class TLevelTile, int N>
bool CMipmapTile2<TSrcTile, TLevelTile, N>::UpdateLevel(int i)
{
    NotePictureChange();
    if (!base_)
        return false;
    if (i == 0)
        ReduceLevel(Level(1), base_);
    else
        ReduceLevel(Level(i + 1), static_cast<const TLevelTile*>(Level(i)));
    return true;
}

template <class TSrcTile, class TLevelTile, int N>
bool CMipmapTile2<TSrcTile, TLevelTile, N>::UpdateAll()
{
    NotePictureChange();
    if (!base_)
        return false;
    for (int i = 0; i < N; ++i)
        UpdateLevel(i);
    return true;
}

template <class TSrcTile, class TLevelTile, int N>
bool CMipmapTile2<TSrcTile, TLevelTile, N>::UpdateAllTiles()
{
    NotePictureChange();
    if (!base_)
        return false;
    Resize();
    // The one-bit step always goes by whole tiles, whatever the base size.
    RebuildWholeTiles(*Level(1), *base_, false);
    for (int i = 1; i < N; ++i) {
        TLevelTile* src = Level(i);
        TLevelTile* dst = Level(i + 1);
        if (src->Width() < kTile || src->Height() < kTile)
            ReduceLevel(dst, static_cast<const TLevelTile*>(src));
        else
            RebuildWholeTiles(*dst, *src, false);
    }
    return true;
}

// --- CMipmapTileLoop -----------------------------------------------------

template <class TTile, int N>
bool CMipmapTileLoop<TTile, N>::UpdateAll()
{
    NotePictureChange();
    if constexpr (std::is_same_v<TTile, CImageTile8>) {
        if (!this->base_)
            return false;
        this->Resize();
        for (int i = 0; i < N; ++i) {
            TTile* src = this->Level(i);
            TTile* dst = this->Level(i + 1);
            if (src->Width() < kTile || src->Height() < kTile)
                ReduceLevel(dst, static_cast<const TTile*>(src));
            else
                RebuildWholeTiles(*dst, *src, true);
        }
        return true;
    } else {
        return CMipmapTile<TTile, N>::UpdateAll();
    }
}

template class CMipmapTile<CImageTile8, 7>;
template class CMipmapTile<CImageTile16, 7>;
template class CMipmapTile<CImageTile32, 7>;
template class CMipmapTile<CImageTile64, 7>;
template class CMipmapTile2<CImageTile1, CImageTile8, 7>;
template class CMipmapTileLoop<CImageTile32, 7>;
template class CMipmapTileLoop<CImageTile8, 7>;

} // namespace reru
