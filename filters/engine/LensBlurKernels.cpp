// Built with -fno-math-errno (square roots of vectors need no errno) and
// -ffp-contract=off (no fused multiply-add may change a sum); see
// CMakeLists.txt.

#include "filters/engine/LensBlurKernels.h"

#include <cmath>
#include <cstring>

#include "image/VectorBlocks.h"

namespace reru::lens_detail {

namespace {

using D4 = double __attribute__((vector_size(32)));
using I4 = int32_t __attribute__((vector_size(16)));
using I8 = int32_t __attribute__((vector_size(32)));
using U4 = uint32_t __attribute__((vector_size(16)));
using L4 = int64_t __attribute__((vector_size(32)));

// Copying through memcpy lets p be any double's address; a plain vector load would demand 32-byte
// alignment. The two loaders below do the same.
TV_INLINE D4 LoadD4(const double* p)
{
    D4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

TV_INLINE I8 LoadI8(const int32_t* p)
{
    I8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

TV_INLINE I4 LoadI4(const int32_t* p)
{
    I4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One colour byte from its mean power, truncated and capped at 255. A square root serves exponent
// 2 without touching the roots' tables.
TV_INLINE uint32_t Channel(double base, bool square, CLensRoots* roots)
{
    if (!square)
        return roots->Root(base);
    // Written as a negation so that a base that is not a number gives 0 too.
    if (!(base > 0))
        return 0;
    const double c = std::sqrt(base);
    return c >= 255 ? 255 : uint32_t(c);
}

// The pixel of totals t (alpha, red, green, blue): alpha the mean alpha,
// each colour (S / n / m)^(1 / p) with m that mean.
TV_INLINE uint32_t Finish(D4 t, double n, bool square, CLensRoots* roots)
{
    // With n = 2, an alpha total of 510 and a colour total of 12750000, the mean alpha is 255 and
    // the base 6375000 / 255 = 25000; for exponent 2 its root 158.1 gives byte 158.
    const D4 q = t / n;
    const double m = q[0];
    // Without any alpha there is no colour to recover, and the division by m below would have a
    // zero divisor.
    if (m == 0)
        return 0;
    const uint32_t a = m >= 255 ? 255 : m > 0 ? uint32_t(m) : 0;
    const D4 base = q / m;
    return a << 24 | Channel(base[1], square, roots) << 16 | Channel(base[2], square, roots) << 8 |
           Channel(base[3], square, roots);
}

// Four pixels at once, channel by channel across them: the same divisions
// and roots as Finish, so the same bytes. Other exponents take Finish.
TV_INLINE void Finish4(D4 t0, D4 t1, D4 t2, D4 t3, double n, bool square, CLensRoots* roots, uint32_t* out)
{
    if (!square) {
        out[0] = Finish(t0, n, square, roots);
        out[1] = Finish(t1, n, square, roots);
        out[2] = Finish(t2, n, square, roots);
        out[3] = Finish(t3, n, square, roots);
        return;
    }
    const D4 top = {255, 255, 255, 255}, zero = {0, 0, 0, 0};
    const D4 m = D4{t0[0], t1[0], t2[0], t3[0]} / n;
    const auto bytes = [](D4 v) TV_LAMBDA_INLINE { return U4(__builtin_convertvector(v, I4)); }; // v in 0 .. 255
    // A comparison gives 64-bit lanes of all ones or zero; narrowed to 32 bits they stay so and
    // can mask pixels.
    const auto lanes = [](L4 mask) TV_LAMBDA_INLINE { return U4(__builtin_convertvector(mask, I4)); };
    U4 pixel = bytes(m >= 255 ? top : m > 0 ? m : zero) << 24;
    const auto channel = [&](D4 sum) TV_LAMBDA_INLINE {
        // Divided by n first and by m second, as Finish does; dividing once by n * m could round
        // differently and change a byte.
        const D4 base = sum / n / m;
        const D4 c = {std::sqrt(base[0]), std::sqrt(base[1]), std::sqrt(base[2]), std::sqrt(base[3])};
        // A root that is not a number fails c < 255 and becomes 255 before the conversion to int;
        // the mask on base then clears that lane, as Channel does by returning 0.
        return lanes(base > 0) & bytes(c < 255 ? c : top);
    };
    pixel |= channel(D4{t0[1], t1[1], t2[1], t3[1]}) << 16;
    pixel |= channel(D4{t0[2], t1[2], t2[2], t3[2]}) << 8;
    pixel |= channel(D4{t0[3], t1[3], t2[3], t3[3]});
    // Where the mean alpha is zero, a positive colour sum divides to infinity and would leave 255
    // in its byte, so the whole pixel is cleared.
    pixel &= lanes(m != 0);
    std::memcpy(out, &pixel, sizeof pixel);
}

} // namespace

// Pixels from .. to - 1 of a row from integer entries. Only pixel 0 sums the whole disc; later
// ones add the change from their left neighbour, so a piece starting further right needs the
// totals of pixel from - 1 in args.state. Whole numbers in doubles add exactly up to 2^53, so
// sliding gathers no rounding error and one total for the whole disc is enough.
TV_CLONES void ExactRow(const TLensRowArgs& args, int from, int to)
{
    const int spans = args.spans;
    const bool square = args.exponent == 2.0;
    const auto row = [&args](int s) { return static_cast<const int32_t*>(args.rows[s]); };

    D4 t = LoadD4(args.state);
    int x = from;
    if (x == 0) {
        t = D4{0, 0, 0, 0};
        for (int s = 0; s < spans; ++s) {
            const int32_t* e = row(s);
            const int c = args.half[s];
            I4 sum = {0, 0, 0, 0};
            // Summed in 32-bit lanes, so one disc row's sum has to fit an int32_t; the total over
            // the rows is kept in doubles.
            for (int dx = -c; dx <= c; ++dx)
                sum += LoadI4(e + 4 * dx);
            t += __builtin_convertvector(sum, D4);
        }
        args.out[0] = Finish(t, args.count, square, args.roots);
        x = 1;
    }
    // Disc row by disc row over the piece: each row's entering and leaving
    // entries run as two long streams, which the processor fetches ahead,
    // and the changes gather in a small block that stays in the nearest
    // cache.
    const int n = to - x;
    if (n <= 0)
        return;
    alignas(32) int32_t d[4 * kLensPieceMost];
    std::memset(d, 0, sizeof(int32_t) * 4 * size_t(n));
    const int pairs = n / 2;
    for (int s = 0; s < spans; ++s) {
        // From pixel x - 1 to x the span gains entry x + c and loses x - 1 - c: with c = 3 and x =
        // 10 it covers 7 to 13, so 13 enters and 6 leaves. The rows must therefore be readable c
        // entries beyond the piece on both sides.
        const int c = args.half[s];
        const int32_t* in = row(s) + 4 * (x + c);
        const int32_t* out = row(s) + 4 * (x - 1 - c);
        for (int i = 0; i < pairs; ++i) {
            // Two pixels of four channels at a time; an odd last pixel is taken by the half-width
            // step below.
            const I8 v = LoadI8(d + 8 * i) + (LoadI8(in + 8 * i) - LoadI8(out + 8 * i));
            std::memcpy(d + 8 * i, &v, sizeof v);
        }
        if (n % 2) {
            const I4 v = LoadI4(d + 8 * pairs) + (LoadI4(in + 8 * pairs) - LoadI4(out + 8 * pairs));
            std::memcpy(d + 8 * pairs, &v, sizeof v);
        }
    }
    uint32_t* o = args.out + (x - from);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // The block holds changes, not totals, so each pixel builds on the one before: a total of
        // 100 with changes 5, -2, 0 and 4 gives 105, 103, 103 and 107.
        const D4 t0 = t + __builtin_convertvector(LoadI4(d + 4 * i), D4);
        const D4 t1 = t0 + __builtin_convertvector(LoadI4(d + 4 * i + 4), D4);
        const D4 t2 = t1 + __builtin_convertvector(LoadI4(d + 4 * i + 8), D4);
        t = t2 + __builtin_convertvector(LoadI4(d + 4 * i + 12), D4);
        Finish4(t0, t1, t2, t, args.count, square, args.roots, o + i);
    }
    for (; i < n; ++i) {
        t += __builtin_convertvector(LoadI4(d + 4 * i), D4);
        o[i] = Finish(t, args.count, square, args.roots);
    }
    std::memcpy(args.state, &t, sizeof t);
}

// The same sliding for entries in doubles, whose sums round, so the order of additions decides the
// bytes. args.state therefore keeps one running sum per disc row, four doubles each, and every
// pixel adds these sums from the first disc row to the last. Pieces of a row have to be run from
// left to right.
TV_CLONES void OrderedRow(const TLensRowArgs& args, int from, int to)
{
    const int spans = args.spans;
    const bool square = args.exponent == 2.0;
    const auto row = [&args](int s) { return static_cast<const double*>(args.rows[s]); };
    double* sums = args.state;

    int x = from;
    if (x == 0) {
        D4 t = {0, 0, 0, 0};
        for (int s = 0; s < spans; ++s) {
            const double* e = row(s);
            const int c = args.half[s];
            D4 v = {0, 0, 0, 0};
            for (int dx = -c; dx <= c; ++dx)
                v += LoadD4(e + 4 * dx);
            // Stored before the early return below, so a piece that is only pixel 0 still leaves
            // the sums its successor slides on.
            std::memcpy(sums + 4 * s, &v, sizeof v);
            t += v;
        }
        args.out[0] = Finish(t, args.count, square, args.roots);
        x = 1;
    }
    // Disc row by disc row over the piece, four rows side by side: each
    // row's running sum moves along the piece, and each pixel's total,
    // kept in a small block in the nearest cache, takes the four in turn.
    const int n = to - x;
    if (n <= 0)
        return;
    alignas(32) double totals[4 * kLensPieceMost] = {};
    int s = 0;
    for (; s + 4 <= spans; s += 4) {
        const int c0 = args.half[s], c1 = args.half[s + 1], c2 = args.half[s + 2], c3 = args.half[s + 3];
        const double* in0 = row(s) + 4 * (x + c0);
        const double* out0 = row(s) + 4 * (x - 1 - c0);
        const double* in1 = row(s + 1) + 4 * (x + c1);
        const double* out1 = row(s + 1) + 4 * (x - 1 - c1);
        const double* in2 = row(s + 2) + 4 * (x + c2);
        const double* out2 = row(s + 2) + 4 * (x - 1 - c2);
        const double* in3 = row(s + 3) + 4 * (x + c3);
        const double* out3 = row(s + 3) + 4 * (x - 1 - c3);
        D4 v0 = LoadD4(sums + 4 * s), v1 = LoadD4(sums + 4 * s + 4), v2 = LoadD4(sums + 4 * s + 8),
           v3 = LoadD4(sums + 4 * s + 12);
        for (int i = 0; i < 4 * n; i += 4) {
            v0 += LoadD4(in0 + i) - LoadD4(out0 + i);
            v1 += LoadD4(in1 + i) - LoadD4(out1 + i);
            v2 += LoadD4(in2 + i) - LoadD4(out2 + i);
            v3 += LoadD4(in3 + i) - LoadD4(out3 + i);
            // The brackets keep the order of adding one disc row after another; pairing the sums,
            // as in (v0 + v1) + (v2 + v3), could round differently.
            const D4 t = (((LoadD4(totals + i) + v0) + v1) + v2) + v3;
            std::memcpy(totals + i, &t, sizeof t);
        }
        std::memcpy(sums + 4 * s, &v0, sizeof v0);
        std::memcpy(sums + 4 * s + 4, &v1, sizeof v1);
        std::memcpy(sums + 4 * s + 8, &v2, sizeof v2);
        std::memcpy(sums + 4 * s + 12, &v3, sizeof v3);
    }
    // The one to three disc rows left over follow in the same order.
    for (; s < spans; ++s) {
        const int c = args.half[s];
        const double* in = row(s) + 4 * (x + c);
        const double* out = row(s) + 4 * (x - 1 - c);
        D4 v = LoadD4(sums + 4 * s);
        for (int i = 0; i < 4 * n; i += 4) {
            v += LoadD4(in + i) - LoadD4(out + i);
            const D4 t = LoadD4(totals + i) + v;
            std::memcpy(totals + i, &t, sizeof t);
        }
        std::memcpy(sums + 4 * s, &v, sizeof v);
    }
    // Starts one pixel further on when pixel 0 was written above.
    uint32_t* o = args.out + (x - from);
    int i = 0;
    for (; i + 4 <= n; i += 4)
        Finish4(LoadD4(totals + 4 * i), LoadD4(totals + 4 * i + 4), LoadD4(totals + 4 * i + 8),
                LoadD4(totals + 4 * i + 12), args.count, square, args.roots, o + i);
    for (; i < n; ++i)
        o[i] = Finish(LoadD4(totals + 4 * i), args.count, square, args.roots);
}

// Adds one disc row's sliding sum to the totals of a whole row of pixels. The totals have to start
// at zero, and the order of the calls is the order of the additions, so it affects the rounding.
// Pixel 0 is handled without a check, so width must be at least 1.
TV_CLONES void AddDiscRow(const double* entries, int half, int width, double* totals)
{
    D4 v = {0, 0, 0, 0};
    for (int dx = -half; dx <= half; ++dx)
        v += LoadD4(entries + 4 * dx);
    D4 t = LoadD4(totals) + v;
    std::memcpy(totals, &t, sizeof t);
    for (int x = 1; x < width; ++x) {
        v += LoadD4(entries + 4 * (x + half)) - LoadD4(entries + 4 * (x - 1 - half));
        t = LoadD4(totals + 4 * x) + v;
        std::memcpy(totals + 4 * x, &t, sizeof t);
    }
}

// Turns totals gathered by AddDiscRow into pixels; the last one to three go singly through Finish,
// with the same results as in a group of four.
TV_CLONES void FinishRow(const double* totals, int width, double count, double exponent, CLensRoots* roots,
                         uint32_t* out)
{
    const bool square = exponent == 2.0;
    int x = 0;
    for (; x + 4 <= width; x += 4)
        Finish4(LoadD4(totals + 4 * x), LoadD4(totals + 4 * x + 4), LoadD4(totals + 4 * x + 8),
                LoadD4(totals + 4 * x + 12), count, square, roots, out + x);
    for (; x < width; ++x)
        out[x] = Finish(LoadD4(totals + 4 * x), count, square, roots);
}

// Prepares the roots for one exponent and has to run before Root. For exponents 1 to 8 it tables
// the powers of the byte values and, for 256 steps within each power of two, the byte at which a
// search starts.
void CLensRoots::Build(double exponent)
{
    inverse_ = 1 / exponent;
    // Root passes on only positive bases, so -1 matches none of them and a root kept from an
    // earlier exponent cannot be returned.
    lastBase_ = -1;
    tabled_ = exponent >= 1 && exponent <= 8;
    if (!tabled_)
        return;
    for (int k = 0; k <= 256; ++k)
        powers_[k] = std::pow(double(k), exponent);
    topExponent_ = std::ilogb(powers_[255]);
    start_.assign(size_t(topExponent_ + 1) * 256, 0);
    int k = 0;
    for (int e = 0; e <= topExponent_; ++e)
        for (int m = 0; m < 256; ++m) {
            const double b = std::ldexp(1.0 + m / 256.0, e);
            // b only grows over both loops, so k carries on from the last step instead of starting
            // again. Each entry is the largest byte whose power does not exceed the step's lower
            // end.
            while (k < 255 && powers_[k + 1] <= b)
                ++k;
            start_[size_t(e) * 256 + size_t(m)] = uint8_t(k);
        }
}

uint32_t CLensRoots::Slow(double base)
{
    // Remembers the last root, so equal bases in a row cost a single pow.
    if (base != lastBase_) {
        const double c = std::pow(base, inverse_);
        lastRoot_ = c >= 255 ? 255 : uint32_t(c);
        lastBase_ = base;
    }
    return lastRoot_;
}

// The truncated root without calling pow in most of the range: the table gives a byte at or just
// below the answer, and the powers settle it. The result has to equal Slow's for the same base.
uint32_t CLensRoots::Root(double base)
{
    if (!(base > 0))
        return 0;
    if (!tabled_)
        return Slow(base);
    // Far enough from k^p that pow, within an ulp or so of the true root,
    // lands on the same side of k.
    constexpr double kHair = 1e-9;
    int k = 0;
    if (base >= 1) {
        uint64_t bits;
        std::memcpy(&bits, &base, sizeof bits);
        // The base is positive, so the sign bit is clear and the shift leaves the biased exponent.
        // For 520 that is 9, and the next eight bits are 4, as 520 = 512 x (1 + 4 / 256).
        const int e = int(bits >> 52) - 1023;
        if (e > topExponent_) {
            k = 255;
        } else {
            k = start_[size_t(e) * 256 + size_t((bits >> 44) & 0xFF)];
            // A step can straddle a power. For exponent 3, base 729.5 falls in the step starting
            // at 728, whose entry is 8; as 9^3 = 729 is not above the base, k moves on to 9.
            while (k < 255 && base >= powers_[k + 1])
                ++k;
        }
    }
    // Close to a power, pow may land on either side of the whole number: for exponent 3 and base
    // 729 it may give 9 or a hair less. Only pow itself can tell which byte Slow would return.
    // Byte 0 has no lower boundary to test and 255 no upper one.
    if ((k > 0 && base < powers_[k] * (1 + kHair)) || (k < 255 && base > powers_[k + 1] * (1 - kHair)))
        return Slow(base);
    return uint32_t(k);
}

} // namespace reru::lens_detail
