#include "image/DabRows.h"

#include <algorithm>
#include <cstdlib>

#include "image/VectorBlocks.h"

namespace reru {

namespace {

using namespace vector_blocks;

template <class T>
TV_INLINE T Ch(T p, int c)
{
    return (p >> (8 * c)) & 0xFFu;
}

// DabWrite32 with its own source-over, every case by one quotient and
// selects. Onto an empty pixel the quotient gives the colour and alpha
// strength x alpha / 255, and an opaque colour at full strength comes out
// whole; only a zero product of strength and alpha differs (the colour lands
// with alpha 0). An opaque pixel mixes by Div255 with weights o and 255 - o,
// the same quotient over 255, and keeps alpha 255 (a is then at least 65025).
template <class T>
TV_INLINE T Own32(T d, T strength, uint32_t colour)
{
    const T s = strength & 0xFFu;
    const T da = d >> 24;
    const T sa = (colour >> 24) * s;
    const T o = DivBy255(sa);
    const T a = da * 255 + sa - o * da;
    const auto opaque = da == 255;
    const T cw = Pick(opaque, o, sa);
    const T dw = Pick(opaque, 255 - o, (255 - o) * da);
    const T q = Pick(opaque, Splat<T>(255), Max(a, Splat<T>(1)));
    T united = DivBy255(a) << 24;
    for (int c = 0; c < 3; ++c)
        united |= DivExactF(Ch(d, c) * dw + ((colour >> (8 * c)) & 0xFFu) * cw, q) << (8 * c);
    const T v = Pick(a == 0, Splat<T>(colour & 0x00FFFFFFu), united);
    return Pick((strength >> 31) != 0, d, v);
}

// The same over pixels that are all empty, and all opaque.
template <class T>
TV_INLINE T Own32OntoEmpty(T d, T strength, uint32_t colour)
{
    const T sa = (colour >> 24) * (strength & 0xFFu);
    const T v = (colour & 0x00FFFFFFu) | DivBy255(sa) << 24;
    return Pick((strength >> 31) != 0, d, v);
}
template <class T>
TV_INLINE T Own32OntoOpaque(T d, T strength, uint32_t colour)
{
    const T o = DivBy255((colour >> 24) * (strength & 0xFFu));
    T v = Splat<T>(0xFF000000u);
    for (int c = 0; c < 3; ++c)
        v |= DivBy255(Ch(d, c) * (255 - o) + ((colour >> (8 * c)) & 0xFFu) * o) << (8 * c);
    return Pick((strength >> 31) != 0, d, v);
}

// DabWrite32 through the normal blend onto an opaque pixel: alpha stays.
template <class T>
TV_INLINE T Normal32(T d, T strength, uint32_t colour)
{
    const T k = DivBy255((colour >> 24) * (strength & 0xFFu));
    T v = d & 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        v |= DivBy255(((colour >> (8 * c)) & 0xFFu) * k + Ch(d, c) * (255 - k)) << (8 * c);
    return Pick((strength >> 31) != 0, d, v);
}

// A block of eight pixels; blocks wholly over empty or wholly over opaque pixels take the one
// formula that holds there.
template <bool kOwn>
TV_INLINE Lanes Write32Block(Lanes dv, Lanes sv, uint32_t colour)
{
    if constexpr (kOwn) {
        const Lanes da = dv >> 24;
        if (!Any(da != 0))
            return Own32OntoEmpty(dv, sv, colour);
        if (All(da == 255))
            return Own32OntoOpaque(dv, sv, colour);
        return Own32(dv, sv, colour);
    } else {
        return Normal32(dv, sv, colour);
    }
}

// The strengths are the fill's own array, never the pixels.
template <bool kOwn>
TV_CLONES void Row32(uint32_t* __restrict pixels, const int32_t* __restrict strength, int count, uint32_t colour)
{
    int i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        const Lanes sv = Load(strength + i);
        if (All(LaneMask(sv) < 0))
            continue;
        Store(pixels + i, Write32Block<kOwn>(Load(pixels + i), sv, colour));
    }
    // The last pixels as one block padded with unpainted lanes: small dabs
    // have short rows, where a scalar tail would cost as much as the blocks.
    if (i < count) {
        const int n = count - i;
        uint32_t px[kBlock] = {};
        int32_t st[kBlock] = {-1, -1, -1, -1, -1, -1, -1, -1};
        for (int j = 0; j < n; ++j) {
            px[j] = pixels[i + j];
            st[j] = strength[i + j];
        }
        const Lanes dv = Load(px), sv = Load(st);
        Store(px, kOwn ? Own32(dv, sv, colour) : Normal32(dv, sv, colour));
        for (int j = 0; j < n; ++j)
            pixels[i + j] = px[j];
    }
}

// DabWrite8's rules; Mode 0 mixes, 1 unites, 2 keeps the larger value.
template <int Mode, class T>
TV_INLINE T Value8(T dv, T strength, uint32_t value)
{
    const T s = strength & 0xFFu;
    T v;
    if constexpr (Mode == 2)
        v = Max(dv, s);
    else if constexpr (Mode == 1)
        v = Pick(s == 255, Splat<T>(value), DivBy255(dv * 255 + value * s - DivBy255(value * s) * dv));
    else
        v = Pick(s == 255, Splat<T>(value), DivBy255(dv * (255 - s) + value * s));
    return Pick((strength >> 31) != 0, dv, v);
}

template <int Mode>
TV_CLONES void Row8(uint8_t* __restrict pixels, const int32_t* __restrict strength, int count, uint32_t value)
{
    int i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        const Lanes sv = Load(strength + i);
        if (All(LaneMask(sv) < 0))
            continue;
        StoreBytes(pixels + i, Value8<Mode>(LoadBytes(pixels + i), sv, value));
    }
    if (i < count) {
        const int n = count - i;
        uint8_t px[kBlock] = {};
        int32_t st[kBlock] = {-1, -1, -1, -1, -1, -1, -1, -1};
        for (int j = 0; j < n; ++j) {
            px[j] = pixels[i + j];
            st[j] = strength[i + j];
        }
        StoreBytes(px, Value8<Mode>(LoadBytes(px), Load(st), value));
        for (int j = 0; j < n; ++j)
            pixels[i + j] = px[j];
    }
}

