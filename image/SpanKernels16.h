#pragma once

// Row kernels whose destination is a 16-bit row: only copies, mode 0.

#include <cstdint>

#include "image/DrawMode16.h"

namespace reru {

void BltLine16(const TDrawMode16& m, const uint16_t* src, int sx, uint16_t* dst, int dx, int count);
// Widens each byte s to s x 256.
void BltLine8To16(const TDrawMode16& m, const uint8_t* src, int sx, uint16_t* dst, int dx, int count);

} // namespace reru
