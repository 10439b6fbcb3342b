#pragma once

// Fast paths of the 32-bit row kernels for the modes layers and brushes use
// most: normal and the separable blend modes, onto opaque and onto alpha
// destinations, from 32-bit rows, 8-bit coverage rows and masked coverage.
// Each pixel is worked out without branches (every alpha class by the same
// arithmetic, quotients through DivExactF), so blocks of eight pixels run in
// vector registers; whole blocks that are empty or opaque are skipped or
// copied first. Each is built three times: for the x86-64 baseline, for AVX2
// and for AVX-512 (CompositeFastAvx2.h, CompositeFastWide.h), and the widest
// the processor has is chosen once at start. The plain kernels in
// SpanKernels32.cpp stay the reference: these must give the same bytes, and
// the public BltLine32 family runs them whenever they take the mode.

#include <cstdint>

#include "image/DrawMode.h"

namespace reru {

// Whether the kernels may take blocks of sixteen pixels where the processor has 512-bit vectors
// (they do from the start); tests switch it off to check the eight-pixel loops as well. Returns
// whether the processor has them.
bool AllowWideBlocks(bool allow);
// The same for the eight-pixel kernels built for AVX2: with both switched off the baseline build
// runs, as on a processor without AVX2.
bool AllowAvx2Blocks(bool allow);

// False, touching nothing, when the mode (or the opacity) has no fast path.
bool FastBltLine32(const TDrawMode& m, const uint32_t* s, uint32_t* d, int count);
bool FastBltLine8To32(const TDrawMode& m, const uint8_t* s, uint32_t* d, int count);
bool FastBltLine8To32Masked(const TDrawMode& m, const uint8_t* s, const uint8_t* mask, uint32_t* d, int count);

} // namespace reru
