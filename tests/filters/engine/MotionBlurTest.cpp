/*
 * Checks a directional blur from its plan to its pixels. PlanMotionBlur turns strength and angle
 * into a tap count, a fixed-point step, weights and a reach in tiles; the filters then average the
 * taps along that step, dividing by the weights that fell inside the image. Hand-worked rows pin
 * this arithmetic, and a plain reference covers random scenes for 32-bit and 8-bit layers on one
 * thread and on many. The remaining tests cover tile creation, clamped input, clipping, blurring
 * from one image into another and failed allocation.
 */
#include "filters/engine/MotionBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "BlurReference.h"
#include "FilterTestImages.h"
#include "tests/filters/engine/ReferenceScene.h"
#include "foundation/MultiThread.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

using test::FirstDifference;

// Tests switch threading through a program-wide setting, so it goes back on after each one, even
// when a failed ASSERT left the test early.
class MotionBlur : public ::testing::Test {
protected:
    void TearDown() override { SetMultiThread(true); }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST_F(MotionBlur, PlanFromStrengthAndAngle)
{
    // The rows fit taps = 2 x strength with the fraction dropped, 1.75 giving 3 and 63.9 giving
    // 127, up to 256. dx and dy are cosine and sine times 32768, half a pixel per tap; pi / 6
    // gives 16383 because its sine in double lies just under 0.5. Reach fits taps / 128 + 1 in
    // whole numbers: 127 gives 1, 128 gives 2, 256 gives 3.
    const struct {
        double strength, angle;
        bool blur;
        int taps, dx, dy, reach;
        std::vector<int> weights;
    } cases[] = {
        {1, 0, true, 2, 32768, 0, 1, {100, 31, 1}},
        {0, 0, true, 0, 32768, 0, 1, {100}},
        {0.4, 0, true, 0, 32768, 0, 1, {100}},
        {1.75, std::numbers::pi / 2, true, 3, 0, 32768, 1, {}},
        // Negative angles come from the dial's Atan2 and are valid.
        {4, -std::numbers::pi / 2, true, 8, 0, -32768, 1, {}},
        {4, std::numbers::pi / 6, true, 8, 28377, 16383, 1, {}},
        {63.9, 0, true, 127, 32768, 0, 1, {}},
        {64, 0, true, 128, 32768, 0, 2, {}},
        {128, 0, true, 256, 32768, 0, 3, {}},
        // Above the dialog's range: clamped.
        {5000, 0, true, 256, 32768, 0, 3, {}},
        {kInf, 0, false, 0, 0, 0, 1, {}},
        {-1, 0, false, 0, 0, 0, 1, {}},
        {kNaN, 0, false, 0, 0, 0, 1, {}},
        {3, kNaN, false, 0, 0, 0, 1, {}},
        {3, kInf, false, 0, 0, 0, 1, {}},
    };
    for (const auto& c : cases) {
        const TMotionPlan plan = PlanMotionBlur(c.strength, c.angle);
        EXPECT_EQ(plan.blur, c.blur) << c.strength << " " << c.angle;
        // A refused plan is checked for its flag alone; the other values in those rows are not
        // compared.
        if (!c.blur)
            continue;
        EXPECT_EQ(plan.taps, c.taps) << c.strength;
        EXPECT_EQ(plan.dx, c.dx) << c.strength << " " << c.angle;
        EXPECT_EQ(plan.dy, c.dy) << c.strength << " " << c.angle;
        EXPECT_EQ(plan.reach, c.reach) << c.strength;
        // There is one weight per distance from the centre, shared by both sides, hence taps + 1.
        // A wrong count stops the test before weights[0] is read.
        ASSERT_EQ(int(plan.weights.size()), c.taps + 1) << c.strength;
        EXPECT_EQ(plan.weights[0], 100);
        if (!c.weights.empty()) {
            EXPECT_EQ(plan.weights, c.weights) << c.strength;
        }
    }
}

TEST_F(MotionBlur, PinnedRowOfEightBitValues)
{
    // Weights 100, 31, 1; the shift sends taps -2 and -1 to x - 1, taps 0
    // and 1 to x, tap 2 to x + 1; taps outside the row are left out.
    const struct {
        double strength, angle;
        // For 255 at x = 2 the weights add up to 164: x = 1 gets 255 x 1 / 164 = 1, x = 2 gets 255
        // x 131 / 164 = 203 and x = 3 gets 255 x 32 / 164 = 49. With 255 at x = 0 only 132 of the
        // weights lie inside, so it keeps 255 x 131 / 132 = 253.
        std::vector<uint8_t> in, out;
    } cases[] = {
        {1, 0, {0, 0, 255, 0, 0}, {0, 1, 203, 49, 0}},
        // Turned round, the shift still floors: the same kernel.
        {1, std::numbers::pi, {0, 0, 255, 0, 0}, {0, 1, 203, 49, 0}},
        {1, 0, {255, 0, 0, 0, 0}, {253, 49, 0, 0, 0}},
        {0, 0, {7, 0, 255, 3, 9}, {7, 0, 255, 3, 9}},
    };
    for (const auto& c : cases) {
        for (bool threaded : {false, true}) {
            SetMultiThread(threaded);
            CImageTile8 img;
            img.Resize(int(c.in.size()), 1);
            for (size_t i = 0; i < c.in.size(); ++i)
                img.SetPixel(int(i), 0, c.in[i]);
            CFilterInfo info;
            info.rect = NRECT(0, 0, img.Width(), 1);
            ASSERT_TRUE(FilterMotion8(info, img, c.strength, c.angle));
            for (size_t i = 0; i < c.out.size(); ++i)
                EXPECT_EQ(img.GetPixel(int(i), 0), c.out[i]) << c.strength << " " << c.angle << " at " << i;
        }
    }
}

TEST_F(MotionBlur, ColourIsWeightedByAlphaAndAFullyTransparentResultIsZero)
{
    CImageTile32 img;
    img.Resize(5, 1);
    img.SetPixel(0, 0, 0x00FFFFFF); // transparent, with colour bytes
    img.SetPixel(2, 0, 0xFF204060);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 5, 1);
    ASSERT_TRUE(FilterMotion32(info, img, 1, 0));
    // Pixel 3 reads x = 2 at weights 1 + 31 and 3, 4 at 100 + 31 + 1:
    // alpha 255 x 32 / 164 = 49, colour unchanged.
    EXPECT_EQ(img.GetPixel(3, 0), 0x31204060u);
    EXPECT_EQ(img.GetPixel(2, 0), 0xCB204060u);
    // Pixel 0 reads itself and pixel 1, both transparent, so its white colour bytes are dropped as
    // well.
    EXPECT_EQ(img.GetPixel(0, 0), 0u);
    EXPECT_EQ(img.GetPixel(4, 0), 0u);
}

