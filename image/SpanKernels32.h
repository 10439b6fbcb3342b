#pragma once

// Row kernels whose destination is a 32-bit BGRA row. Each takes a draw-mode
// record, a source row with a start index, a destination row with a start
// index and a pixel count, and transfers source index + i onto destination
// index + i. Indexes count pixels (a 1-bit source counts bits, least
// significant first). Null rows and counts of 0 or less do nothing; no
// clipping is done, the row loops pass spans inside both rows.

#include <cstdint>

#include "image/DrawMode.h"

namespace reru {

void BltLine32(const TDrawMode& m, const uint32_t* src, int sx, uint32_t* dst, int dx, int count);
// Coverage rows paint the record's colour.
void BltLine8To32(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count);
void BltLine1To32(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count);
void BltLine16To32(const TDrawMode& m, const uint16_t* src, int sx, uint32_t* dst, int dx, int count);
void BltLine64To32(const TDrawMode& m, const uint64_t* src, int sx, uint32_t* dst, int dx, int count);
// Coverage times an 8-bit mask indexed like the coverage.
void BltLine8To32Masked(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count,
                        const uint8_t* mask);

// The portable kernels of BltLine32, BltLine8To32 and BltLine8To32Masked: the
// reference that their fast paths (CompositeFast32.h) must match byte for
// byte, and the path for the modes those do not take.
void BltLine32Plain(const TDrawMode& m, const uint32_t* src, int sx, uint32_t* dst, int dx, int count);
void BltLine8To32Plain(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count);
void BltLine8To32MaskedPlain(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count,
                             const uint8_t* mask);

// Destination pixel i takes the source at the 16.16 position start + i * step
// (pixel p >> 16; for a 1-bit source bit p >> 16). The caller keeps the
// positions inside the source row.
void BltLine32Stretch(const TDrawMode& m, const uint32_t* src, uint32_t* dst, int dx, int count, int start, int step);
void BltLine8To32Stretch(const TDrawMode& m, const uint8_t* src, uint32_t* dst, int dx, int count, int start, int step);
void BltLine1To32Stretch(const TDrawMode& m, const uint8_t* src, uint32_t* dst, int dx, int count, int start, int step);

} // namespace reru
