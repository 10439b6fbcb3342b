#pragma once

// The one-dimensional passes of the Gaussian blur, for one band of rows (a
// horizontal pass) or one strip of columns (a vertical pass), each inside
// one tile row or tile column so that workers never create the same tile.
// Internal to GaussBlur.cpp.
//
// Sums run over premultiplied planes: alpha and alpha x red, green and blue
// for 32-bit pixels, the value for 8-bit ones. Every tap lies inside the
// work area, so the kernel is renormalised at its edges; a row or column
// whose input is all 0 is skipped and its output left as it was.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

#include "filters/engine/BoxOut.h"
#include "filters/engine/BoxSums.h"
#include "filters/engine/TileSpans.h"
#include "image/ImageTile.h"

namespace reru::gauss_detail {

// Exact quotients without a division instruction, for the output step:
// with R = floor(2^56 / d) + 1, floor(x / d) = (x R) >> 56 whenever
// x d < 2^56, since then the error x (R - 2^56 / d) / 2^56 stays below 1 / d.
// Every quotient here has x <= 255 d (a mean of bytes, or of alpha-weighted
// bytes divided by the alpha sum), so d below 2^24 is enough, and x R stays
// below 2^64.
constexpr int kReciprocalShift = 56;
constexpr uint64_t kReciprocalLimit = uint64_t(1) << 24;

inline uint64_t ReciprocalOf(uint64_t d) { return ((uint64_t(1) << kReciprocalShift) / d) + 1; }
inline uint32_t DivideByReciprocal(uint64_t x, uint64_t reciprocal)
{
    return uint32_t((x * reciprocal) >> kReciprocalShift);
}

// Reciprocals of the alpha sums a pass can meet, looked up when there are
// few enough of them, made on the spot otherwise.
class CReciprocals {
public:
    explicit CReciprocals(uint64_t largest)
    {
        if (largest < kTableLimit) {
            table_.resize(size_t(largest) + 1);
            for (uint64_t d = 1; d <= largest; ++d)
                table_[size_t(d)] = ReciprocalOf(d);
        }
    }
    uint64_t operator()(uint32_t d) const { return d < table_.size() ? table_[d] : ReciprocalOf(d); }

private:
    static constexpr uint64_t kTableLimit = uint64_t(1) << 18;
    std::vector<uint64_t> table_;
};

// Sums held in 32 bits divide through reciprocals; wider ones divide.
template <class Acc>
constexpr bool kByReciprocal = sizeof(Acc) == 4;

// The weight argument of Out is the weight's reciprocal for 32-bit sums and
// the weight itself for wider ones.
template <class Acc>
uint64_t WeightKey(uint64_t weight)
{
    if constexpr (kByReciprocal<Acc>)
        return ReciprocalOf(weight);
    else
        return weight;
}

template <class Acc>
uint32_t Quotient(Acc x, uint64_t divisorKey)
{
    if constexpr (kByReciprocal<Acc>)
        return DivideByReciprocal(x, divisorKey);
    else
        return uint32_t(x / divisorKey);
}

struct TDepth32 {
    using Tile = CImageTile32;
    using Pixel = uint32_t;
    // Alpha, then alpha times red, green and blue.
    static constexpr int kPlanes = 4;
    static constexpr uint64_t kPlaneMax = 255 * 255;

    template <int Q>
    static uint32_t Plane(Pixel p)
    {
        const uint32_t a = p >> 24;
        if constexpr (Q == 0)
            return a;
        else // a byte times a byte fits 16 bits, which lets the loops vectorise
            return uint16_t(uint16_t(a) * uint16_t((p >> (8 * (3 - Q))) & 0xFF));
    }
    template <class Acc>
    static Pixel Out(uint64_t weightKey, const Acc* sums, const CReciprocals& reciprocals)
    {
        const Acc a = sums[0];
        if (a == 0)
            return 0;
        uint64_t byAlpha = a;
        if constexpr (kByReciprocal<Acc>)
            byAlpha = reciprocals(uint32_t(a));
        return (Quotient<Acc>(a, weightKey) << 24) | (Quotient<Acc>(sums[1], byAlpha) << 16) |
               (Quotient<Acc>(sums[2], byAlpha) << 8) | Quotient<Acc>(sums[3], byAlpha);
    }
};

struct TDepth8 {
    using Tile = CImageTile8;
    using Pixel = uint8_t;
    static constexpr int kPlanes = 1;
    static constexpr uint64_t kPlaneMax = 255;

