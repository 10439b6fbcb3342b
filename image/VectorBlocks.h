#pragma once

// What the fast pixel kernels share: forced inlining of the per-pixel
// functions, one AVX2 clone beside the SSE2 baseline of each row loop, and a
// select without a branch. Include only from the .cpp files of such kernels.

#include <cstdint>

#define TV_INLINE inline __attribute__((always_inline))
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// SSE2 is the x86-64 baseline; AVX2 doubles the lanes where the processor has
// it, chosen once at load time.
#define TV_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TV_CLONES
#endif

namespace reru::vector_blocks {

// Pixels per block: one AVX2 register of 32-bit lanes.
constexpr int kBlock = 8;

// c ? a : b through a mask, so that both sides are always worked out and the
// compiler keeps no branch that would stop a block from vectorising.
TV_INLINE uint32_t Pick(bool c, uint32_t a, uint32_t b)
{
    const uint32_t m = 0u - uint32_t(c);
    return (a & m) | (b & ~m);
}

} // namespace reru::vector_blocks
