/*
 * Checks the radial blur at three levels: the number of taps a pixel gets, small pictures whose
 * results can be worked out by hand, and random scenes compared with a plain reference. For the
 * scenes, CheckRadial lets RefRadial compute the wanted layer once and then compares the engine's
 * serial and threaded results with it. The remaining tests cover the edges of the contract:
 * unusable strengths, rectangles outside the layer, empty tiles, the separate source and target
 * pass, and failed allocation. The filters work in place, so a test that needs the untouched
 * picture copies it first.
 */
#include "filters/engine/RadialBlur.h"

#include <gtest/gtest.h>

#include <limits>

#include "BlurReference.h"
#include "FilterTestImages.h"
#include "tests/filters/engine/ReferenceScene.h"
#include "foundation/MultiThread.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

using test::FirstDifference;

class RadialBlur : public ::testing::Test {
protected:
    // The tests switch threading globally, and a failed ASSERT can leave a test while it is off.
    // Turning it on here gives the next test the same start.
    void TearDown() override { SetMultiThread(true); }
};

TEST_F(RadialBlur, TapCountGrowsWithTheDistanceOverTheDiagonal)
{
    // The counts follow 2 * s * t cut to a whole number, t being the distance over the image
    // diagonal and at most 1. For (530, 500) the distance is 30 and the diagonal 1414.2, so t is
    // 0.0212 and 50 * t is 1.06, one tap; at (510, 500) it is 0.35, none.
    const struct {
        int w, h;
        double s;
        int cx, cy, x, y, taps;
    } cases[] = {
        {1000, 1000, 25, 0, 0, 999, 999, 49}, // t = 0.999
        {1000, 1000, 25, 0, 0, 0, 0, 0},      // the centre
        {1000, 1000, 25, 500, 500, 510, 500, 0},
        {1000, 1000, 25, 500, 500, 530, 500, 1},
        // One diagonal away or more (a centre off the image): 2s taps.
        {100, 100, 25, -500, -500, 99, 99, 50},
        {100, 100, 1000, -500, -500, 99, 99, 512}, // clamped to 256
    };
    for (const auto& c : cases)
        EXPECT_EQ(RadialTapCount(c.w, c.h, c.s, c.cx, c.cy, c.x, c.y), c.taps) << c.x << "," << c.y;
}

TEST_F(RadialBlur, FarCornerAveragesItsTapsAlongTheDiagonal)
{
    // Centre (0, 0), strength 25: pixel (999, 999) has n = 49. Its step is
    // 23170 / 65536 of a pixel; taps -49 .. 2 land inside, on diagonal
    // pixels 981 .. 1000, and only tap -49 reads (981, 981). So the one
    // bright pixel there gives 255 / 52; with n = 48 it would give 0, with
    // n = 50 (two taps on it, 53 inside) 9.
    for (bool threaded : {false, true}) {
        SetMultiThread(threaded);
        CImageTile8 img;
        img.Resize(1000, 1000);
        // Tap -49 lands at 999 - 49 * 0.3535 = 981.68 and is cut to 981, while tap -48 already
        // lands at 982.03. That is why a single tap sees this pixel.
        img.SetPixel(981, 981, 255);
        CFilterInfo info;
        // The bright pixel lies outside this selection, so the result also shows that taps read
        // unselected pixels.
        info.rect = NRECT(990, 990, 10, 10);
        ASSERT_TRUE(FilterRadial8(info, img, 25, 0, 0));
        // 255 / 52 is 4.9, which is cut to 4.
        EXPECT_EQ(img.GetPixel(999, 999), 4);
    }
}

TEST_F(RadialBlur, TheCentreKeepsItsValueAndATransparentOneBecomesZero)
{
    CImageTile32 img;
    img.Resize(64, 64);
    img.FillRect(0, 0, 64, 64, 0xFF808080);
    img.SetPixel(20, 30, 0xFF123456);
    // Colour under zero alpha: the expected result below is 0 in all four channels, so the hidden
    // ABCDEF must not survive.
    img.SetPixel(40, 10, 0x00ABCDEF);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 64, 64);
    // Two centres are tried on the same picture, so the first run works on a copy and leaves img
    // as painted for the second.
    CImageTile32 a;
    a.Copy(img);
    ASSERT_TRUE(FilterRadial32(info, a, 40, 20, 30));
    EXPECT_EQ(a.GetPixel(20, 30), 0xFF123456u);
    ASSERT_TRUE(FilterRadial32(info, img, 40, 40, 10));
    EXPECT_EQ(img.GetPixel(40, 10), 0u);
    // Taps outside are left out: the flat border does not darken.
    EXPECT_EQ(img.GetPixel(63, 63), 0xFF808080u);
}

struct TRadialCase {
    double strength;
    int cx, cy;
    bool masked;
};

// On the 300 x 270 scene the centres are the middle (with and without a mask), a point left of the
// canvas, the top right corner and a point below the bottom edge.
const TRadialCase kRadialCases[] = {
    {25, 150, 135, false}, {25, 150, 135, true}, {60, -40, 20, false}, {7.5, 299, 0, true}, {140, 100, 300, false},
};

