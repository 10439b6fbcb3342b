/*
 * Computes running maxima and minima of 8-bit and 1-bit tiled masks along one axis, one
 * destination tile at a time. RunPass settles tiles whose result follows from fill values alone on
 * the calling thread, and queues others as work items that reach RowsKernel or ColumnsKernel
 * through Run, RunItem and Kernel. A kernel unpacks its source window to one byte per pixel, so
 * WindowExtreme serves both formats, and packs the result back. EPass fixes the extreme and the
 * value read beyond the edge at compile time. Kernels running side by side share no work memory,
 * since their scratch buffers are per thread.
 */
#include "image/MaskGrowPasses.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/MaskGrow.h"

namespace reru {

namespace {

// The shifts by 7 and the masks with kTile - 1 below rely on this being 2^7, so it cannot change
// alone.
constexpr int kTile = 128;

// Tile rows as byte values (0 .. 255, or 0 and 1 for 1-bit images).
template <class TImage>
struct TMaskRows;

template <>
struct TMaskRows<CImageTile8> {
    static constexpr uint8_t kFull = 255;
    // from + count must not exceed 128, as the copy stays within one tile row; ReadSpan cuts its
    // spans at tile borders for this.
    static void Read(const CImage8& tile, int ty, int from, int count, uint8_t* out)
    {
        std::memcpy(out, tile.GetLine(0, ty) + from, size_t(count));
    }
    // Copies all 128 values, also those past the image's right edge, so in must hold a full tile
    // row.
    static void Write(CImage8& tile, int ty, const uint8_t* in) { std::memcpy(tile.GetLine(0, ty), in, kTile); }
};

// Pixels are unpacked to bytes of 0 or 1, on which maximum and minimum act as OR and AND. Bits
// count from the lowest up: pixel 10 is bit 2 of byte 1.
template <>
struct TMaskRows<CImageTile1> {
    static constexpr uint8_t kFull = 1;
    static void Read(const CImage1& tile, int ty, int from, int count, uint8_t* out)
    {
        const uint8_t* bits = tile.GetLine(0, ty);
        for (int i = 0; i < count; ++i) {
            const int x = from + i;
            out[i] = uint8_t((bits[x >> 3] >> (x & 7)) & 1);
        }
    }
    static void Write(CImage1& tile, int ty, const uint8_t* in)
    {
        uint8_t* bits = tile.GetLine(0, ty);
        for (int b = 0; b < kTile / 8; ++b) {
            // The byte is built from zero, so the tile's old bits are replaced, and the mask with
            // 1 keeps higher bits of a value out of the neighbouring pixels.
            uint8_t v = 0;
            for (int i = 0; i < 8; ++i)
                v = uint8_t(v | ((in[b * 8 + i] & 1) << i));
            bits[b] = v;
        }
    }
};

// Grow takes the maximum and both shrinks the minimum; the shrinks differ in OutsideValue and in
// when RunPass may skip a tile.
enum class EPass { Grow, Shrink, ShrinkKeepBorder };

// Row y over columns x0 .. x0 + n - 1; columns outside the image read
// `outside`.
template <class TImage>
void ReadSpan(const TImage& src, int y, int x0, int n, uint8_t outside, uint8_t* out)
{
    // The span is filled in three stretches: left of the image, inside it, right of it. With a
    // width of 100, x0 = -5 and n = 138 they are 5 outside values, 100 pixels and 33 outside
    // values. y is not checked here, so it must be a row inside the image.
    const int64_t x1 = int64_t(x0) + n;
    int i = 0;
    int64_t x = x0;
    if (x < 0) {
        const int k = int(std::min<int64_t>(n, -x));
        std::memset(out, outside, size_t(k));
        i += k;
        x += k;
    }
    const int64_t end = std::min<int64_t>(x1, src.Width());
    const int row = y >> 7, ty = y & (kTile - 1);
    while (x < end) {
        const int col = int(x >> 7), tx = int(x & (kTile - 1));
        // A step ends at the tile border or at the image's edge, so one tile lookup serves it:
        // from x = 123 in a wide image it takes 5 pixels, and the next step starts at tx = 0.
        const int count = int(std::min<int64_t>(kTile - tx, end - x));
        typename TImage::Pixel fill;
        if (const auto* tile = src.GetTileOrFill(col, row, fill))
            TMaskRows<TImage>::Read(*tile, ty, tx, count, out + i);
        else
            std::memset(out + i, fill, size_t(count));
        i += count;
        x += count;
    }
    if (i < n)
        std::memset(out + i, outside, size_t(n - i));
}

// Rows y0 .. y0 + n - 1 of tile column col, 128 values each; rows outside the
// image read `outside`. Columns past the image's right edge carry whatever
// the tile holds there: no column reads another.
template <class TImage>
void ReadColumnBlock(const TImage& src, int col, int y0, int n, uint8_t outside, uint8_t* out)
{
    for (int p = 0; p < n; ++p) {
        const int64_t y = int64_t(y0) + p;
        uint8_t* dst = out + size_t(p) * kTile;
        // Tested before the shift below, so a row outside the image is never turned into a tile
        // index.
        if (y < 0 || y >= src.Height()) {
            std::memset(dst, outside, kTile);
            continue;
        }
        typename TImage::Pixel fill;
        if (const auto* tile = src.GetTileOrFill(col, int(y >> 7), fill))
            TMaskRows<TImage>::Read(*tile, int(y & (kTile - 1)), 0, kTile, dst);
        else
            std::memset(dst, fill, kTile);
    }
}

// out and in must be separate buffers: __restrict promises the compiler that writes to out never
// change in, which leaves it free to vectorise the loop. in is read up to index offset + count -
// 1.
template <bool kMax>
void CombineShifted(uint8_t* __restrict out, const uint8_t* __restrict in, int offset, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = kMax ? std::max(in[i], in[i + offset]) : std::min(in[i], in[i + offset]);
}

// Extremes over windows of `window` positions: position p of the result is
// the extreme of positions p .. p + window - 1 of a, lane by lane, for p
// below outCount. a holds n positions of `lanes` bytes; b is scratch of the
// same size. Windows double in length each round (a sparse table), and two
// overlapping windows of the largest power of two cover the rest.
template <bool kMax>
const uint8_t* WindowExtreme(uint8_t* a, uint8_t* b, int n, int lanes, int window, int outCount)
{
    // For r = 2 the window is 5: the first round joins positions 1 apart into windows of 2, the
    // second joins those 2 apart into windows of 4, and the last step joins two windows of 4 that
    // start 1 apart. n must be at least outCount + window - 1. A window of 1 returns a unchanged.
    uint8_t* cur = a;
    uint8_t* next = b;
    int k = 1;
    while (2 * k <= window) {
        // Only positions up to n - 2k have a full window of 2k, and the farthest read, n - k, is
        // the last position the previous round completed.
        CombineShifted<kMax>(next, cur, k * lanes, (n - 2 * k + 1) * lanes);
        std::swap(cur, next);
        k *= 2;
    }
    if (window > k) {
        // window is below 2k here, so the second window starts before the first one ends and
        // leaves no gap. Counting the overlap twice does not change a maximum or minimum.
        CombineShifted<kMax>(next, cur, (window - k) * lanes, outCount * lanes);
        std::swap(cur, next);
    }
    // The result lies in a or b depending on the number of rounds, so callers must use this
    // pointer and not assume either buffer.
    return cur;
}

// Work rows of one thread, reused from item to item.
std::vector<uint8_t>& ScratchA()
{
    // Later resizes reuse the capacity already grown. The next kernel on the same thread
    // overwrites both buffers, so a result must be written to its tile before then.
    thread_local std::vector<uint8_t> a;
    return a;
}
std::vector<uint8_t>& ScratchB()
{
    thread_local std::vector<uint8_t> b;
    return b;
}

template <class TImage, EPass kPass>
constexpr uint8_t OutsideValue()
{
    // Grow and the eroding shrink see 0 beyond the edge; the border-keeping
    // shrink sees a full value, which never lowers a minimum.
    return kPass == EPass::ShrinkKeepBorder ? TMaskRows<TImage>::kFull : uint8_t(0);
}

// Checked by RunPass and again by the kernels, which can also be called directly; it keeps the
// window size 2r + 1 positive and the scratch buffers bounded.
bool RadiusInRange(int r) { return r >= 0 && r <= kMaxMaskRadius; }

template <class TImage, EPass kPass>
void RowsKernel(int col, int row, const TImage& src, TImage& dst, int r)
{
    auto* tile = dst.GetTile(col, row);
    if (!tile || !RadiusInRange(r) || src.Width() != dst.Width() || src.Height() != dst.Height())
        return;
    // The last tile row may be cut by the image's edge: at height 300, tile row 2 has 300 - 256 =
    // 44 rows. ReadSpan needs this limit.
    const int rows = std::min(kTile, src.Height() - row * kTile);
    const int n = kTile + 2 * r;
    std::vector<uint8_t>& a = ScratchA();
    std::vector<uint8_t>& b = ScratchB();
    a.resize(size_t(n));
    b.resize(size_t(n));
    for (int ty = 0; ty < rows; ++ty) {
        // Starting r pixels left of the tile makes result position p the window x - r .. x + r
        // around tile column p, so the output needs no shift.
        ReadSpan(src, row * kTile + ty, col * kTile - r, n, OutsideValue<TImage, kPass>(), a.data());
        const uint8_t* out = WindowExtreme<kPass == EPass::Grow>(a.data(), b.data(), n, 1, 2 * r + 1, kTile);
        TMaskRows<TImage>::Write(*tile, ty, out);
    }
}

template <class TImage, EPass kPass>
void ColumnsKernel(int col, int row, const TImage& src, TImage& dst, int r)
{
    auto* tile = dst.GetTile(col, row);
    if (!tile || !RadiusInRange(r) || src.Width() != dst.Width() || src.Height() != dst.Height())
        return;
    const int n = kTile + 2 * r;
    std::vector<uint8_t>& a = ScratchA();
    std::vector<uint8_t>& b = ScratchB();
    // Holds 128 + 2r rows of 128 bytes; for r = 100 that is 328 x 128 = 41984 bytes in each
    // buffer.
    a.resize(size_t(n) * kTile);
    b.resize(size_t(n) * kTile);
    ReadColumnBlock(src, col, row * kTile - r, n, OutsideValue<TImage, kPass>(), a.data());
    // With 128 lanes a shift by one position is a shift by one row, so all columns of the tile are
    // computed together in memory order.
    const uint8_t* out = WindowExtreme<kPass == EPass::Grow>(a.data(), b.data(), n, kTile, 2 * r + 1, kTile);
    const int rows = std::min(kTile, src.Height() - row * kTile);
    for (int ty = 0; ty < rows; ++ty)
        TMaskRows<TImage>::Write(*tile, ty, out + size_t(ty) * kTile);
}

template <class TImage, EPass kPass>
void Kernel(const TMaskPassParam<TImage>& p)
{
    // Any direction other than 1 runs the column kernel.
    if (p.direction == 1)
        RowsKernel<TImage, kPass>(p.col, p.row, *p.source, *p.destination, p.radius);
    else
        ColumnsKernel<TImage, kPass>(p.col, p.row, *p.source, *p.destination, p.radius);
}

// The value every pixel of the tiles along the pass direction within the
// reach holds, when all of them are tiles without pixels holding one value;
// tiles off the grid are left out.
template <class TImage>
bool UniformAlong(const TImage& src, int col, int row, int reach, int direction, uint8_t& value)
{
    // value may already be overwritten when this returns false, so it counts only on true. Reach 2
    // around column 3 examines columns 1 to 5.
    bool seen = false;
    for (int t = -reach; t <= reach; ++t) {
        const int c = direction == 1 ? col + t : col;
        const int r = direction == 1 ? row : row + t;
        if (!src.IsTileInGrid(c, r))
            continue;
        typename TImage::Pixel fill;
        if (src.GetTileOrFill(c, r, fill))
            return false;
        if (seen && fill != value)
            return false;
        value = fill;
        seen = true;
    }
    return seen;
}

// Every window of the tile's pixels along the direction stays inside the image.
template <class TImage>
bool WindowsInside(const TImage& src, int col, int row, int r, int direction)
{
    // At width 300, tile column 1 spans 128 .. 255: radius 44 reaches 299 and passes, radius 45
    // reaches 300 and fails. The last pixel is clipped to the image, so a partial edge tile fails
    // for every radius above 0.
    const int index = direction == 1 ? col : row;
    const int size = direction == 1 ? src.Width() : src.Height();
    const int64_t first = int64_t(index) * kTile;
    const int64_t last = std::min<int64_t>(first + kTile - 1, size - 1);
    return first - r >= 0 && last + r <= size - 1;
}

template <class TImage, EPass kPass>
uint32_t RunItem(TWorkRecord* work)
{
    // The cast is unchecked: the list given to the runner must hold pointers to TMaskPassParam of
    // this same TImage, as RunPass builds it.
    const auto* p = static_cast<const TMaskPassParam<TImage>*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    Kernel<TImage, kPass>(*p);
    return 0;
}

// One pass: plans the destination tile by tile, then computes the tiles
// that need pixel work on the parallel runner.
template <class TImage, EPass kPass>
bool RunPass(const TImage& src, TImage& dst, int r, int direction, TProgressFunc progress)
{
    // Source and destination must differ, because an item reads neighbouring tiles that another
    // item of the pass may be writing.
    if (!RadiusInRange(r) || &src == &dst)
        return false;
    constexpr uint8_t kFull = TMaskRows<TImage>::kFull;
    // A shrink starts from a copy, so a tile skipped below already holds its result. A grow starts
    // from a resized image and fills its uniform tiles explicitly; at radius 0 it copies too, as
    // the copy is then the whole result.
    if (kPass == EPass::Grow && r > 0) {
        if (!dst.Resize(src.Width(), src.Height()))
            return false;
    } else if (!dst.Copy(src)) {
        return false;
    }
    if (r == 0)
        return true;
    const int reach = MaskReachTiles(r);
    std::vector<TMaskPassParam<TImage>> items;
    for (int i = 0; i < src.TileCountY(); ++i) {
        for (int j = 0; j < src.TileCountX(); ++j) {
            typename TImage::Pixel own;
            const bool ownImage = src.GetTileOrFill(j, i, own) != nullptr;
            uint8_t v = 0;
            if (kPass == EPass::Grow) {
                if (src.CountTilesAround(j, i, reach) == 0)
                    continue;
                // Nothing grows past a full value, and one value all along the
                // reach grows into itself.
                if (!ownImage && own == kFull) {
                    dst.FillTile(j, i, kFull);
                    continue;
                }
                // This holds at the image's edge too, since the 0 read outside never raises a
                // maximum.
                if (UniformAlong(src, j, i, reach, direction, v)) {
                    dst.FillTile(j, i, v);
                    continue;
                }
            } else {
                // Each window includes the pixel itself, so a minimum over it stays 0, which the
                // copy already holds.
                if (!ownImage && own == 0)
                    continue;
                // The eroding shrink reads 0 past the edge, so equal tiles alone do not settle it;
                // its windows must also stay inside. The border-keeping shrink reads a full value
                // there, which changes nothing.
                if (UniformAlong(src, j, i, reach, direction, v) &&
                    (kPass == EPass::ShrinkKeepBorder || WindowsInside(src, j, i, r, direction)))
                    continue;
            }
            if (!dst.AllocTile(j, i))
                continue;
            TMaskPassParam<TImage> p;
            p.direction = direction;
            p.source = &src;
            p.destination = &dst;
            p.col = j;
            p.row = i;
            p.radius = r;
            items.push_back(p);
        }
    }
    // The pointers are taken only once items is complete, because push_back may move its elements.
    // items and list are locals, so the runner must be done with them before this returns.
    std::vector<void*> list;
    list.reserve(items.size());
    for (TMaskPassParam<TImage>& p : items)
        list.push_back(&p);
    // if constexpr keeps the 1-bit passes from instantiating CShrinkThread2, which is provided for
    // 8-bit images only.
    if constexpr (kPass == EPass::Grow)
        RunParallel(&CExtendThread<TImage>::Run, list, progress);
    else if constexpr (kPass == EPass::Shrink)
        RunParallel(&CShrinkThread<TImage>::Run, list, progress);
    else
        RunParallel(&CShrinkThread2<TImage>::Run, list, progress);
    return true;
}

} // namespace

int MaskReachTiles(int r)
{
    // The reach must cover r pixels past the tile's edge: radius 129 touches a second tile. At
    // exact multiples of 128 it is one tile more than the windows touch, which can only cost a
    // shortcut. Four tiles cover radii up to 512, so a larger kMaxMaskRadius would need more steps
    // here.
    if (r < 128)
        return 1;
    if (r < 256)
        return 2;
    if (r < 384)
        return 3;
    return 4;
}

// --- Work items -------------------------------------------------------------------------------

template <class TImage>
uint32_t CExtendThread<TImage>::Run(TWorkRecord* work)
{
    return RunItem<TImage, EPass::Grow>(work);
}

template <class TImage>
uint32_t CShrinkThread<TImage>::Run(TWorkRecord* work)
{
    return RunItem<TImage, EPass::Shrink>(work);
}

template <class TImage>
uint32_t CShrinkThread2<TImage>::Run(TWorkRecord* work)
{
    return RunItem<TImage, EPass::ShrinkKeepBorder>(work);
}

// The Run bodies are defined in this source file and the header declares these instantiations
// extern, so another image type needs a line in both places.
template class CExtendThread<CImageTile8>;
template class CExtendThread<CImageTile1>;
template class CShrinkThread<CImageTile8>;
template class CShrinkThread<CImageTile1>;
template class CShrinkThread2<CImageTile8>;

// --- Passes --------------------------------------------------------------------------------------

bool ExtendRows8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress)
{
    // The number after r is the direction: 1 runs along rows, 0 along columns.
    return RunPass<CImageTile8, EPass::Grow>(src, dst, r, 1, progress);
}
bool ExtendColumns8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress)
{
    return RunPass<CImageTile8, EPass::Grow>(src, dst, r, 0, progress);
}
bool ShrinkRows8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress)
{
    return RunPass<CImageTile8, EPass::Shrink>(src, dst, r, 1, progress);
}
bool ShrinkColumns8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress)
{
    return RunPass<CImageTile8, EPass::Shrink>(src, dst, r, 0, progress);
}
bool ShrinkRowsKeepBorder8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress)
{
    return RunPass<CImageTile8, EPass::ShrinkKeepBorder>(src, dst, r, 1, progress);
}
bool ShrinkColumnsKeepBorder8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress)
{
    return RunPass<CImageTile8, EPass::ShrinkKeepBorder>(src, dst, r, 0, progress);
}
bool ExtendRows1(const CImageTile1& src, CImageTile1& dst, int r, TProgressFunc progress)
{
    return RunPass<CImageTile1, EPass::Grow>(src, dst, r, 1, progress);
}
bool ExtendColumns1(const CImageTile1& src, CImageTile1& dst, int r, TProgressFunc progress)
{
    return RunPass<CImageTile1, EPass::Grow>(src, dst, r, 0, progress);
}
bool ShrinkRows1(const CImageTile1& src, CImageTile1& dst, int r, TProgressFunc progress)
{
    return RunPass<CImageTile1, EPass::Shrink>(src, dst, r, 1, progress);
}
bool ShrinkColumns1(const CImageTile1& src, CImageTile1& dst, int r, TProgressFunc progress)
{
    return RunPass<CImageTile1, EPass::Shrink>(src, dst, r, 0, progress);
}