// The index quotient n / L (n = scale x (d >> 8) below 2^33, L = outer >> 8
// at most 10^6) through the reciprocal: the product is within 2^-40 of n / L
// and the bias of 2^-24 stays below the 1 / L gap to the next integer, so the
// truncation is the integer quotient.
TV_CLONES void SoftRow(int32_t* __restrict strength, int count, int32_t dx0, int32_t dy2, int32_t outer,
                       const int32_t* __restrict table, double scale, double reciprocal)
{
    for (int i = 0; i < count; ++i) {
        const int32_t dx = dx0 - 8 * i;
        const int32_t d = dx * dx + dy2;
        const int32_t inside = d < outer;
        const int32_t index = int32_t(scale * double((d >> 8) * inside) * reciprocal + 0x1p-24);
        const int32_t v = table[index];
        strength[i] = int32_t(Pick(inside & (v != 0), uint32_t(v), uint32_t(-1)));
    }
}

TV_CLONES void SoftRowBySquare(int32_t* __restrict strength, int count, int32_t dx0, int32_t dy2, int32_t outer,
                               const int32_t* __restrict bySquare)
{
    for (int i = 0; i < count; ++i) {
        const int32_t dx = dx0 - 8 * i;
        const int32_t d = dx * dx + dy2;
        const int32_t inside = d < outer;
        const int32_t v = bySquare[(d >> 8) * inside];
        strength[i] = int32_t(Pick(inside & (v != 0), uint32_t(v), uint32_t(-1)));
    }
}