    template <int Q>
    static uint32_t Plane(Pixel p)
    {
        return p;
    }
    template <class Acc>
    static Pixel Out(uint64_t weightKey, const Acc* sums, const CReciprocals&)
    {
        return sums[0] == 0 ? 0 : Pixel(Quotient<Acc>(sums[0], weightKey));
    }
};

// Calls f(std::integral_constant<int, q>) for every plane q of a depth.
template <class D, class F>
void ForEachPlane(F f)
{
    [&]<int... Q>(std::integer_sequence<int, Q...>) {
        (f(std::integral_constant<int, Q>()), ...);
    }(std::make_integer_sequence<int, D::kPlanes>());
}

template <class D>
bool AllZero(const typename D::Pixel* p, int count)
{
    for (int i = 0; i < count; ++i)
        if (p[i])
            return false;
    return true;
}

// Planes of a span of pixels; plane q of pixel i at planes[q * stride + i].
template <class D>
void SplitPlanes(const typename D::Pixel* p, int count, uint32_t* planes, int stride)
{
    if constexpr (D::kPlanes == 4) {
        SplitPlanes32(p, count, planes, stride);
        return;
    }
    // The loops run over local copies of the length: stores through a
    // uint32_t pointer could alias an int read through the closure, and the
    // loop would then neither know its length nor vectorise.
    ForEachPlane<D>([&](auto q) {
        uint32_t* dst = planes + q * stride;
        const int n = count;
        for (int i = 0; i < n; ++i)
            dst[i] = D::template Plane<q>(p[i]);
    });
}

// Adds the planes of one span of pixels (in) to per-pixel sums and takes
// those of another (out) away; either may be null. Plane q of pixel i is at
// sums[q * stride + i]. The sums wrap, so the order does not matter.
template <class D, class Acc>
void AddPlanes(const typename D::Pixel* in, const typename D::Pixel* out, int count, Acc* sums, int stride)
{
    if constexpr (sizeof(Acc) == 4) {
        if constexpr (D::kPlanes == 4)
            AddPlaneSums32(in, out, count, sums, stride);
        else
            AddPlaneSums8(in, out, count, sums);
        return;
    }
    ForEachPlane<D>([&](auto q) {
        Acc* a = sums + q * stride;
        const typename D::Pixel *add = in, *sub = out;
        const int n = count;
        if (add && sub)
            for (int i = 0; i < n; ++i)
                a[i] += Acc(D::template Plane<q>(add[i])) - Acc(D::template Plane<q>(sub[i]));
        else if (add)
            for (int i = 0; i < n; ++i)
                a[i] += D::template Plane<q>(add[i]);
        else if (sub)
            for (int i = 0; i < n; ++i)
                a[i] -= D::template Plane<q>(sub[i]);
    });
}

// Output pixel i of per-pixel sums laid out as above.
template <class D, class Acc>
typename D::Pixel OutAt(const Acc* sums, int stride, int i, uint64_t weightKey, const CReciprocals& reciprocals)
{
    Acc s[D::kPlanes];
    for (int q = 0; q < D::kPlanes; ++q)
        s[q] = sums[q * stride + i];
    return D::Out(weightKey, s, reciprocals);
}

// Row y of a strip of columns [c0, c0 + count) that lies in one tile column.
template <class D>
const typename D::Pixel* StripRow(const typename D::Tile& img, int y, int c0, int count, typename D::Pixel* fillRow)
{
    typename D::Pixel fill;
    const auto* tile = img.GetTileOrFill(c0 >> 7, y >> 7, fill);
    if (tile)
        return tile->PixelAtUnchecked(c0 & 127, y & 127);
    std::fill_n(fillRow, count, fill);
    return fillRow;
}

// Marks the columns of a strip that hold a non-zero pixel in rows [r0, r1);
// false when none does.
template <class D>
bool MarkLiveColumns(const typename D::Tile& src, int c0, int count, int r0, int r1, uint8_t* live)
{
    std::fill_n(live, count, 0);
    bool any = false;
    for (int y = r0; y < r1; ++y) {
        typename D::Pixel fill;
        const auto* tile = src.GetTileOrFill(c0 >> 7, y >> 7, fill);
        if (!tile) {
            if (fill) {
                std::fill_n(live, count, 1);
                return true;
            }
            y = std::min(r1, (y | 127) + 1) - 1; // the rest of this tile row is 0 as well
            continue;
        }
        const auto* p = tile->PixelAtUnchecked(c0 & 127, y & 127);
        for (int i = 0; i < count; ++i)
            if (p[i] && !live[i])
                live[i] = 1, any = true;
    }
    return any;
}

// Everything one pass shares between its work items, made before they start.
struct TPassShape {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0; // work columns [x0, x1), rows [y0, y1)
    int width = 0, height = 0;          // of the image
    int half = 0;                       // taps on each side, or the box half-width
    const int* weights = nullptr;       // true Gaussian only
    const std::vector<uint64_t>* weightKeys = nullptr; // true Gaussian: per position along the pass
    const CReciprocals* reciprocals = nullptr;
};

// Sum of the weights of the taps that fall inside 0 .. count - 1 for every
// position of a line of that length, as the Out key of the sums' width.
inline std::vector<uint64_t> EdgeWeightKeys(int count, const int* weights, int half)
{
    std::vector<uint64_t> keys(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        uint64_t sum = 0;
        for (int k = std::max(-half, -j); k <= std::min(half, count - 1 - j); ++k)
            sum += uint64_t(weights[std::abs(k)]);
        keys[size_t(j)] = WeightKey<uint32_t>(sum);
    }
    return keys;
}

// --- True Gaussian -----------------------------------------------------------
//
// Sums of at most 53 taps of weight 64 or less over planes below 2^16 stay
// below 2^28.

// One plane of a line through the true Gaussian: acc[j] = sum of w[|k|] p[j + k]
// over the taps inside 0 .. count - 1. The kernel is symmetric, so taps on
// both sides share one multiply.
inline void GaussLine(const uint32_t* p, uint32_t* acc, int count, const int* weights, int half)
{
    const uint32_t w0 = uint32_t(weights[0]);
    for (int j = 0; j < count; ++j)
        acc[j] = w0 * p[j];
    for (int k = 1; k <= half && k < count; ++k) {
        const uint32_t w = uint32_t(weights[k]);
        if (w == 0)
            continue;
        // Both taps inside for j in [k, count - k); only the right one below
        // k, only the left one from count - k.
        const int bothEnd = count - k;
        for (int j = k; j < bothEnd; ++j)
            acc[j] += w * (p[j - k] + p[j + k]);
        for (int j = 0; j < std::min(k, bothEnd); ++j)
            acc[j] += w * p[j + k];
        for (int j = std::max(k, bothEnd); j < count; ++j)
            acc[j] += w * p[j - k];
    }
}

// One row of the work area along x: count = x1 - x0 pixels in, as many out;
// planes and acc hold D::kPlanes x count values each.
template <class D>
void GaussRowLine(const TPassShape& s, const typename D::Pixel* in, uint32_t* planes, uint32_t* acc,
                  typename D::Pixel* out)
{
    const int count = s.x1 - s.x0;
    SplitPlanes<D>(in, count, planes, count);
    for (int q = 0; q < D::kPlanes; ++q)
        GaussLine(planes + q * count, acc + q * count, count, s.weights, s.half);
    for (int j = 0; j < count; ++j)
        out[j] = OutAt<D>(acc, count, j, (*s.weightKeys)[size_t(j)], *s.reciprocals);
}

// Rows [r0, r1) of the work area, along x.
template <class D>
void GaussRows(const TPassShape& s, const typename D::Tile& src, typename D::Tile& dst, int r0, int r1)
{
    using Pixel = typename D::Pixel;
    const int count = s.x1 - s.x0;
    std::vector<Pixel> in(static_cast<size_t>(count)), out(static_cast<size_t>(count));
    std::vector<uint32_t> planes(size_t(count) * D::kPlanes), acc(size_t(count) * D::kPlanes);
    for (int y = r0; y < r1; ++y) {
        if (!RowSpanHasContent(src, y, s.x0, s.x1))
            continue;
        LoadRowSpan(src, y, s.x0, s.x1, in.data());
        if (AllZero<D>(in.data(), count))
            continue;
        GaussRowLine<D>(s, in.data(), planes.data(), acc.data(), out.data());
        StoreRowSpan(dst, y, s.x0, s.x1, out.data());
    }
}

// Output row y of the column pass from the planes of the rows around it:
// row(k) gives the planes of row y + k (count values per plane) for every k
// in [-half, half] that lies in the work rows.
template <class D, class TRow>
void GaussColumnRow(const TPassShape& s, int y, int count, TRow row, uint32_t* acc, typename D::Pixel* out)
{
    const size_t rowSize = size_t(D::kPlanes) * size_t(count);
    // The kernel is symmetric: rows on both sides share one multiply.
    const uint32_t w0 = uint32_t(s.weights[0]);
    const uint32_t* centre = row(0);
    for (size_t i = 0; i < rowSize; ++i)
        acc[i] = w0 * centre[i];
    for (int k = 1; k <= s.half; ++k) {
        const uint32_t w = uint32_t(s.weights[k]);
        const bool above = y - k >= s.y0, below = y + k < s.y1;
        if (w == 0 || (!above && !below))
            continue;
        const uint32_t* a = above ? row(-k) : nullptr;
        const uint32_t* b = below ? row(k) : nullptr;
        if (a && b)
            for (size_t i = 0; i < rowSize; ++i)
                acc[i] += w * (a[i] + b[i]);
        else {
            const uint32_t* p = a ? a : b;
            for (size_t i = 0; i < rowSize; ++i)
                acc[i] += w * p[i];
        }
    }
    const uint64_t key = (*s.weightKeys)[size_t(y - s.y0)];
    for (int i = 0; i < count; ++i)
        out[i] = OutAt<D>(acc, count, i, key, *s.reciprocals);
}

// Columns [c0, c1) of the work area, along y; they lie in one tile column.
template <class D>
void GaussColumns(const TPassShape& s, const typename D::Tile& src, typename D::Tile& dst, int c0, int c1)
{
    using Pixel = typename D::Pixel;
    const int count = c1 - c0;
    std::vector<uint8_t> live(static_cast<size_t>(count));
    if (!MarkLiveColumns<D>(src, c0, count, s.y0, s.y1, live.data()))
        return;
    // The planes of rows y - half .. y + half in a ring, each split once.
    const int ring = 2 * s.half + 1;
    const size_t rowSize = size_t(D::kPlanes) * count;
    std::vector<uint32_t> rows(size_t(ring) * rowSize), acc(rowSize);
    std::vector<Pixel> fillRow(static_cast<size_t>(count)), out(static_cast<size_t>(count));
    int next = s.y0;
    for (int y = s.y0; y < s.y1; ++y) {
        for (; next <= std::min(s.y1 - 1, y + s.half); ++next)
            SplitPlanes<D>(StripRow<D>(src, next, c0, count, fillRow.data()), count,
                           rows.data() + size_t(next % ring) * rowSize, count);
        GaussColumnRow<D>(s, y, count, [&](int k) { return rows.data() + size_t((y + k) % ring) * rowSize; },
                          acc.data(), out.data());
        StoreRowSpan(dst, y, c0, c1, out.data(), live.data());
    }
}

// --- Box ----------------------------------------------------------------------
//
// A running sum over the window [j - r, j + r] cut to the work area. The
// count of pixels in the window includes transparent ones; the zero test
// looks r pixels beyond the work area on both sides (inside the image).

// Outputs of count pixels side by side whose windows hold n pixels each,
// from their sums laid out as planes of the given stride.
template <class D, class Acc>
void BoxColumnOut(const TPassShape& s, uint32_t n, int count, const Acc* acc, int stride, typename D::Pixel* out)
{
    if constexpr (sizeof(Acc) == 4) {
        if (n <= kBoxOutMostWindow) {
            if constexpr (D::kPlanes == 4)
                BoxOut32(acc, stride, count, n, out);
            else
                BoxOut8(acc, count, n, out);
            return;
        }
    }
    const uint64_t key = WeightKey<Acc>(uint64_t(n));
    for (int i = 0; i < count; ++i)
        out[i] = OutAt<D>(acc, stride, i, key, *s.reciprocals);
}

// Pixels in the window of work row j of a box along y.
inline uint32_t BoxColumnWindow(const TPassShape& s, int j)
{
    const int r = s.half;
    const int last = int(std::min<int64_t>(s.y1 - 1, int64_t(j) + r));
    return uint32_t(last - int(std::max<int64_t>(s.y0, int64_t(j) - r)) + 1);
}

// Running sums of a row's planes over [from, to): at each j, pixel j + r
// enters the window (when kEnters), the sums are written to sumRow, and
// pixel j - r leaves it (when kLeaves). sums holds the P running sums.
template <int P, bool kEnters, bool kLeaves>
void BoxRunningSums(const uint32_t* planes, int count, int r, int from, int to, uint32_t* sums, uint32_t* sumRow)
{
    // Each plane on its own, its running sum in a register.
    for (int q = 0; q < P; ++q) {
        const uint32_t* plane = planes + size_t(q) * size_t(count);
        uint32_t* written = sumRow + size_t(q) * size_t(count);
        uint32_t sum = sums[q];
        for (int j = from; j < to; ++j) {
            if constexpr (kEnters)
                sum += plane[j + r];
            written[j] = sum;
            if constexpr (kLeaves)
                sum -= plane[j - r];
        }
        sums[q] = sum;
    }
}

// One row of the work area along x through the box: count = x1 - x0 pixels
// in, as many out; planes holds D::kPlanes x count values. In work-area
// positions, pixel j + r enters the window of j, and pixel j - r - 1 has
// left it.
template <class D, class Acc>
void BoxRowLine(const TPassShape& s, const typename D::Pixel* in, uint32_t* planes, uint32_t* sumRow,
                typename D::Pixel* out)
{
    const int r = s.half;
    const int count = s.x1 - s.x0;
    SplitPlanes<D>(in, count, planes, count);
    Acc sums[D::kPlanes] = {};
    auto add = [&](int i) { ForEachPlane<D>([&](auto q) { sums[q] += planes[size_t(q * count + i)]; }); };
    auto remove = [&](int i) { ForEachPlane<D>([&](auto q) { sums[q] -= planes[size_t(q * count + i)]; }); };
    auto windowAt = [&](int j) {
        return int(std::min<int64_t>(count - 1, int64_t(j) + r) - std::max<int64_t>(0, int64_t(j) - r)) + 1;
    };
    for (int i = 0; i < std::min(count, r); ++i)
        add(i);
    if constexpr (sizeof(Acc) == 4) {
        // The window's sums first, then the quotients of each run of equal
        // window sizes (the middle of the row is one) many pixels at once.
        // Pixel j + r enters while j < count - r and pixel j - r leaves
        // while j >= r: the row splits into stretches where each of the two
        // always or never happens, each a loop without tests.
        const int leavesFrom = int(std::min<int64_t>(r, count));
        const int entersUntil = int(std::max<int64_t>(0, int64_t(count) - r));
        const int a = std::min(leavesFrom, entersUntil), b = std::max(leavesFrom, entersUntil);
        uint32_t* running = sums;
        BoxRunningSums<D::kPlanes, true, false>(planes, count, r, 0, a, running, sumRow);
        if (leavesFrom <= entersUntil)
            BoxRunningSums<D::kPlanes, true, true>(planes, count, r, a, b, running, sumRow);
        else
            BoxRunningSums<D::kPlanes, false, false>(planes, count, r, a, b, running, sumRow);
        BoxRunningSums<D::kPlanes, false, true>(planes, count, r, b, count, running, sumRow);
        // Windows cut by one edge of the row alone differ from pixel to
        // pixel; between a and b they are cut by both edges or by neither,
        // and all hold the same count.
        for (int j = 0; j < a; ++j)
            BoxColumnOut<D, Acc>(s, uint32_t(windowAt(j)), 1, sumRow + j, count, out + j);
        if (a < b)
            BoxColumnOut<D, Acc>(s, uint32_t(windowAt(a)), b - a, sumRow + a, count, out + a);
        for (int j = b; j < count; ++j)
            BoxColumnOut<D, Acc>(s, uint32_t(windowAt(j)), 1, sumRow + j, count, out + j);
        return;
    }
    int keyCount = 0;
    uint64_t key = 0;
    for (int j = 0; j < count; ++j) {
        if (int64_t(j) + r < count)
            add(j + r);
        const int n = windowAt(j);
        if (n != keyCount)
            keyCount = n, key = WeightKey<Acc>(uint64_t(n));
        out[j] = D::Out(key, sums, *s.reciprocals);
        if (int64_t(j) - r >= 0)
            remove(j - r);
    }
}

// Rows [r0, r1) of the work area, along x.
template <class D, class Acc>
void BoxRows(const TPassShape& s, const typename D::Tile& src, typename D::Tile& dst, int r0, int r1)
{
    using Pixel = typename D::Pixel;
    const int r = s.half;
    const int lo = int(std::max<int64_t>(0, int64_t(s.x0) - r));
    const int hi = int(std::min<int64_t>(s.width, int64_t(s.x1) + r));
    const int count = s.x1 - s.x0;
    std::vector<Pixel> in(static_cast<size_t>(hi - lo)), out(static_cast<size_t>(count));
    std::vector<uint32_t> planes(size_t(count) * D::kPlanes), sumRow(size_t(count) * D::kPlanes);
    for (int y = r0; y < r1; ++y) {
        if (!RowSpanHasContent(src, y, lo, hi))
            continue;
        LoadRowSpan(src, y, lo, hi, in.data());
        if (AllZero<D>(in.data(), hi - lo))
            continue;
        BoxRowLine<D, Acc>(s, in.data() + (s.x0 - lo), planes.data(), sumRow.data(), out.data());
        StoreRowSpan(dst, y, s.x0, s.x1, out.data());
    }
}

// Columns [c0, c1) of the work area, along y; they lie in one tile column.
template <class D, class Acc>
void BoxColumns(const TPassShape& s, const typename D::Tile& src, typename D::Tile& dst, int c0, int c1)
{
    using Pixel = typename D::Pixel;
    const int r = s.half;
    const int lo = int(std::max<int64_t>(0, int64_t(s.y0) - r));
    const int hi = int(std::min<int64_t>(s.height, int64_t(s.y1) + r));
    const int count = c1 - c0;
    std::vector<uint8_t> live(static_cast<size_t>(count));
    if (!MarkLiveColumns<D>(src, c0, count, lo, hi, live.data()))
        return;
    std::vector<Acc> acc(size_t(D::kPlanes) * count, 0);
    std::vector<Pixel> fillIn(static_cast<size_t>(count)), fillOut(static_cast<size_t>(count));
    std::vector<Pixel> out(static_cast<size_t>(count));
    // Row j + r enters the window of row j and row j - r - 1 leaves it.
    for (int y = s.y0; y < std::min<int64_t>(s.y1, int64_t(s.y0) + r); ++y)
        AddPlanes<D, Acc>(StripRow<D>(src, y, c0, count, fillIn.data()), nullptr, count, acc.data(), count);
    for (int j = s.y0; j < s.y1; ++j) {
        const int64_t enters = int64_t(j) + r, leaves = int64_t(j) - r - 1;
        const Pixel* in = enters < s.y1 ? StripRow<D>(src, int(enters), c0, count, fillIn.data()) : nullptr;
        const Pixel* gone = leaves >= s.y0 ? StripRow<D>(src, int(leaves), c0, count, fillOut.data()) : nullptr;
        AddPlanes<D, Acc>(in, gone, count, acc.data(), count);
        BoxColumnOut<D, Acc>(s, BoxColumnWindow(s, j), count, acc.data(), count, out.data());
        StoreRowSpan(dst, j, c0, c1, out.data(), live.data());
    }
}

} // namespace reru::gauss_detail
