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

} // namespace reru
