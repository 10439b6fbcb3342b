#pragma once

// The fast row kernels built for processors with 512-bit vectors (x86-64 with AVX-512), in
// blocks of sixteen pixels. Call them only where the processor has those instructions
// (CompositeFast32.cpp checks once); they give the same bytes as the eight-pixel kernels. Plain
// arguments only: this file's callers and the kernels' own file must share no inline code.

#include <cstdint>

namespace reru {

// As FastBltLine32 and the others (CompositeFast32.h): false, touching nothing, when the mode
// or the opacity has no fast path. ramp is the soft light square-root table (BlendModes.h).
bool FastLine32Wide(int mode, uint32_t opacity, const uint8_t* ramp, const uint32_t* s, uint32_t* d, int count);
bool FastLine8To32Wide(int mode, uint32_t opacity, uint32_t colour, const uint8_t* ramp, const uint8_t* s,
                       uint32_t* d, int count);
bool FastLine8To32MaskedWide(int mode, uint32_t opacity, uint32_t colour, const uint8_t* s, const uint8_t* mask,
                             uint32_t* d, int count);

} // namespace reru