// SoftRowBySquare and Row32 in one pass: the strengths of a block stay in registers.
template <bool kOwn>
TV_CLONES void SoftRow32(uint32_t* __restrict pixels, int count, int32_t dx0, int32_t dy2, int32_t outer,
                         const int32_t* __restrict bySquare, uint32_t colour)
{
    const LaneMask lane = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < count; i += kBlock) {
        const LaneMask dx = (LaneMask{} + (dx0 - 8 * i)) - 8 * lane;
        const LaneMask d = dx * dx + dy2;
        const LaneMask inside = d < outer;
        const Lanes index = Lanes((d >> 8) & inside);
        const LaneMask v = LaneMask(Lookup(bySquare, index));
        // Lanes past the end count as outside.
        const LaneMask painted = inside & (v != 0) & (lane < count - i);
        if (!Any(painted))
            continue;
        const Lanes sv = Pick(painted, Lanes(v), Splat<Lanes>(~0u));
        if (count - i >= kBlock) {
            Store(pixels + i, Write32Block<kOwn>(Load(pixels + i), sv, colour));
        } else {
            uint32_t px[kBlock] = {};
            for (int j = 0; j < count - i; ++j)
                px[j] = pixels[i + j];
            Store(px, Write32Block<kOwn>(Load(px), sv, colour));
            for (int j = 0; j < count - i; ++j)
                pixels[i + j] = px[j];
        }
    }
}

// Sub-row offsets below 2^20 and squares below 2^40: exact in doubles, and the truncated
// square root of an integer there is its floor (see DabRows.h).
TV_CLONES void Chords(int32_t* __restrict lo, int32_t* __restrict hi, int rows, int32_t firstPy, int32_t stepY,
                      double r2, int32_t cx)
{
    for (int k = 0; k < rows; ++k) {
        const double py = double(firstPy + k * stepY);
        const double q = r2 - py * py;
        // Without branches, so that the vectoriser takes the loop: the root of a clamped value,
        // and the no-chord ends where q is not positive.
        const int32_t t = int32_t(__builtin_sqrt(std::max(q - 1.0, 0.0)));
        const int32_t inside = q > 0.0;
        lo[k] = inside * (cx - t) + (1 - inside) * kNoChord;
        hi[k] = inside * (cx + t) - (1 - inside) * kNoChord;
    }
}

// The floor of the square root of an integer m in 0 .. 2^24: m and the float root are exact or
// correctly rounded, so the truncated root is the floor or one more, which the square tells.
TV_INLINE int32_t FloorSqrt24(int32_t m)
{
    const int32_t t = int32_t(__builtin_sqrtf(float(m)));
    return t - int32_t(t * t > m);
}

// Chords for squares below 2^24 and offsets below 2^15, in 32-bit integers and float roots: eight
// lanes at a time where the double roots take four, and the same chords.
TV_CLONES void Chords24(int32_t* __restrict lo, int32_t* __restrict hi, int rows, int32_t firstPy, int32_t stepY,
                        int32_t r2, int32_t cx)
{
    for (int k = 0; k < rows; ++k) {
        const int32_t py = firstPy + k * stepY;
        const int32_t q = r2 - py * py;
        const int32_t t = FloorSqrt24(std::max(q - 1, 0));
        const int32_t inside = q > 0;
        lo[k] = inside * (cx - t) + (1 - inside) * kNoChord;
        hi[k] = inside * (cx + t) - (1 - inside) * kNoChord;
    }
}

// Both square roots per row are of integers below 2^31, exact in doubles, and truncate to their
// floors (see DabRows.h); the corner indices then follow by shifts, floor and ceiling of / 8.
TV_CLONES void RowSpans(int32_t* __restrict touchLo, int32_t* __restrict touchHi, int32_t* __restrict fullLo,
                        int32_t* __restrict fullHi, int rows, int32_t dy0, int32_t c, int32_t outer)
{
    for (int k = 0; k < rows; ++k) {
        const double a = double(dy0 + 8 * k), b = a + 8.0;
        const double wn = double(outer) - std::min(a * a, b * b);
        const double wf = double(outer) - std::max(a * a, b * b);
        const int32_t sn = int32_t(__builtin_sqrt(std::max(wn - 1.0, 0.0)));
        const int32_t sf = int32_t(__builtin_sqrt(std::max(wf - 1.0, 0.0)));
        // Corners i inside: ceil((-s - c) / 8) .. floor((s - c) / 8).
        const int32_t nlo = -((sn + c) >> 3), nhi = (sn - c) >> 3;
        const int32_t flo = -((sf + c) >> 3), fhi = (sf - c) >> 3;
        // A pixel is touched where either corner is inside, whole where both are (at the far
        // corner row).
        const bool touched = wn > 0.0 && nlo <= nhi;
        touchLo[k] = touched ? nlo - 1 : 0;
        touchHi[k] = touched ? nhi : -1;
        const bool full = wf > 0.0;
        fullLo[k] = full ? flo : 0;
        fullHi[k] = full ? (flo <= fhi ? fhi - 1 : fhi) : -1;
    }
}