template <class TTile>
void CheckRadial(const TRadialCase& c, uint32_t seed)
{
    const test::TReferenceScene<TTile> scene(seed, c.masked);
    // Refers into the scene, whose mask it may point at, so it is valid only while the scene
    // lives.
    const CFilterInfo& info = scene.info;
    TTile want;
    want.Copy(scene.original);
    test::RefRadial(info, want, c.strength, c.cx, c.cy);
    test::RunSerialAndThreaded(
        scene.original,
        [&](TTile& got) {
            // Decided at compile time by pixel size, because each filter accepts only its own
            // layer type.
            if constexpr (sizeof(typename TTile::Pixel) == 4)
                return FilterRadial32(info, got, c.strength, c.cx, c.cy);
            else
                return FilterRadial8(info, got, c.strength, c.cx, c.cy);
        },
        [&](const TTile& got, const char* mode) {
            EXPECT_EQ(FirstDifference(got, want), "")
                << "strength " << c.strength << " centre " << c.cx << "," << c.cy << (c.masked ? " masked" : "")
                << mode;
        });
}

TEST_F(RadialBlur, ThirtyTwoBitMatchesThePlainReferenceOnOneAndManyThreads)
{
    // Each case gets its own scene from a fixed seed, here 21 to 25, so a failure can be repeated.
    uint32_t seed = 21;
    for (const TRadialCase& c : kRadialCases)
        CheckRadial<CImageTile32>(c, seed++);
}

TEST_F(RadialBlur, EightBitMatchesThePlainReferenceOnOneAndManyThreads)
{
    uint32_t seed = 81;
    for (const TRadialCase& c : kRadialCases)
        CheckRadial<CImageTile8>(c, seed++);
}

TEST_F(RadialBlur, UnusableInputChangesNothingAndOversizedInputIsClamped)
{
    CImageTile8 original;
    test::MakeRandomLayer(original, 260, 200, 3);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 260, 200);
    for (double s : {std::numeric_limits<double>::quiet_NaN(), -1.0, std::numeric_limits<double>::infinity()}) {
        CImageTile8 img;
        img.Copy(original);
        // An unusable strength counts as success with nothing done; it does not return false as a
        // failed allocation does.
        EXPECT_TRUE(FilterRadial8(info, img, s, 100, 100));
        EXPECT_EQ(FirstDifference(img, original), "") << s;
    }
    CImageTile8 a, b;
    a.Copy(original);
    b.Copy(original);
    // The far centre makes the limit matter: the diagonal is 328, so pixels from x = 29 on are
    // more than one diagonal away and get the full 512 taps. Equal layers show that 1e7 is treated
    // as 256.
    ASSERT_TRUE(FilterRadial8(info, a, 256, -300, 50));
    ASSERT_TRUE(FilterRadial8(info, b, 1e7, -300, 50));
    EXPECT_EQ(FirstDifference(a, b), "");
}

TEST_F(RadialBlur, ARectangleReachingOutsideGivesTheBytesOfItsPartInside)
{
    CImageTile32 a, b;
    test::MakeRandomLayer(a, 400, 300, 8);
    b.Copy(a);
    CFilterInfo inside, outside;
    inside.rect = NRECT(0, 140, 130, 160);
    // Cut to the 400 x 300 layer, this covers x from 0 to 129 and y from 140 to 299, the same
    // pixels as the inside rectangle.
    outside.rect = NRECT(-500, 140, 630, 900);
    ASSERT_TRUE(FilterRadial32(inside, a, 30, 200, 150));
    ASSERT_TRUE(FilterRadial32(outside, b, 30, 200, 150));
    EXPECT_EQ(FirstDifference(a, b), "");
}

TEST_F(RadialBlur, TilesWithoutContentWithinReachStayEmpty)
{
    CImageTile32 img;
    img.Resize(1280, 128);
    img.FillRect(0, 0, 128, 128, 0xFF3060C0);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 1280, 128);
    // Taps lie half a pixel apart. At x = 128 the distance 512 over the diagonal 1286 gives 19
    // taps, a reach of 9.5 pixels into the painted tile. At x = 256 it is 14 taps or 7 pixels,
    // which ends well short of it, so tiles 2 to 9 get nothing.
    ASSERT_TRUE(FilterRadial32(info, img, 25, 640, 64));
    EXPECT_TRUE(img.HasTileImage(1, 0));
    for (int col = 2; col < 10; ++col)
        EXPECT_FALSE(img.HasTileImage(col, 0)) << col;
}

TEST_F(RadialBlur, TheTilePassWritesTheTargetFromTheSource)
{
    CImageTile8 source, target, want;
    test::MakeRandomLayer(source, 200, 150, 12);
    target.Resize(200, 150);
    // A value unrelated to the source, so a pixel the pass failed to write would stand out in the
    // comparison.
    target.FillRect(0, 0, 200, 150, 77);
    want.Copy(source);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 200, 150);
    ASSERT_TRUE(FilterRadial8(info, want, 30, 20, 140));
    ASSERT_TRUE(RadialBlurTiles8(info, source, target, 30, 20, 140));
    EXPECT_EQ(FirstDifference(target, want), "");
    CImageTile8 other;
    other.Resize(200, 151);
    // One row more than the source: layers of different size are refused.
    EXPECT_FALSE(RadialBlurTiles8(info, source, other, 30, 20, 140));
}

TEST_F(RadialBlur, OutOfMemoryFailsAndLeavesTheLayer)
{
    CImageTile32 original, img;
    test::MakeRandomLayer(original, 300, 200, 9);
    img.Copy(original);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 300, 200);
    {
        // The layers are built before the limit starts, and the block ends it before they are
        // compared, so only the filter runs short of memory.
        test::CAllocLimitGuard limit(1024);
        EXPECT_FALSE(FilterRadial32(info, img, 25, 10, 10));
    }
    EXPECT_EQ(FirstDifference(img, original), "");
}

} // namespace
} // namespace reru
