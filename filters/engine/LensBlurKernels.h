#pragma once

// The inner loops of the lens blur (LensBlurRows.h), built for AVX2 where
// the processor has it and for the x86-64 baseline elsewhere; both give the
// same bytes.

#include <cstdint>
#include <vector>

namespace reru::lens_detail {

// The most columns one call works through.
constexpr int kLensPieceMost = 128;

// The colour byte trunc(base^(1 / p)), capped at 255, as pow gives it,
// without pow for most bases: the byte is the largest k with k^p <= base,
// read from a table of those powers, and only a base within a hair of one
// of them (where pow's rounding could fall either side) takes pow itself.
// A flat colour gives the same base again and again, so the last such base
// is remembered. Exponents outside 1 .. 8 always take pow.
class CLensRoots {
public:
    void Build(double exponent);
    uint32_t Root(double base);

private:
    uint32_t Slow(double base);

    double inverse_ = 0.5;
    bool tabled_ = false;
    double powers_[257] = {}; // k^p
    int topExponent_ = 0;      // the binary exponent of 255^p
    std::vector<uint8_t> start_; // per binary exponent and top 8 mantissa bits, the byte at the bucket's start
    double lastBase_ = -1;
    uint32_t lastRoot_ = 0;
};

// One output row, or the columns from .. to - 1 of it (at most
// kLensPieceMost of them), columns counted from x0. Each disc row's entries are addressed from its entry of column x0:
// entry dx lies dx entries further on, dx from -radius to width - 1 +
// radius. An entry is four numbers: alpha and alpha times red, green and
// blue raised to the exponent.
struct TLensRowArgs {
    const void* const* rows = nullptr; // one per disc row, top to bottom
    const int* half = nullptr;         // the disc row's half-width c
    int spans = 0;
    double count = 1;    // pixels in the disc
    double exponent = 2; // the square root is taken where it is 2
    CLensRoots* roots = nullptr; // for the other exponents
    // What carries from one piece of the row to the next: ExactRow the
    // pixel's totals (4), OrderedRow each disc row's running sum (4 per disc
    // row). Set up by the piece that starts at column 0.
    double* state = nullptr;
    uint32_t* out = nullptr; // the pixel of column x at out[x - from]
};

// Entries as 32-bit integers (exponent 2, half-widths up to 64, so a disc
// row's sum and a pixel's change stay below 2^31): sums in any order.
void ExactRow(const TLensRowArgs& args, int from, int to);
// Entries as doubles: per disc row a running sum that adds the entering
// entry minus the leaving one, per pixel the rows' sums added in turn.
void OrderedRow(const TLensRowArgs& args, int from, int to);

// The same one disc row at a time: totals (4 per pixel, zero before the
// first row) grow by one disc row's running sums.
void AddDiscRow(const double* entries, int half, int width, double* totals);
void FinishRow(const double* totals, int width, double count, double exponent, CLensRoots* roots, uint32_t* out);

} // namespace reru::lens_detail
