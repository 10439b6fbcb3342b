#pragma once

// An integer quotient without integer division, for the per-pixel kernels
// whose divisors change from pixel to pixel; the fast kernels rely on it to
// match the plain ones byte for byte.

#include <cstdint>

namespace reru {

// floor(n / u) without an integer division, for n < 2^24 and u >= 1 where
// half an ulp of the float quotient is below 1 / u, the least distance from
// n / u up to the next integer, so rounding never reaches it:
//   n <= 256 u with u <= 65280 (quotients to 256: half an ulp <= 2^-17), the
//     weighted means of the blend and dab kernels;
//   n < 65536 with u <= 256 (half an ulp <= 2^-9), divide, dodge and burn.
// Both operands are exact floats and IEEE division rounds exactly in every
// instruction set, so loops of it vectorise and keep the same bytes.
// Always inlined: a copy built for a wider instruction set must never be the one called.
inline __attribute__((always_inline)) uint32_t DivExactF(uint32_t n, uint32_t u)
{
    return uint32_t(int32_t(float(int32_t(n)) / float(int32_t(u))));
}

// floor(q / 255) for q <= 65280 by one float product. The float nearest 1/255 lies just above
// it, so q times it is never below the quotient's integer part k, and rounding cannot take it
// there either, k being a float itself; it stays below k + 1 by about 1/255, far more than
// rounding can add. Every q in the range is checked. Always inlined, as DivExactF.
inline __attribute__((always_inline)) uint32_t FloorBy255(uint32_t q)
{
    return uint32_t(int32_t(float(int32_t(q)) * (1.0f / 255.0f)));
}

} // namespace reru
