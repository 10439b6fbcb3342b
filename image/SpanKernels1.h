#pragma once

// Row kernels whose destination is a 1-bit row (bit x of a row is bit x mod 8
// of byte x / 8, least significant first). Destination indexes count bits, as
// do 1-bit source indexes. Null rows and counts of 0 or less do nothing;
// modes a kernel does not know leave the destination as it is.

#include <cstdint>

#include "image/DrawMode.h"

namespace reru {

void BltLine1(const TDrawMode1& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count);
// An 8-bit value of 128 or more counts as set.
void BltLine8To1(const TDrawMode1& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count);
void BltLine32To1(const TDrawMode1& m, const uint32_t* src, int sx, uint8_t* dst, int dx, int count);
// As BltLine8To1 where the mask, indexed like the source, is 128 or more.
void BltLine8To1Masked(const TDrawMode1& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count,
                       const uint8_t* mask);

} // namespace reru
