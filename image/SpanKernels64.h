#pragma once

// Row kernels whose destination is a 64-bit row (16-bit channels B, G, R, A
// from the low word up, straight alpha); the record's opacity is 16-bit.
// Same index and null conventions as the other row kernels.

#include <cstdint>

#include "image/DrawMode64.h"

namespace reru {

void BltLine64(const TDrawMode64& m, const uint64_t* src, int sx, uint64_t* dst, int dx, int count);
// 8-bit channels widened by x 256.
void BltLine32To64(const TDrawMode64& m, const uint32_t* src, int sx, uint64_t* dst, int dx, int count);
// Paints the record's colour through an 8-bit coverage, or cuts the alpha by it.
void BltLine8To64(const TDrawMode64& m, const uint8_t* src, int sx, uint64_t* dst, int dx, int count);

} // namespace reru
