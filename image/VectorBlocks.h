#pragma once

// What the fast pixel kernels share. Each per-pixel formula is written once as
// a template over its lane type: uint32_t for one pixel, or Lanes for a block
// of eight pixels worked out side by side (the compiler's vector types, one
// AVX2 register or two SSE2 ones). The same source gives the same arithmetic
// in both, so tails of rows and whole blocks agree to the bit. Include only
// from the .cpp files of such kernels.
//
// The rule that keeps them sound: no value of a vector type crosses a call
// that is not inlined. Code built for different instruction sets runs side by
// side here (the AVX2 clones of TV_CLONES functions, the files built with
// -mavx2 or for AVX-512), and each passes a 32- or 64-byte vector its own way:
// in a register where it has registers that wide, in memory where it has not.
// A helper left out of line (every one, in an unoptimised build) is built
// once, for the baseline, and a clone calling it hands over its arguments
// where the helper does not look for them. So every function, member,
// template and lambda that takes or returns a vector is TV_INLINE (a lambda
// TV_LAMBDA_INLINE), which the compiler must honour at any level or stop;
// vectors go to other functions only through memory, by pointer. A file
// built for another instruction set also emits no inline function of a
// header (the linker keeps one copy of such a function for the whole program,
// whichever file built it): its helpers live in an unnamed namespace or under
// TV_VECTOR_BLOCKS's own name. tools/check-vector-calls.cmake checks both on
// the built libraries and tests, which the test command does on an
// unoptimised build of them. -Wpsabi cannot check it: GCC warns once per file,
// at the first definition that returns a vector wider than the file's own
// registers, inlined or not, so the kernels' files are built with -Wno-psabi
// (all but the AVX-512 one, where no vector is that wide).

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "image/ExactDivide.h"

#if defined(__AVX2__) || defined(__AVX512BW__)
#include <immintrin.h>
#endif

#define TV_INLINE inline __attribute__((always_inline))
// After a lambda's parameters: [&](Lanes a) TV_LAMBDA_INLINE { ... }
#define TV_LAMBDA_INLINE __attribute__((always_inline))
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// SSE2 is the x86-64 baseline; AVX2 doubles the lanes where the processor has
// it, chosen once at load time. (Clang cannot clone templates; its builds,
// such as the fuzz targets, keep the baseline.)
#define TV_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TV_CLONES
#endif
// A file built for another instruction set (CompositeFastWide.cpp) names these helpers apart, so
// that no copy of one built there can stand in for the baseline's.
#ifndef TV_VECTOR_BLOCKS
#define TV_VECTOR_BLOCKS vector_blocks
#endif

namespace reru::TV_VECTOR_BLOCKS {

// Pixels per block.
constexpr int kBlock = 8;

using Lanes = uint32_t __attribute__((vector_size(32)));
using LaneMask = int32_t __attribute__((vector_size(32)));
using LaneFloats = float __attribute__((vector_size(32)));

// Blocks of sixteen pixels, for processors with 512-bit vectors: the kernels that take them are
// built for that instruction set alone (CompositeFastWide.cpp) and chosen at run time, and the
// per-pixel templates run on them unchanged, sixteen lanes at a time.
constexpr int kWideBlock = 16;

using WideLanes = uint32_t __attribute__((vector_size(64)));
using WideLaneMask = int32_t __attribute__((vector_size(64)));
using WideLaneFloats = float __attribute__((vector_size(64)));

// The lane tests and float lanes that go with a block of either size.
template <class V>
struct TLanesOf;
template <>
struct TLanesOf<Lanes> {
    using Mask = LaneMask;
    using Floats = LaneFloats;
    static constexpr int kCount = kBlock;
};
template <>
struct TLanesOf<WideLanes> {
    using Mask = WideLaneMask;
    using Floats = WideLaneFloats;
    static constexpr int kCount = kWideBlock;
};
// A block of lanes of either size, and the tests over one.
template <class V>
concept LaneBlock = requires { TLanesOf<V>::kCount; };
template <class M>
concept LaneTests = std::is_same_v<M, LaneMask> || std::is_same_v<M, WideLaneMask>;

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
template <LaneBlock V>
TV_INLINE void Store(uint32_t* p, V v)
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
        return T{} + v;
}

// c ? a : b without a branch.
TV_INLINE uint32_t Pick(bool c, uint32_t a, uint32_t b)
{
    const uint32_t m = 0u - uint32_t(c);
    return (a & m) | (b & ~m);
}
template <LaneBlock V>
TV_INLINE V Pick(typename TLanesOf<V>::Mask c, V a, V b)
{
    return c ? a : b; // one blend instruction where the target has it
}

// Both or either of two tests, as one bool or lane by lane.
TV_INLINE bool And(bool a, bool b)
{
    return a && b;
}
template <LaneTests M>
TV_INLINE M And(M a, M b)
{
    return a & b;
}
TV_INLINE bool Or(bool a, bool b)
{
    return a || b;
}
template <LaneTests M>
TV_INLINE M Or(M a, M b)
{
    return a | b;
}