// --- Kernels ---------------------------------------------------------------------------------------

void ExtendRunsRows8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r)
{
    // These wrappers go straight to a kernel without RunPass's shortcuts. Nothing is written when
    // the tile is absent, the image sizes differ or the radius is out of range; radius 0 copies
    // the tile's pixels.
    RowsKernel<CImageTile8, EPass::Grow>(col, row, src, dst, r);
}
void ExtendRunsColumns8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r)
{
    ColumnsKernel<CImageTile8, EPass::Grow>(col, row, src, dst, r);
}
void ShrinkRunsRows8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r)
{
    RowsKernel<CImageTile8, EPass::Shrink>(col, row, src, dst, r);
}
void ShrinkRunsColumns8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r)
{
    ColumnsKernel<CImageTile8, EPass::Shrink>(col, row, src, dst, r);
}
void ShrinkRunsRowsKeepBorder8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r)
{
    RowsKernel<CImageTile8, EPass::ShrinkKeepBorder>(col, row, src, dst, r);
}
void ShrinkRunsColumnsKeepBorder8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r)
{
    ColumnsKernel<CImageTile8, EPass::ShrinkKeepBorder>(col, row, src, dst, r);
}
void ExtendRunsRows1(int col, int row, const CImageTile1& src, CImageTile1& dst, int r)
{
    RowsKernel<CImageTile1, EPass::Grow>(col, row, src, dst, r);
}
void ExtendRunsColumns1(int col, int row, const CImageTile1& src, CImageTile1& dst, int r)
{
    ColumnsKernel<CImageTile1, EPass::Grow>(col, row, src, dst, r);
}
void ShrinkRunsRows1(int col, int row, const CImageTile1& src, CImageTile1& dst, int r)
{
    RowsKernel<CImageTile1, EPass::Shrink>(col, row, src, dst, r);
}
void ShrinkRunsColumns1(int col, int row, const CImageTile1& src, CImageTile1& dst, int r)
{
    ColumnsKernel<CImageTile1, EPass::Shrink>(col, row, src, dst, r);
}

