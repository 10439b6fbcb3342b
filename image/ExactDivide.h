#pragma once

// Integer quotients without integer division, for the per-pixel kernels whose
// divisors change from pixel to pixel. Each helper gives exactly floor(n / u)
// over the ranges it names; the fast kernels rely on that to match the plain
// ones byte for byte.

#include <cstdint>

namespace reru {

// floor(n / u) for 1 <= u <= 65280 and 0 <= n <= 256 u (also n < 2^24). Both
// are exact floats, and the rounded quotient q stays below the next integer
// because 1 / u, the least distance to it, exceeds half an ulp of q (2^-17
// below 256, 2^-9 below 65536 where u <= 256). Written with plain float
// operations so that loops of it vectorise (division is exactly rounded in
// every instruction set).
inline uint32_t DivExactF(uint32_t n, uint32_t u)
{
    return uint32_t(int32_t(float(int32_t(n)) / float(int32_t(u))));
}

// The same quotient through one reciprocal per divisor, for scalar code that
// divides several dividends by one u: 1 / u and the product are each within
// 2^-53 relative, far inside the 1 / u gap below the next integer; the bias
// lifts exact quotients that the product left a hair short.
inline double ReciprocalOf(uint32_t u)
{
    return 1.0 / double(u);
}
inline uint32_t DivByReciprocal(uint32_t n, double reciprocal)
{
    return uint32_t(double(n) * reciprocal + 0x1p-24);
}

} // namespace reru
