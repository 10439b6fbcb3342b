#pragma once

// The box blur's column sums and the planes of its rows, and the marks of
// non-zero pixels the blur's bands keep, many pixels at once
// on AVX2 where the processor has it. Planes are alpha, then alpha times
// red, green and blue (each below 2^16) for 32-bit pixels, the value for
// 8-bit ones; plane q of pixel i sits at q x stride + i. Sums are 32 bits
// and wrap, so the order of adding and taking away does not matter.
// Internal to the Gaussian blur.

#include <cstdint>

namespace reru::gauss_detail {

// Adds the planes of in[0 .. count) to sums and takes those of gone away;
// either may be null.
void AddPlaneSums32(const uint32_t* in, const uint32_t* gone, int count, uint32_t* sums, int stride);
void AddPlaneSums8(const uint8_t* in, const uint8_t* gone, int count, uint32_t* sums);

// The planes of p[0 .. count).
void SplitPlanes32(const uint32_t* p, int count, uint32_t* planes, int stride);

// marks[i] |= 1 where p[i] is not 0; true when any is.
bool MarkNonzero(const uint32_t* p, int count, uint8_t* marks);
bool MarkNonzero(const uint8_t* p, int count, uint8_t* marks);

} // namespace reru::gauss_detail
