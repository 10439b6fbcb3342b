// The float quotient against integer division over both ranges the fast
// kernels use, at the dividends where rounding could reach the next integer:
// each multiple of the divisor and the one just below it; and the division by
// 255 by a float product over every dividend it takes.

#include <gtest/gtest.h>

#include "image/ExactDivide.h"

namespace reru {
namespace {

TEST(ExactDivide, WeightedMeansUpToTwoHundredFiftySixTimesTheDivisor)
{
    for (uint32_t u = 1; u <= 65280; ++u) {
        for (uint32_t k = 0; k <= 256; ++k) {
            const uint32_t n = k * u;
            ASSERT_EQ(DivExactF(n, u), k) << n << " / " << u;
            if (k > 0) {
                ASSERT_EQ(DivExactF(n - 1, u), k - 1) << n - 1 << " / " << u;
            }
        }
    }
}

TEST(ExactDivide, EveryDividendOfTheSixteenBitQuotients)
{
    for (uint32_t u = 1; u <= 256; ++u) {
        for (uint32_t n = 0; n < 65536; ++n) {
            ASSERT_EQ(DivExactF(n, u), n / u) << n << " / " << u;
        }
    }
}

TEST(ExactDivide, EveryQuotientBy255)
{
    for (uint32_t q = 0; q <= 65280; ++q)
        ASSERT_EQ(FloorBy255(q), q / 255) << q;
}

} // namespace
} // namespace reru
