/*
 * Pins exact results of small numeric helpers: unit conversion, angles, random draws, byte
 * swapping and the display profile lookup. Most checks are independent calls, but two groups
 * depend on state that outlives a call. The random generator keeps its state per thread, so tests
 * seed it before relying on a sequence. The profile lookup keeps its finder and last found path,
 * so the steps of that test must stay in order.
 */
#include "image/AnglesAndDistances.h"
#include "image/ByteOrder.h"
#include "image/DisplayProfile.h"
#include "image/Random.h"
#include "image/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

namespace reru {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(Units, Conversions)
{
    EXPECT_DOUBLE_EQ(InchToPixel(2.5, 600), 1500.0);
    EXPECT_DOUBLE_EQ(CmToPixel(2.54, 600), 600.0);
    EXPECT_EQ(CmToPixelInt(1.0, 600), 236);  // 236.22 truncated
    EXPECT_EQ(CmToPixelInt(-1.0, 600), -236); // toward zero
    EXPECT_DOUBLE_EQ(PixelToInch(300, 600), 0.5);
    EXPECT_DOUBLE_EQ(PixelToCm(600, 600), 2.54);
    // A resolution of zero gives 0 instead of a division by zero.
    EXPECT_EQ(PixelToCm(600, 0), 0.0);
    EXPECT_EQ(PixelToInch(600, 0), 0.0);