template <bool kByColumns, bool kStepOne>
TV_INLINE LaneMask RimInsideAt(const TDabLines& l, LaneMask columns, int x, int row);

// RowSpans for outer below 2^24 and row offsets below 2^15 by FloorSqrt24, the selects as
// arithmetic so that the loop takes vector lanes: the same spans.
TV_CLONES void RowSpans24(int32_t* __restrict touchLo, int32_t* __restrict touchHi, int32_t* __restrict fullLo,
                          int32_t* __restrict fullHi, int rows, int32_t dy0, int32_t c, int32_t outer)
{
    for (int k = 0; k < rows; ++k) {
        const int32_t a = dy0 + 8 * k, b = a + 8;
        const int32_t aa = a * a, bb = b * b;
        const int32_t wn = outer - (aa < bb ? aa : bb);
        const int32_t wf = outer - (aa < bb ? bb : aa);
        const int32_t sn = FloorSqrt24(wn > 1 ? wn - 1 : 0);
        const int32_t sf = FloorSqrt24(wf > 1 ? wf - 1 : 0);
        const int32_t nlo = -((sn + c) >> 3), nhi = (sn - c) >> 3;
        const int32_t flo = -((sf + c) >> 3), fhi = (sf - c) >> 3;
        const int32_t touched = int32_t(wn > 0) & int32_t(nlo <= nhi);
        touchLo[k] = touched * (nlo - 1);
        touchHi[k] = touched * nhi - (1 - touched);
        const int32_t full = int32_t(wf > 0);
        fullLo[k] = full * flo;
        fullHi[k] = full * (fhi - int32_t(flo <= fhi)) - (1 - full);
    }
}

// Inside samples of the eight pixels x .. x + 7 of a row (signed lanes: chord ends run far
// outside the pixel where there is none). With step 1 every sub-position is sampled and a line
// counts the length of its chord within the pixel.
template <bool kByColumns, bool kStepOne>
TV_INLINE LaneMask RimInside(const TDabLines& l, int x, int row)
{
    const LaneMask lane = {0, 1, 2, 3, 4, 5, 6, 7};
    return RimInsideAt<kByColumns, kStepOne>(l, LaneMask{} + x + lane, x, row);
}

// The same for any columns of one row by sub-rows (columns holds each lane's pixel), or for the
// columns x .. x + 7 by sub-columns.
template <bool kByColumns, bool kStepOne>
TV_INLINE LaneMask RimInsideAt(const TDabLines& l, LaneMask columns, int x, int row)
{
    const LaneMask count = LaneMask{} + l.count;
    LaneMask base;
    const int32_t* lo;
    const int32_t* hi;
    if constexpr (kByColumns) {
        base = LaneMask{} + row * l.count;
        lo = l.lo + (x - l.first);
        hi = l.hi + (x - l.first);
    } else {
        base = columns * l.count;
        lo = l.lo + (row - l.first);
        hi = l.hi + (row - l.first);
    }
    const LaneMask zero = {};
    const LaneMask end = base + count;
    LaneMask inside = {};
    for (int k = 0; k < l.lines; ++k, lo += l.stride, hi += l.stride) {
        LaneMask a, b;
        if constexpr (kByColumns) {
            a = LaneMask(Load(lo));
            b = LaneMask(Load(hi)) + 1;
        } else {
            a = LaneMask{} + *lo;
            b = LaneMask{} + (*hi + 1);
        }
        LaneMask n;
        if constexpr (kStepOne) {
            n = (b < end ? b : end) - (a > base ? a : base);
        } else {
            // Samples below v: ceil(v / step) by the magic, for v clamped to 0 .. count.
            a -= base;
            b -= base;
            a = a < zero ? zero : (a > count ? count : a);
            b = b < zero ? zero : (b > count ? count : b);
            const LaneMask up = LaneMask{} + (l.step - 1);
            n = (((b + up) * l.magic) >> 20) - (((a + up) * l.magic) >> 20);
        }
        inside += n > zero ? n : zero;
    }
    return inside;
}

