#pragma once

// The dab write rules over a run of pixels at once: the circular dab fills
// first work out the strength of every pixel of a row, then write the row a
// tile segment at a time through these, in vector blocks. Each gives the same
// bytes as DabWrite32 / DabWrite8 pixel by pixel (CircleDab.h), which stay
// the reference.

#include <cstdint>

namespace reru {

// Pixel i takes the dab at strength[i] (0 .. 255); a negative strength leaves
// it alone.
void DabWriteRow32(uint32_t* pixels, const int32_t* strength, int count, uint32_t colour, bool ownBlend);
void DabWriteRow8(uint8_t* pixels, const int32_t* strength, int count, uint8_t value, bool keepLarger,
                  bool unionMode);

// Strengths of a soft dab along a row: pixel i sits at dx0 - 8 i from the
// centre on the 1/8-pixel grid, dy2 is the squared distance of the row. A
// pixel inside (d = dx^2 + dy2 below outer) takes table[scale x (d >> 8) /
// (outer >> 8)], and keeps -1 where it is outside or the entry is 0. For dabs
// above radius 3, whose table index drops the low 8 bits of d.
void SoftDabStrengths(int32_t* strength, int count, int32_t dx0, int32_t dy2, int32_t outer, const int32_t* table,
                      int32_t scale);
// The same through a table of the strength by d >> 8 (entries 0 .. outer >> 8).
void SoftDabStrengthsBySquare(int32_t* strength, int count, int32_t dx0, int32_t dy2, int32_t outer,
                              const int32_t* bySquare);

// SoftDabStrengthsBySquare and DabWriteRow32 over the same pixels in one pass.
void DabSoftRow32(uint32_t* pixels, int count, int32_t dx0, int32_t dy2, int32_t outer, const int32_t* bySquare,
                  uint32_t colour, bool ownBlend);

// Hard dabs worked out from the disc's chords.

// Absolute sub-columns of no chord: kept far outside any pixel, and far from overflow.
constexpr int32_t kNoChord = 1 << 29;

// The chord of each sampled sub-row k (sub-row firstPy + k x stepY from the centre) of a disc of
// squared radius r2 around sub-column cx (or of sub-columns, the axes swapped): lo[k] .. hi[k]
// are the sub-columns c with (c - cx)^2 < r2 (kNoChord, -kNoChord where none are). Offsets below 2^20, r2 below 2^40; there
// the truncated double square root of an integer is its floor (below k^2 it stays more than
// 1 / 2k under k, far more than half a unit in the last place).
void DabSubRowChords(int32_t* lo, int32_t* hi, int rows, int32_t firstPy, int32_t stepY, int64_t r2, int32_t cx);
// For each row k of a disc of squared radius outer on the 1/8-pixel grid (the row's corners at
// dy0 + 8 k and dy0 + 8 k + 8 from the centre, pixel i's at c + 8 i and c + 8 i + 8; squares
// below 2^31): the pixels with a corner inside (squared distance below outer), touchLo[k] ..
// touchHi[k], and those with all four corners inside, fullLo[k] .. fullHi[k]. A span without
// pixels has lo > hi.
void DabRowSpans(int32_t* touchLo, int32_t* touchHi, int32_t* fullLo, int32_t* fullHi, int rows, int32_t dy0,
                 int32_t c, int32_t outer);
// ceil(v / step) = (v + step - 1) x magic >> 20 for v and step up to 256: the magic of a step.
int32_t DabCeilDivMagic(int32_t step);

// The chords of a hard dab's sampled lines (DabSubRowChords): each pixel has `lines` sampled
// sub-rows (or, byColumns, sub-columns), the chord of line k of pixel row (column) p at
// lo[k x stride + p - first] .. hi[...], as absolute sub-columns (sub-rows). Along a line every
// step-th of the count sub-positions across the pixel is sampled (magic: DabCeilDivMagic(step)),
// samples in all per pixel. Read in blocks of eight pixels: by columns the arrays must hold
// eight entries past the last pixel.
struct TDabLines {
    const int32_t* lo = nullptr;
    const int32_t* hi = nullptr;
    int32_t stride = 0, lines = 0, first = 0;
    int32_t count = 1, step = 1, magic = 0, samples = 1;
    bool byColumns = false;
};

// Pixels x .. x + count - 1 of one row of a hard dab's rim, at pixels.
struct TDabRimRun {
    uint8_t* pixels;
    int32_t x, count, row;
};
// Every pixel of the runs becomes the larger of itself and its coverage (inside samples x 255 /
// samples, rounded down) of cap, or without anti-aliasing cap where the coverage reaches 128.
void DabRimKeepLarger8(const TDabRimRun* runs, int count, const TDabLines& lines, uint8_t cap, bool antiAlias);
// The strengths of those pixels: coverage x s / 255, or without anti-aliasing s where the
// coverage reaches 128 and -1 (not painted) elsewhere.
void DabRimStrengths(int32_t* strength, int n, int x0, int row, const TDabLines& lines, int32_t s, bool antiAlias);

} // namespace reru