// Written as one select each, so that compilers use their min and max.
TV_INLINE uint32_t Min(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}
template <LaneBlock V>
TV_INLINE V Min(V a, V b)
{
    return a < b ? a : b;
}
TV_INLINE uint32_t Max(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}
template <LaneBlock V>
TV_INLINE V Max(V a, V b)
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
template <LaneBlock V>
TV_INLINE V DivExactF(V n, V u)
{
    using M = typename TLanesOf<V>::Mask;
    using F = typename TLanesOf<V>::Floats;
    const F q = __builtin_convertvector(M(n), F) / __builtin_convertvector(M(u), F);
    return V(__builtin_convertvector(q, M));
}

// FloorBy255 (ExactDivide.h) lane by lane.
using reru::FloorBy255;
template <LaneBlock V>
TV_INLINE V FloorBy255(V q)
{
    using M = typename TLanesOf<V>::Mask;
    using F = typename TLanesOf<V>::Floats;
    return V(__builtin_convertvector(__builtin_convertvector(M(q), F) * (1.0f / 255.0f), M));
}

// Whether products of 32-bit lanes are better taken in floats: SSE2 alone has no multiply of
// 32-bit lanes, and the compiler builds each from two 64-bit multiplies and shuffles. Products
// of integers below 2^24 whose sum stays below 2^24 are exact in floats, so the choice never
// changes a result.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__SSE4_1__)
constexpr bool kProductsInFloats = true;
#else
constexpr bool kProductsInFloats = false;
#endif

// a times the constant k by one multiply instruction. Given the constant itself, the compiler
// writes a product like 255 a as a shift and a subtraction: two instructions where one does, on
// the vector units whose every instruction counts in the heavier kernels. Hidden from it, the
// constant stays a multiplier. (Only where 32-bit lanes multiply in one instruction.)
template <class T>
TV_INLINE T TimesConstant(T a, uint32_t k)
{
    T m = Splat<T>(k);
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (LaneBlock<T> && !kProductsInFloats)
        __asm__("" : "+v"(m)); // m in a vector register, its value unknown to the compiler
#endif
    return a * m;
}

// DivBy255 for x <= 65535 as (x * 0x8081) >> 23: one multiply and one shift in place of DivBy255's
// four instructions, the same quotient at every such x (all are checked). For blocks whose 32-bit
// lanes multiply in one instruction; the baseline's blocks and single pixels keep DivBy255.
template <class T>
TV_INLINE T DivBy255Small(T x)
{
    if constexpr (LaneBlock<T> && !kProductsInFloats)
        return TimesConstant(x, 0x8081u) >> 23;
    else
        return DivBy255(x);
}

// Lanes as floats, exactly (each below 2^24).
template <LaneBlock V>
TV_INLINE typename TLanesOf<V>::Floats AsFloats(V v)
{
    return __builtin_convertvector(typename TLanesOf<V>::Mask(v), typename TLanesOf<V>::Floats);
}

// All ones where a test holds, else 0: subtracted, it adds 1 just there.
TV_INLINE uint32_t AllOnesWhere(bool c)
{
    return 0u - uint32_t(c);
}
template <LaneTests M>
TV_INLINE auto AllOnesWhere(M c)
{
    if constexpr (std::is_same_v<M, LaneMask>)
        return Lanes(c);
    else
        return WideLanes(c);
}

// The byte shuffles below work within each 128-bit lane; their indices, per 32-bit lane, repeat
// every four. ByteOfIndices takes byte C of each pixel to its low byte and zeroes the rest (an
// index with its top bit set gives 0); PixelOrderIndices puts a lane's four first bytes, four
// second bytes and so on back in pixel order.
template <int C, class V>
TV_INLINE V ByteOfIndices()
{
    V v{};
    for (int j = 0; j < TLanesOf<V>::kCount; ++j)
        v[j] = 0xFFFFFF00u | uint32_t(4 * (j % 4) + C);
    return v;
}
template <class V>
TV_INLINE V PixelOrderIndices()
{
    V v{};
    for (int j = 0; j < TLanesOf<V>::kCount; ++j)
        v[j] = 0x0C080400u + 0x01010101u * uint32_t(j % 4);
    return v;
}

// Byte C of each pixel (0 blue ... 3 alpha) as a number, and four such numbers (each 0 .. 255)
// made into pixels again. Where the file is built for AVX2 or AVX-512, a byte is one shuffle and
// the four are put together by packing, in place of a shift and a mask each.
template <int C, class T>
TV_INLINE T ByteOf(T p)
{
    if constexpr (C == 0)
        return p & 0xFFu;
    else if constexpr (C == 3)
        return p >> 24;
#if defined(__AVX512BW__)
    else if constexpr (std::is_same_v<T, WideLanes>)
        return WideLanes(_mm512_shuffle_epi8(__m512i(p), __m512i(ByteOfIndices<C, WideLanes>())));
#endif
#if defined(__AVX2__)
    else if constexpr (std::is_same_v<T, Lanes>)
        return Lanes(_mm256_shuffle_epi8(__m256i(p), __m256i(ByteOfIndices<C, Lanes>())));
#endif
    else
        return (p >> (8 * C)) & 0xFFu;
}

