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

} // namespace reru