namespace {

// The Min writes test this before they touch the image; the Max writes pass x and y directly to
// GetPixel.
template <class TImage>
bool Inside(const TImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.Width() && y < image.Height();
}

} // namespace

// --- Single pixels -----------------------------------------------------------------------------------
// SetPixel creates a tile only where the value differs from what the tile
// holds, so a raise or a lowering that changes nothing creates nothing.

void MaxPixel8(CImageTile8& image, int x, int y, uint8_t v)
{
    // The comparison is strict, so an equal value writes nothing and v = 0 never writes.
    if (v > image.GetPixel(x, y))
        image.SetPixel(x, y, v);
}

void MinPixel8(CImageTile8& image, int x, int y, uint8_t v)
{
    if (Inside(image, x, y) && v < image.GetPixel(x, y))
        image.SetPixel(x, y, v);
}

void MaxPixel1(CImageTile1& image, int x, int y, uint8_t v)
{
    // Only the lowest bit of v counts: 3 acts as 1 and sets the pixel, 2 acts as 0 and does
    // nothing.
    if ((v & 1) && image.GetPixel(x, y) == 0)
        image.SetPixel(x, y, 1);
}

void MinPixel1(CImageTile1& image, int x, int y, uint8_t v)
{
    // Here too only the lowest bit counts, so v = 2 clears a set pixel just as 0 does.
    if (!(v & 1) && Inside(image, x, y) && image.GetPixel(x, y) == 1)
        image.SetPixel(x, y, 0);
}

} // namespace reru