template <bool kByColumns, bool kStepOne>
TV_INLINE Lanes RimCoverage(const TDabLines& l, int x, int row)
{
    return DivExactF(Lanes(RimInside<kByColumns, kStepOne>(l, x, row)) * 255u, Splat<Lanes>(uint32_t(l.samples)));
}

// Each pixel becomes the larger of itself and its coverage of cap (inside x 255 / samples rounded
// down, by DivExactF: quotients to 255, divisors to 2^16), or without anti-aliasing cap where the
// coverage reaches 128.
TV_INLINE Lanes RimValues(LaneMask inside, const TDabLines& l, uint32_t cap, bool antiAlias)
{
    const Lanes cov = DivExactF(Lanes(inside) * 255u, Splat<Lanes>(uint32_t(l.samples)));
    return antiAlias ? DivBy255(cov * cap) : Pick(LaneMask(cov) >= 128, Splat<Lanes>(cap), Lanes{});
}

template <bool kByColumns, bool kStepOne>
TV_CLONES void RimKeepLarger(const TDabRimRun* runs, int count, TDabLines l, uint32_t cap, bool antiAlias)
{
    for (int r = 0; r < count; ++r) {
        uint8_t* __restrict p = runs[r].pixels;
        const int n = runs[r].count;
        if constexpr (!kByColumns) {
            // The two short rims of one row (either side of its inner run) share the row's
            // lines: one block of lanes counts both.
            if (r + 1 < count && runs[r + 1].row == runs[r].row && n + runs[r + 1].count <= kBlock) {
                const TDabRimRun& second = runs[r + 1];
                const LaneMask lane = {0, 1, 2, 3, 4, 5, 6, 7};
                const LaneMask columns = LaneMask(
                    Pick(lane < n, Lanes(LaneMask{} + runs[r].x + lane), Lanes(LaneMask{} + second.x + lane - n)));
                const Lanes v =
                    RimValues(RimInsideAt<false, kStepOne>(l, columns, 0, runs[r].row), l, cap, antiAlias);
                for (int j = 0; j < n; ++j)
                    p[j] = uint8_t(std::max<uint32_t>(p[j], v[j]));
                for (int j = 0; j < second.count; ++j)
                    second.pixels[j] = uint8_t(std::max<uint32_t>(second.pixels[j], v[n + j]));
                ++r;
                continue;
            }
        }
        for (int i = 0; i < n; i += kBlock) {
            const Lanes v = RimValues(RimInside<kByColumns, kStepOne>(l, runs[r].x + i, runs[r].row), l, cap,
                                      antiAlias);
            if (n - i >= kBlock) {
                StoreBytes(p + i, Max(LoadBytes(p + i), v));
            } else {
                for (int j = 0; j < n - i; ++j)
                    p[i + j] = uint8_t(std::max<uint32_t>(p[i + j], v[j]));
            }
        }
    }
}

template <bool kByColumns, bool kStepOne>
TV_CLONES void RimStrengths(int32_t* __restrict strength, int n, int x0, int row, TDabLines l, uint32_t s,
                            bool antiAlias)
{
    for (int i = 0; i < n; i += kBlock) {
        const Lanes cov = RimCoverage<kByColumns, kStepOne>(l, x0 + i, row);
        const Lanes v = antiAlias ? DivBy255(cov * s) : Pick(LaneMask(cov) >= 128, Splat<Lanes>(s), Splat<Lanes>(~0u));
        if (n - i >= kBlock) {
            Store(reinterpret_cast<uint32_t*>(strength + i), v);
        } else {
            for (int j = 0; j < n - i; ++j)
                strength[i + j] = int32_t(v[j]);
        }
    }
}

} // namespace

void DabRimKeepLarger8(const TDabRimRun* runs, int count, const TDabLines& lines, uint8_t cap, bool antiAlias)
{
    if (count <= 0)
        return;
    if (lines.byColumns)
        lines.step == 1 ? RimKeepLarger<true, true>(runs, count, lines, cap, antiAlias)
                        : RimKeepLarger<true, false>(runs, count, lines, cap, antiAlias);
    else
        lines.step == 1 ? RimKeepLarger<false, true>(runs, count, lines, cap, antiAlias)
                        : RimKeepLarger<false, false>(runs, count, lines, cap, antiAlias);
}