// Random layers, a selection on a layer off the canvas origin, a work
// rectangle off the tile grid: the engine on one thread and on the worker
// runner against the plain reference.
struct TMotionCase {
    double strength, angle;
    bool masked;
};

const TMotionCase kMotionCases[] = {
    {1, 0, false},     {3.7, 0.5236, true}, {20, 0, false},        {20, 0.5236, true},
    {9, -1.9, false},  {6, 3.0, true},      {0.2, 1.0, false},     {12, std::numbers::pi / 2, true},
};

template <class TTile>
void CheckMotion(const TMotionCase& c, uint32_t seed)
{
    // The seed picks the scene, and the reference works on its own copy of the original, which
    // stays unchanged for the runs below.
    const test::TReferenceScene<TTile> scene(seed, c.masked);
    const CFilterInfo& info = scene.info;
    TTile want;
    want.Copy(scene.original);
    test::RefMotion(info, want, c.strength, c.angle);
    test::RunSerialAndThreaded(
        scene.original,
        [&](TTile& got) {
            // Only the branch that fits the tile type is compiled; with a plain if, both calls
            // would have to accept it.
            if constexpr (sizeof(typename TTile::Pixel) == 4)
                return FilterMotion32(info, got, c.strength, c.angle);
            else
                return FilterMotion8(info, got, c.strength, c.angle);
        },
        [&](const TTile& got, const char* mode) {
            EXPECT_EQ(FirstDifference(got, want), "")
                << "strength " << c.strength << " angle " << c.angle << (c.masked ? " masked" : "") << mode;
        });
}

TEST_F(MotionBlur, ThirtyTwoBitMatchesThePlainReferenceOnOneAndManyThreads)
{
    uint32_t seed = 5;
    for (const TMotionCase& c : kMotionCases)
        CheckMotion<CImageTile32>(c, seed++);
}

TEST_F(MotionBlur, EightBitMatchesThePlainReferenceOnOneAndManyThreads)
{
    uint32_t seed = 55;
    for (const TMotionCase& c : kMotionCases)
        CheckMotion<CImageTile8>(c, seed++);
}