template <class T>
TV_INLINE T FromBytes(T b0, T b1, T b2, T b3)
{
    // The packs work within each 128-bit lane: they leave four pixels' first bytes, then their
    // second bytes, and so on, which one shuffle puts in pixel order.
#if defined(__AVX512BW__)
    if constexpr (std::is_same_v<T, WideLanes>) {
        const __m512i lo = _mm512_packus_epi32(__m512i(b0), __m512i(b1));
        const __m512i hi = _mm512_packus_epi32(__m512i(b2), __m512i(b3));
        const __m512i bytes = _mm512_packus_epi16(lo, hi);
        return WideLanes(_mm512_shuffle_epi8(bytes, __m512i(PixelOrderIndices<WideLanes>())));
    }
#endif
#if defined(__AVX2__)
    if constexpr (std::is_same_v<T, Lanes>) {
        const __m256i lo = _mm256_packus_epi32(__m256i(b0), __m256i(b1));
        const __m256i hi = _mm256_packus_epi32(__m256i(b2), __m256i(b3));
        const __m256i bytes = _mm256_packus_epi16(lo, hi);
        return Lanes(_mm256_shuffle_epi8(bytes, __m256i(PixelOrderIndices<Lanes>())));
    }
#endif
    return b0 | b1 << 8 | b2 << 16 | b3 << 24;
}

// table[i] for one index or for each lane.
template <class E>
TV_INLINE uint32_t Lookup(const E* table, uint32_t i)
{
    return table[i];
}
template <class E, LaneBlock V>
TV_INLINE V Lookup(const E* table, V i)
{
    V v;
    for (int j = 0; j < TLanesOf<V>::kCount; ++j)
        v[j] = table[i[j]];
    return v;
}

// Whether a block's eight alphas are all 0 or all 255, read from memory as four scalar words:
// the tests then run on the integer units beside the vector work, where taking the answer out
// of a vector register would cost that work several of its instructions.
struct BlockAlphas {
    bool none, full;
};
TV_INLINE BlockAlphas AlphasOf(const uint32_t* p)
{
    // One word at a time: copied as an array, the words went through the stack.
    uint64_t w0, w1, w2, w3;
    std::memcpy(&w0, p, sizeof w0);
    std::memcpy(&w1, p + 2, sizeof w1);
    std::memcpy(&w2, p + 4, sizeof w2);
    std::memcpy(&w3, p + 6, sizeof w3);
    constexpr uint64_t kAlphas = 0xFF000000FF000000u;
    return {((w0 | w1 | w2 | w3) & kAlphas) == 0, ((w0 & w1 & w2 & w3) & kAlphas) == kAlphas};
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


// ---------------------------------------------------------------------------
// Loads of sixteen pixels.

TV_INLINE WideLanes LoadWide(const uint32_t* p)
{
    WideLanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Sixteen bytes, one per lane.
TV_INLINE WideLanes LoadBytesWide(const uint8_t* p)
{
    using Bytes = uint8_t __attribute__((vector_size(16)));
    Bytes b;
    std::memcpy(&b, p, sizeof b);
    return __builtin_convertvector(b, WideLanes);
}

// The loads, stores and width of a block of either size, for loops written once for both.
template <class L>
struct BlockOf;
template <>
struct BlockOf<Lanes> {
    static constexpr int kPixels = kBlock;
    static TV_INLINE Lanes Load(const uint32_t* p) { return TV_VECTOR_BLOCKS::Load(p); }
    static TV_INLINE Lanes LoadBytes(const uint8_t* p) { return TV_VECTOR_BLOCKS::LoadBytes(p); }
};
template <>
struct BlockOf<WideLanes> {
    static constexpr int kPixels = kWideBlock;
    static TV_INLINE WideLanes Load(const uint32_t* p) { return LoadWide(p); }
    static TV_INLINE WideLanes LoadBytes(const uint8_t* p) { return LoadBytesWide(p); }
};

// Whether N pixels' alphas are all 0 or all 255 (AlphasOf over N / 8 blocks).
template <int N>
TV_INLINE BlockAlphas AlphasOfPixels(const uint32_t* p)
{
    BlockAlphas a = AlphasOf(p);
    for (int k = kBlock; k < N; k += kBlock) {
        const BlockAlphas b = AlphasOf(p + k);
        a.none = a.none && b.none;
        a.full = a.full && b.full;
    }
    return a;
}

// Whether N coverage bytes are all 0.
template <int N>
TV_INLINE bool NoneOfBytes(const uint8_t* p)
{
    uint64_t any = 0;
    for (int k = 0; k < N; k += 8) {
        uint64_t w;
        std::memcpy(&w, p + k, sizeof w);
        any |= w;
    }
    return any == 0;
}

} // namespace reru::TV_VECTOR_BLOCKS
