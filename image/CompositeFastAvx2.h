#pragma once

// The fast row kernels built for processors with AVX2 (x86-64), in blocks of eight pixels. Call
// them only where the processor has those instructions (CompositeFast32.cpp checks once); they
// give the same bytes as the baseline build of the same kernels. Plain arguments only: this
// file's callers and the kernels' own file must share no inline code.

#include <cstdint>

namespace reru {

// As FastBltLine32 and the others (CompositeFast32.h): false, touching nothing, when the mode
// or the opacity has no fast path. ramp is the soft light square-root table (BlendModes.h).
bool FastLine32Avx2(int mode, uint32_t opacity, const uint8_t* ramp, const uint32_t* s, uint32_t* d, int count);
bool FastLine8To32Avx2(int mode, uint32_t opacity, uint32_t colour, const uint8_t* ramp, const uint8_t* s,
                       uint32_t* d, int count);
bool FastLine8To32MaskedAvx2(int mode, uint32_t opacity, uint32_t colour, const uint8_t* s, const uint8_t* mask,
                             uint32_t* d, int count);

} // namespace reru