void DabRimStrengths(int32_t* strength, int n, int x0, int row, const TDabLines& lines, int32_t s, bool antiAlias)
{
    if (n <= 0)
        return;
    const uint32_t us = uint32_t(s);
    if (lines.byColumns)
        lines.step == 1 ? RimStrengths<true, true>(strength, n, x0, row, lines, us, antiAlias)
                        : RimStrengths<true, false>(strength, n, x0, row, lines, us, antiAlias);
    else
        lines.step == 1 ? RimStrengths<false, true>(strength, n, x0, row, lines, us, antiAlias)
                        : RimStrengths<false, false>(strength, n, x0, row, lines, us, antiAlias);
}

namespace {

// Offsets whose squares fit the 32-bit lanes of the float-root paths.
constexpr int64_t kSmallOffset = int64_t(1) << 15;
constexpr int64_t kSmallSquare = int64_t(1) << 24;

bool SmallOffsets(int64_t first, int64_t last) { return std::max(std::abs(first), std::abs(last)) < kSmallOffset; }

} // namespace

void DabRowSpans(int32_t* touchLo, int32_t* touchHi, int32_t* fullLo, int32_t* fullHi, int rows, int32_t dy0,
                 int32_t c, int32_t outer)
{
    if (rows > 0 && outer >= 0 && outer < kSmallSquare && SmallOffsets(dy0, int64_t(dy0) + 8 * int64_t(rows)))
        RowSpans24(touchLo, touchHi, fullLo, fullHi, rows, dy0, c, outer);
    else
        RowSpans(touchLo, touchHi, fullLo, fullHi, rows, dy0, c, outer);
}

void DabSubRowChords(int32_t* lo, int32_t* hi, int rows, int32_t firstPy, int32_t stepY, int64_t r2, int32_t cx)
{
    if (rows > 0 && r2 >= 0 && r2 < kSmallSquare &&
        SmallOffsets(firstPy, int64_t(firstPy) + int64_t(rows - 1) * stepY))
        Chords24(lo, hi, rows, firstPy, stepY, int32_t(r2), cx);
    else
        Chords(lo, hi, rows, firstPy, stepY, double(r2), cx);
}

int32_t DabCeilDivMagic(int32_t step) { return int32_t(((int64_t(1) << 20) + step - 1) / step); }

void SoftDabStrengthsBySquare(int32_t* strength, int count, int32_t dx0, int32_t dy2, int32_t outer,
                              const int32_t* bySquare)
{
    SoftRowBySquare(strength, count, dx0, dy2, outer, bySquare);
}

void SoftDabStrengths(int32_t* strength, int count, int32_t dx0, int32_t dy2, int32_t outer, const int32_t* table,
                      int32_t scale)
{
    SoftRow(strength, count, dx0, dy2, outer, table, double(scale), 1.0 / double(outer >> 8));
}

void DabSoftRow32(uint32_t* pixels, int count, int32_t dx0, int32_t dy2, int32_t outer, const int32_t* bySquare,
                  uint32_t colour, bool ownBlend)
{
    if (count <= 0)
        return;
    if (ownBlend)
        SoftRow32<true>(pixels, count, dx0, dy2, outer, bySquare, colour);
    else
        SoftRow32<false>(pixels, count, dx0, dy2, outer, bySquare, colour);
}

void DabWriteRow32(uint32_t* pixels, const int32_t* strength, int count, uint32_t colour, bool ownBlend)
{
    if (ownBlend)
        Row32<true>(pixels, strength, count, colour);
    else
        Row32<false>(pixels, strength, count, colour);
}

void DabWriteRow8(uint8_t* pixels, const int32_t* strength, int count, uint8_t value, bool keepLarger,
                  bool unionMode)
{
    if (keepLarger)
        Row8<2>(pixels, strength, count, value);
    else if (unionMode)
        Row8<1>(pixels, strength, count, value);
    else
        Row8<0>(pixels, strength, count, value);
}

} // namespace reru