TEST_F(MotionBlur, LongBlursReachTilesUpToThreeAwayAndNoFurther)
{
    // One painted tile at column 0 of a row of ten: strength 128 (n = 256)
    // creates tiles 1 to 3 and smears into them; tiles with nothing within
    // reach get no item and stay without pixels.
    for (const auto& [strength, reach] : {std::pair{128.0, 3}, std::pair{64.0, 2}, std::pair{20.0, 1}}) {
        CImageTile32 img;
        img.Resize(1280, 128);
        // The paint ends at x = 127, the last column of tile 0, so any colour further right comes
        // from the blur. The check below works both ways: tiles up to the reach must exist and
        // later ones must not.
        img.FillRect(60, 0, 68, 128, 0xFF3060C0);
        CFilterInfo info;
        info.rect = NRECT(0, 0, 1280, 128);
        ASSERT_TRUE(FilterMotion32(info, img, strength, 0));
        for (int col = 1; col < 10; ++col)
            EXPECT_EQ(img.HasTileImage(col, 0), col <= reach) << strength << " column " << col;
        EXPECT_NE(img.GetPixel(130, 64), 0u) << strength;
    }
}

TEST_F(MotionBlur, UnusableInputChangesNothingAndOversizedInputIsClamped)
{
    CImageTile32 original;
    test::MakeRandomLayer(original, 260, 200, 3);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 260, 200);
    for (const auto& [strength, angle] : {std::pair{kNaN, 0.0}, std::pair{-2.0, 0.0}, std::pair{kInf, 0.0},
                                          std::pair{4.0, kNaN}, std::pair{4.0, -kInf}}) {
        CImageTile32 img;
        img.Copy(original);
        // Unusable values count as done and return true; running out of memory, tested further
        // down, returns false.
        EXPECT_TRUE(FilterMotion32(info, img, strength, angle));
        EXPECT_EQ(FirstDifference(img, original), "") << strength << " " << angle;
    }
    CImageTile8 small, big;
    test::MakeRandomLayer(small, 300, 140, 4);
    big.Copy(small);
    info.rect = NRECT(0, 0, 300, 140);
    ASSERT_TRUE(FilterMotion8(info, small, 128, 0.3));
    ASSERT_TRUE(FilterMotion8(info, big, 1e9, 0.3));
    EXPECT_EQ(FirstDifference(small, big), "");
}

TEST_F(MotionBlur, ARectangleReachingOutsideGivesTheBytesOfItsPartInside)
{
    CImageTile32 a, b;
    test::MakeRandomLayer(a, 400, 300, 8);
    b.Copy(a);
    CFilterInfo inside, outside;
    inside.rect = NRECT(0, 140, 130, 160);
    // Covers x = -500 to 129 and y = 140 to 1039. Cut to the 400 x 300 image, that leaves x = 0 to
    // 129 and y = 140 to 299, the same as above.
    outside.rect = NRECT(-500, 140, 630, 900);
    ASSERT_TRUE(FilterMotion32(inside, a, 5, 0.7));
    ASSERT_TRUE(FilterMotion32(outside, b, 5, 0.7));
    EXPECT_EQ(FirstDifference(a, b), "");
}

TEST_F(MotionBlur, TheTilePassWritesTheTargetFromTheSource)
{
    // The dialog's sample blurs one image into another; a target of another
    // size is refused.
    CImageTile32 source, target, want;
    test::MakeRandomLayer(source, 200, 150, 12);
    target.Resize(200, 150);
    // Opaque blue everywhere, so a pixel that the pass left unwritten would show up against want.
    target.FillRect(0, 0, 200, 150, 0xFF0000FF);
    want.Copy(source);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 200, 150);
    ASSERT_TRUE(FilterMotion32(info, want, 7, 2.0));
    ASSERT_TRUE(MotionBlurTiles32(info, source, target, 7, 2.0));
    EXPECT_EQ(FirstDifference(target, want), "");
    CImageTile32 other;
    other.Resize(199, 150);
    EXPECT_FALSE(MotionBlurTiles32(info, source, other, 7, 2.0));
}

TEST_F(MotionBlur, OutOfMemoryFailsAndLeavesTheLayer)
{
    CImageTile32 original, img;
    test::MakeRandomLayer(original, 300, 200, 9);
    img.Copy(original);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 300, 200);
    {
        // The guard ends with this block, so the comparison after it runs without the limit.
        test::CAllocLimitGuard limit(1024);
        EXPECT_FALSE(FilterMotion32(info, img, 4, 0));
    }
    EXPECT_EQ(FirstDifference(img, original), "");
}

} // namespace
} // namespace reru
