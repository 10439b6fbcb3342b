#pragma once

// Row kernels whose destination is an 8-bit row (grey layers, selection
// masks, coverage buffers). Same conventions as the kernels onto 32-bit rows:
// (record, source row, source index, destination row, destination index,
// count); indexes count pixels, a 1-bit source counts bits. Null rows and
// counts of 0 or less do nothing, modes a kernel does not know leave the
// destination as it is, and the caller keeps the spans inside both rows.

#include <cstdint>

#include "image/DrawMode.h"

namespace reru {

void BltLine8(const TDrawMode8& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count);
void BltLine1To8(const TDrawMode8& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count);
void BltLine16To8(const TDrawMode8& m, const uint16_t* src, int sx, uint8_t* dst, int dx, int count);
void BltLine32To8(const TDrawMode8& m, const uint32_t* src, int sx, uint8_t* dst, int dx, int count);
// Paints the record's value through coverage times a mask indexed like the
// coverage (modes 25 and 6); mode 4 lowers the values by that strength.
void BltLine8Masked(const TDrawMode8& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count,
                    const uint8_t* mask);

// The portable kernel of BltLine8: the reference its fast path
// (SpanKernels8Fast.cpp) must match byte for byte, and the path for the modes
// that one does not take.
void BltLine8Plain(const TDrawMode8& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count);

} // namespace reru
