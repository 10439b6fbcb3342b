#pragma once

// What the fast pixel kernels share. Each per-pixel formula is written once as
// a template over its lane type: uint32_t for one pixel, or Lanes for a block
// of eight pixels worked out side by side (the compiler's vector types, one
// AVX2 register or two SSE2 ones). The same source gives the same arithmetic
// in both, so tails of rows and whole blocks agree to the bit. Include only
// from the .cpp files of such kernels (built with -Wno-psabi: the vector
// types never cross a call that is not inlined).

#include <cstdint>
#include <cstring>

#include "image/ExactDivide.h"

#define TV_INLINE inline __attribute__((always_inline))
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// SSE2 is the x86-64 baseline; AVX2 doubles the lanes where the processor has
// it, chosen once at load time. (Clang cannot clone templates; its builds,
// such as the fuzz targets, keep the baseline.)
#define TV_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TV_CLONES
#endif

namespace reru::vector_blocks {

// Pixels per block.
constexpr int kBlock = 8;

using Lanes = uint32_t __attribute__((vector_size(32)));
using LaneMask = int32_t __attribute__((vector_size(32)));
using LaneFloats = float __attribute__((vector_size(32)));

TV_INLINE Lanes Load(const uint32_t* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
TV_INLINE Lanes Load(const int32_t* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Eight bytes, one per lane: the eight bytes in every lane pair, then each lane shifted to its
// byte (a broadcast, a permute and a variable shift with AVX2; element by element the compiler
// makes worse code).
TV_INLINE Lanes LoadBytes(const uint8_t* p)
{
    using Quads = uint64_t __attribute__((vector_size(32)));
    uint64_t q;
    std::memcpy(&q, p, sizeof q);
    const Quads all = Quads{} + q;
    Lanes v;
    std::memcpy(&v, &all, sizeof v);
    v = __builtin_shufflevector(v, v, 0, 0, 0, 0, 1, 1, 1, 1);
    const Lanes shifts = {0, 8, 16, 24, 0, 8, 16, 24};
    return (v >> shifts) & 0xFFu;
}
TV_INLINE void Store(uint32_t* p, Lanes v)
{
    std::memcpy(p, &v, sizeof v);
}
// The low byte of each lane, by one byte shuffle.
TV_INLINE void StoreBytes(uint8_t* p, Lanes v)
{
    using Bytes32 = uint8_t __attribute__((vector_size(32)));
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    Bytes32 b;
    std::memcpy(&b, &v, sizeof b);
    const Bytes16 low = __builtin_shufflevector(b, b, 0, 4, 8, 12, 16, 20, 24, 28, 0, 0, 0, 0, 0, 0, 0, 0);
    std::memcpy(p, &low, kBlock);
}

// A value in every lane (the value itself for one pixel).
template <class T>
TV_INLINE T Splat(uint32_t v)
{
    if constexpr (sizeof(T) == sizeof(uint32_t))
        return v;
    else
        return Lanes{} + v;
}

// c ? a : b without a branch.
TV_INLINE uint32_t Pick(bool c, uint32_t a, uint32_t b)
{
    const uint32_t m = 0u - uint32_t(c);
    return (a & m) | (b & ~m);
}
TV_INLINE Lanes Pick(LaneMask c, Lanes a, Lanes b)
{
    return c ? a : b; // one blend instruction where the target has it
}

// Both or either of two tests, as one bool or lane by lane.
TV_INLINE bool And(bool a, bool b)
{
    return a && b;
}
TV_INLINE LaneMask And(LaneMask a, LaneMask b)
{
    return a & b;
}
TV_INLINE bool Or(bool a, bool b)
{
    return a || b;
}
TV_INLINE LaneMask Or(LaneMask a, LaneMask b)
{
    return a | b;
}

// Written as one select each, so that compilers use their min and max.
TV_INLINE uint32_t Min(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}
TV_INLINE Lanes Min(Lanes a, Lanes b)
{
    return a < b ? a : b;
}
TV_INLINE uint32_t Max(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}
TV_INLINE Lanes Max(Lanes a, Lanes b)
{
    return a > b ? a : b;
}

// floor(x / 255) by the system's shift formula (BlendModes.h Div255).
template <class T>
TV_INLINE T DivBy255(T x)
{
    return (x + 1 + ((x + 1) >> 8)) >> 8;
}

// DivExactF (ExactDivide.h) lane by lane.
using reru::DivExactF;
TV_INLINE Lanes DivExactF(Lanes n, Lanes u)
{
    const LaneFloats q = __builtin_convertvector(LaneMask(n), LaneFloats) / __builtin_convertvector(LaneMask(u), LaneFloats);
    return Lanes(__builtin_convertvector(q, LaneMask));
}

// table[i] for one index or for each lane.
template <class E>
TV_INLINE uint32_t Lookup(const E* table, uint32_t i)
{
    return table[i];
}
template <class E>
TV_INLINE Lanes Lookup(const E* table, Lanes i)
{
    Lanes v;
    for (int j = 0; j < kBlock; ++j)
        v[j] = table[i[j]];
    return v;
}

// Tests over a whole block.
TV_INLINE bool Any(LaneMask m)
{
    uint64_t q[4];
    std::memcpy(q, &m, sizeof q);
    return (q[0] | q[1] | q[2] | q[3]) != 0;
}
TV_INLINE bool All(LaneMask m)
{
    uint64_t q[4];
    std::memcpy(q, &m, sizeof q);
    return (q[0] & q[1] & q[2] & q[3]) == ~uint64_t(0);
}

} // namespace reru::vector_blocks
