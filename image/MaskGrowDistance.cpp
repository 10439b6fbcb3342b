// The 1-bit disc grow and shrink by distances.
//
// Call a pixel a source when it is 1 for a grow, or 0 for a shrink (where
// everything outside the image is a source too). The disc row dy reaches
// half(dy) = trunc(sqrt(r x r - dy x dy)) pixels to either side, and half
// falls as |dy| grows, so column x' covers pixel (x, y) exactly when the
// source of column x' nearest to row y lies g <= r rows away and
// |x - x'| <= half(g). So:
//  - down and up every column, g in rows (r + 1 standing for "none within
//    r"), starting from the sources above and below the band of tile rows,
//    which a scan outward finds with the columns still open as bits, stopping
//    once every column has one;
//  - along every row, the largest half(g(x')) - |x - x'| by doubling steps
//    (shifts of 1, 2, 4, ... up to r): a pixel is covered when it is not
//    negative.
// The passes are vector loops of a few operations per pixel, the doubling
// steps growing with the logarithm of the radius; only the window of r
// columns on either side of a run of tiles and the outward scan (a bit per
// column per row) grow with the radius itself.

#include "image/MaskGrowDistance.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/VectorBlocks.h"

namespace reru {

namespace {

constexpr int kTile = 128;

struct TScratch {
    std::vector<uint64_t> bits;      // one row's sources, a bit per column
    std::vector<uint64_t> open;      // columns still without a source
    std::vector<uint8_t> sources;    // the band's rows, a byte (0 or 1) per column
    std::vector<uint16_t> distance;  // the band's rows, g per column
    std::vector<uint16_t> above;     // running g down the columns
    std::vector<uint16_t> below;     // running g up the columns
    std::vector<int16_t> half;       // half chord by g; -1 for r + 1
    std::vector<int16_t> reach;      // one row's reach, then spread along it
    std::vector<int16_t> spread;     // the other buffer of the doubling steps
    std::vector<uint8_t> covered;    // one destination row, a byte (0 or 1) per pixel
};

TScratch& Scratch()
{
    thread_local TScratch scratch;
    return scratch;
}

// Eight bytes of 0 and 1 for each byte of bits, lowest bit first.
struct TExpandTable {
    uint64_t bytes[256];
    TExpandTable()
    {
        for (int v = 0; v < 256; ++v) {
            uint64_t e = 0;
            for (int i = 0; i < 8; ++i)
                e |= uint64_t((v >> i) & 1) << (8 * i);
            bytes[v] = e;
        }
    }
};

const TExpandTable& Expand()
{
    static const TExpandTable table;
    return table;
}

// The sources of row y over columns xs .. xs + 8 count - 1 (xs a multiple
// of 8), bit i of byte k for column xs + 8k + i. Rows outside the image are
// all sources for a shrink and none for a grow. Bits past the image's
// width hold whatever the tile holds there: the callers never use them.
void ReadSources(const CImageTile1& src, int y, int xs, int count, bool grow, uint8_t* out)
{
    if (y < 0 || y >= src.Height()) {
        std::memset(out, grow ? 0 : 0xFF, size_t(count));
        return;
    }
    const int row = y / kTile, ty = y % kTile;
    for (int k = 0; k < count;) {
        const int x = xs + 8 * k;
        const int from = (x % kTile) / 8;
        const int n = std::min(count - k, kTile / 8 - from);
        uint8_t fill = 0;
        if (const CImage1* tile = src.GetTileOrFill(x / kTile, row, fill))
            std::memcpy(out + k, tile->GetLine(0, ty) + from, size_t(n));
        else
            std::memset(out + k, (fill & 1) ? 0xFF : 0, size_t(n));
        k += n;
    }
    if (!grow)
        for (int k = 0; k < count; ++k)
            out[k] = uint8_t(~out[k]);
}

// g[i] becomes the distance in rows from row `from` to the nearest source of
// column xs + i among rows from, from + step, ... (step 1 or -1), r + 1 when
// none lies within r - 1 rows (one row further, the band's first row is
// more than r away). Columns n and beyond are left at r + 1.
void Outward(const CImageTile1& src, int from, int step, int xs, int n, int stride, int r, bool grow, uint16_t* g,
             TScratch& s)
{
    const uint16_t none = uint16_t(r + 1);
    std::fill(g, g + stride, none);
    const int bytes = (n + 7) / 8;
    const int words = (bytes + 7) / 8;
    s.bits.assign(size_t(words), 0);
    s.open.assign(size_t(words), ~uint64_t(0));
    if (n % 64)
        s.open[size_t(words - 1)] = (uint64_t(1) << (n % 64)) - 1;
    int open = n;
    for (int k = 0; k < r && open > 0; ++k) {
        const int y = from + k * step;
        const bool outside = y < 0 || y >= src.Height();
        if (outside && grow)
            break;
        ReadSources(src, y, xs, bytes, grow, reinterpret_cast<uint8_t*>(s.bits.data()));
        for (int w = 0; w < words; ++w) {
            uint64_t hit = s.bits[size_t(w)] & s.open[size_t(w)];
            if (!hit)
                continue;
            s.open[size_t(w)] &= ~hit;
            open -= std::popcount(hit);
            for (; hit; hit &= hit - 1)
                g[64 * w + std::countr_zero(hit)] = uint16_t(k);
        }
        if (outside)
            break;
    }
}

// Down the band: run holds g of the row above; each row's g is 0 on a
// source, else one more than above, at most r + 1.
TV_CLONES void DownPass(const uint8_t* __restrict sources, uint16_t* __restrict g, uint16_t* __restrict run,
                        int stride, int rows, uint16_t none)
{
    for (int t = 0; t < rows; ++t) {
        const uint8_t* s = sources + size_t(t) * size_t(stride);
        uint16_t* d = g + size_t(t) * size_t(stride);
        for (int i = 0; i < stride; ++i) {
            uint16_t v = uint16_t(run[i] + 1);
            v = v < none ? v : none;
            v = s[i] ? uint16_t(0) : v;
            run[i] = v;
            d[i] = v;
        }
    }
}

// Up the band, keeping the nearer of the two.
TV_CLONES void UpPass(const uint8_t* __restrict sources, uint16_t* __restrict g, uint16_t* __restrict run,
                      int stride, int rows, uint16_t none)
{
    for (int t = rows - 1; t >= 0; --t) {
        const uint8_t* s = sources + size_t(t) * size_t(stride);
        uint16_t* d = g + size_t(t) * size_t(stride);
        for (int i = 0; i < stride; ++i) {
            uint16_t v = uint16_t(run[i] + 1);
            v = v < none ? v : none;
            v = s[i] ? uint16_t(0) : v;
            run[i] = v;
            d[i] = d[i] < v ? d[i] : v;
        }
    }
}

// reach[i] becomes half(g[i]): how far column i's nearest source reaches
// along the row, -1 for none.
void ReachOf(const uint16_t* __restrict g, const int16_t* __restrict half, int n, int16_t* __restrict reach)
{
    for (int i = 0; i < n; ++i)
        reach[i] = half[g[i]];
}

// One doubling step of the reach along the row: out[i] becomes the largest
// of in[i], in[i - s] - s and in[i + s] - s. After the steps s = 1, 2, 4, ...
// up to the first power of two above r, out[i] is the largest
// reach[j] - |i - j| over every j within r, so column i is covered exactly
// when out[i] >= 0; what lies further away reaches no more than -1.
TV_CLONES void SpreadStep(const int16_t* __restrict in, int16_t* __restrict out, int n, int s)
{
    const int16_t d = int16_t(s);
    const int lo = std::min(s, n), hi = std::max(n - s, lo);
    for (int i = 0; i < lo; ++i) {
        int16_t v = in[i];
        if (i + s < n)
            v = std::max(v, int16_t(in[i + s] - d));
        out[i] = v;
    }
    for (int i = lo; i < hi; ++i) {
        const int16_t a = in[i], b = int16_t(in[i - s] - d), c = int16_t(in[i + s] - d);
        const int16_t m = a > b ? a : b;
        out[i] = m > c ? m : c;
    }
    for (int i = hi; i < n; ++i)
        out[i] = std::max(in[i], int16_t(in[i - s] - d));
}

// out[x - x0] for x0 <= x < x1: 1 where the pixel's bit is set (covered,
// flipped for a shrink), the outside's reach [0, insideFrom) and
// [insideTo, width) counting as covered.
TV_CLONES void MarkCovered(const int16_t* __restrict spread, int x0, int x1, int insideFrom, int insideTo,
                           uint8_t flip, uint8_t* __restrict out)
{
    for (int x = x0; x < x1; ++x) {
        const bool covered = spread[x - x0] >= 0 || x < insideFrom || x >= insideTo;
        out[x - x0] = uint8_t(uint8_t(covered) ^ flip);
    }
}

// Eight bytes of 0 and 1 into one byte of bits, the first lowest.
void PackBits(const uint8_t* values, int bytes, uint8_t* out)
{
    for (int b = 0; b < bytes; ++b) {
        uint64_t v;
        std::memcpy(&v, values + 8 * b, 8);
        out[b] = uint8_t((v * 0x0102040810204080ull) >> 56);
    }
}

int HalfChord(int r, int dy)
{
    const int64_t q = int64_t(r) * r - int64_t(dy) * dy;
    int64_t c = int64_t(std::sqrt(double(q)));
    while (c * c > q)
        --c;
    while ((c + 1) * (c + 1) <= q)
        ++c;
    return int(c);
}

} // namespace

void DiscDistanceTiles1(const CImageTile1& src, CImageTile1& dst, int row, int c0, int c1, int r, bool grow)
{
    const int width = src.Width(), height = src.Height();
    if (r <= 0 || c0 >= c1 || dst.Width() != width || dst.Height() != height)
        return;
    const int x0 = c0 * kTile, x1 = std::min(c1 * kTile, width);
    const int y0 = row * kTile, y1 = std::min(y0 + kTile, height);
    if (x0 >= x1 || y0 >= y1)
        return;
    const int rows = y1 - y0;
    // The window: every column whose sources can reach the run, from a
    // whole byte of bits.
    const int xs = std::max(0, x0 - r) & ~7;
    const int xe = std::min(width, x1 + r);
    const int n = xe - xs;
    const int bytes = (n + 7) / 8;
    const int stride = bytes * 8;
    const uint16_t none = uint16_t(r + 1);

    TScratch& s = Scratch();
    s.half.resize(size_t(r) + 2);
    for (int d = 0; d <= r; ++d)
        s.half[size_t(d)] = int16_t(HalfChord(r, d));
    s.half[size_t(r) + 1] = -1;

    s.above.resize(size_t(stride));
    s.below.resize(size_t(stride));
    Outward(src, y0 - 1, -1, xs, n, stride, r, grow, s.above.data(), s);
    Outward(src, y1, 1, xs, n, stride, r, grow, s.below.data(), s);

    s.sources.resize(size_t(rows) * size_t(stride));
    s.distance.resize(size_t(rows) * size_t(stride));
    s.bits.resize(size_t(bytes + 7) / 8);
    const TExpandTable& expand = Expand();
    for (int t = 0; t < rows; ++t) {
        auto* b = reinterpret_cast<uint8_t*>(s.bits.data());
        ReadSources(src, y0 + t, xs, bytes, grow, b);
        uint8_t* out = s.sources.data() + size_t(t) * size_t(stride);
        for (int k = 0; k < bytes; ++k)
            std::memcpy(out + 8 * k, &expand.bytes[b[k]], 8);
    }
    DownPass(s.sources.data(), s.distance.data(), s.above.data(), stride, rows, none);
    UpPass(s.sources.data(), s.distance.data(), s.below.data(), stride, rows, none);

    // The outside is a source all along the row for a shrink: column -1 and
    // column `width` reach r pixels in.
    const int insideFrom = grow ? 0 : std::min(r, width);
    const int insideTo = grow ? width : std::max(width - r, 0);
    const uint8_t flip = grow ? 0 : 1;
    s.reach.resize(size_t(n));
    s.spread.resize(size_t(n));
    // Whole bytes of values: past the image's edge they stay 0.
    s.covered.assign(size_t(c1 - c0) * kTile, 0);
    for (int t = 0; t < rows; ++t) {
        ReachOf(s.distance.data() + size_t(t) * size_t(stride), s.half.data(), n, s.reach.data());
        int16_t* in = s.reach.data();
        int16_t* out = s.spread.data();
        for (int step = 1; step <= r; step *= 2) {
            SpreadStep(in, out, n, step);
            std::swap(in, out);
        }
        MarkCovered(in + (x0 - xs), x0, x1, insideFrom, insideTo, flip, s.covered.data());
        for (int c = c0; c < c1; ++c)
            if (CImage1* tile = dst.GetTile(c, row)) {
                const int tw = std::min(kTile, width - c * kTile);
                PackBits(s.covered.data() + (c * kTile - x0), (tw + 7) / 8, tile->GetLine(0, t));
            }
    }
}

void TrimDiscDistanceScratch()
{
    constexpr size_t kKeptBytes = size_t(1) << 22;
    TScratch& s = Scratch();
    if (s.distance.capacity() * sizeof(uint16_t) + s.sources.capacity() > kKeptBytes) {
        std::vector<uint16_t>().swap(s.distance);
        std::vector<uint8_t>().swap(s.sources);
    }
}

} // namespace reru