    // Each pair is checked in both directions. 72 dpi is 72 / 0.0254 = 2834.65, rounded to 2835,
    // and 2835 * 0.0254 = 72.009 comes back as 72.
    const int resolutions[][2] = {{600, 23622}, {72, 2835}, {96, 3780}, {300, 11811}, {350, 13780}, {0, 0}};
    for (const auto& r : resolutions) {
        EXPECT_EQ(PelsPerMeterToDpi(r[1]), r[0]) << r[1];
        EXPECT_EQ(DpiToPelsPerMeter(r[0]), r[1]) << r[0];
    }
    // Rounded to nearest, not truncated, and symmetric about zero.
    EXPECT_EQ(PelsPerMeterToDpi(3937), 100); // 99.9998
    EXPECT_EQ(PelsPerMeterToDpi(2933), 74);  // 74.4982
    // The product is -599.9988, which truncation would turn into -599.
    EXPECT_EQ(PelsPerMeterToDpi(-23622), -600);
}

TEST(AnglesAndDistances, SingularPointsAndRanges)
{
    // The vertical part comes first, as in std::atan2.
    EXPECT_EQ(Atan2(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(Atan2(-1, 0), -kPi / 2);
    EXPECT_DOUBLE_EQ(Atan2(1, 0), kPi / 2);
    EXPECT_DOUBLE_EQ(Atan2(0, -1), kPi);
    EXPECT_DOUBLE_EQ(Atan2(1, 1), kPi / 4);

    EXPECT_EQ(Hypot(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(Hypot(3, -4), 5.0);
    // A negative argument gives 0 rather than NaN, so slightly negative rounding errors do no
    // harm.
    EXPECT_EQ(SafeSqrt(-4), 0.0);
    EXPECT_EQ(SafeSqrt(-0.0), 0.0);
    EXPECT_DOUBLE_EQ(SafeSqrt(2.25), 1.5);

    EXPECT_DOUBLE_EQ(DegToRad(180), kPi);
    EXPECT_DOUBLE_EQ(DegToRad(-90), -kPi / 2);
    EXPECT_DOUBLE_EQ(RadToDeg(kPi / 2), 90.0);

    // The result lies from 0 to the modulus less one, unlike %, which gives -1 for -17 and 16.
    // Exact multiples such as -16 must give 0, not 16, and INT32_MIN must work although it cannot
    // be negated.
    const int mods[][3] = {{-1, 16, 15}, {-16, 16, 0}, {16, 16, 0}, {17, 16, 1}, {-17, 16, 15}, {5, 3, 2}, {INT32_MIN, 16, 0}, {-7, 1, 0}};
    for (const auto& m : mods)
        EXPECT_EQ(PositiveMod(m[0], m[1]), m[2]) << m[0] << " mod " << m[1];
}

TEST(Random, SequenceIsPinned)
{
    // These values are part of stored behaviour: seeded patterns and filters
    // must draw the same pictures on every machine.
    srand(1);
    const int afterSeed1[] = {130, 10982, 1090, 11656, 7117, 17595};
    for (int v : afterSeed1)
        EXPECT_EQ(rand(), v);
    srand(12345);
    const int afterSeed12345[] = {24996, 10921, 23577, 19316};
    for (int v : afterSeed12345)
        EXPECT_EQ(rand(), v);
}

TEST(Random, StateIsPerThreadAndStartsAsSeedOne)
{
    // Moves this thread away from the default state, so a generator shared between threads would
    // give the new thread other values than those of seed 1.
    srand(99);
    rand();
    std::vector<int> other;
    std::thread t([&other] {
        for (int i = 0; i < 3; ++i)
            other.push_back(rand());
    });
    // The thread fills the vector through a reference, so it must finish before the vector is
    // read.
    t.join();
    EXPECT_EQ(other, (std::vector<int>{130, 10982, 1090}));

    // Draws of another thread do not disturb this one.
    srand(7);
    const int a = rand();
    std::thread([] { rand(); rand(); }).join();
    const int b = rand();
    // Replaying seed 7 without a second thread must give the same two numbers as before.
    srand(7);
    EXPECT_EQ(rand(), a);
    EXPECT_EQ(rand(), b);
}

TEST(Random, DerivedDraws)
{
    srand(3);
    // The extremes start reversed so that the first draw replaces both.
    double lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const double u = Rand01();
        ASSERT_GE(u, 0.0);
        ASSERT_LE(u, 1.0);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        const double r = RandRange(-2.0, 6.0);
        ASSERT_GE(r, -2.0);
        ASSERT_LE(r, 6.0);
    }
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);

    // RandGauss(0, 1) stays within +-12 and has about unit spread.
    srand(11);
    double sum = 0, sum2 = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const double g = RandGauss(0, 1);
        // The sum of 48 draws, each within 0.5 of zero, stays within 24, and halving it gives 12.
        // Its variance is 48 / 12 = 4, so halving also brings the deviation from 2 to 1.
        ASSERT_GE(g, -12.0);
        ASSERT_LE(g, 12.0);
        sum += g;
        sum2 += g * g;
    }
    const double mean = sum / n, sd = std::sqrt(sum2 / n - mean * mean);
    EXPECT_NEAR(mean, 0.0, 0.1);
    EXPECT_NEAR(sd, 1.0, 0.1);
    // It consumes exactly 48 draws and scales by mean and deviation.
    srand(5);
    const double g = RandGauss(10, 2);
    // The draw after RandGauss must equal the one after 48 draws made by hand, which proves how
    // many it consumes.
    const int next = rand();
    srand(5);
    double s = 0;
    for (int i = 0; i < 48; ++i)
        s += rand() / 32767.0 - 0.5;
    // Compared exactly, so the order of summing and scaling matters to the last bit.
    EXPECT_EQ(g, 10 + s * 2 * 0.5);
    EXPECT_EQ(rand(), next);
}

TEST(ByteOrder, Swaps)
{
    // The array carries over from step to step: a size of 3 leaves the checked bytes alone, Swap16
    // gives 2, 1, 3, 4 and Swap32 then gives 4, 3, 1, 2.
    uint8_t b[4] = {1, 2, 3, 4};
    SwapBytes(b, 3);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[2], 3);
    Swap16(b);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 1);
    Swap32(b);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[1], 3);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 2);

    uint32_t v = 0x11223344u;
    Swap32If(&v, false);
    EXPECT_EQ(v, 0x11223344u);
    Swap32IfB(&v, true);
    EXPECT_EQ(v, 0x44332211u);
    uint16_t w = 0xABCD;
    Swap16If(&w, true);
    EXPECT_EQ(w, 0xCDAB);
    EXPECT_EQ(MakeWord16(0x34, 0x12), 0x1234);

    // The 9 behind the five filled bytes guards against a write past the count.
    uint8_t block[6] = {0, 0, 0, 0, 0, 9};
    FillBytes(block, 7, 5);
    EXPECT_EQ(block[4], 7);
    EXPECT_EQ(block[5], 9);
    FillBytes(block, 1, -3); // nothing
    EXPECT_EQ(block[0], 7);
    const uint8_t src[3] = {5, 6, 7};
    CopyBytes(block + 1, src, 3);
    EXPECT_EQ(block[1], 5);
    EXPECT_EQ(block[3], 7);
    CopyBytes(block, src, 0);
    EXPECT_EQ(block[0], 7);
}

TEST(DisplayProfile, FinderResultIsKept)
{
    // Needs a process in which no lookup has succeeded yet, since a found path is kept.
    FindDisplayProfile(); // nothing installed: no profile
    EXPECT_EQ(GetDisplayProfileName(), L"");

    SetDisplayProfileFinder([](std::wstring& path) {
        path = L"/usr/share/color/icc/display.icc";
        return true;
    });
    FindDisplayProfile();
    EXPECT_EQ(GetDisplayProfileName(), L"/usr/share/color/icc/display.icc");

    // A lookup that finds nothing keeps the previous path.
    SetDisplayProfileFinder([](std::wstring&) { return false; });
    FindDisplayProfile();
    EXPECT_EQ(GetDisplayProfileName(), L"/usr/share/color/icc/display.icc");
    // Removes the test's finder so that later lookups do not call it.
    SetDisplayProfileFinder(nullptr);
}

} // namespace
} // namespace reru
