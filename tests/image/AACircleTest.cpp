/*
 * Paints discs into 8-bit and 32-bit images and checks single pixels against the geometry. Options
 * such as opacity, anti-aliasing, soft edge and noise travel in an info struct next to the centre
 * and radius. Images are filled first so that untouched pixels can be recognised. A pixel's centre
 * lies half a unit past its index, which the distances below rely on.
 */
#include "image/AACircle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "image/Falloff.h"
#include "image/NoiseScreen.h"

namespace reru {
namespace {

TEST(AACircleTest, RejectsBadRadiiAndDiscsOffTheImage)
{
    CImage8 img(20, 20);
    img.Fill(0);
    TCircleInfo8 info;
    info.value = 200;
    // A radius has to be above 0 and at most 2000. NaN needs care, since every ordered comparison
    // with it is false.
    for (double r : {0.0, -1.0, 2000.5, std::nan("")})
        EXPECT_FALSE(FillCircle8(img, 10, 10, r, info)) << r;
    // This disc ends at x = -45 and misses the image, which is reported as false.
    EXPECT_FALSE(FillCircle8(img, -50, 10, 5, info));
    EXPECT_EQ(img.GetPixel(10, 10), 0);
    EXPECT_TRUE(FillCircle8(img, 10, 10, 2000, info));
    EXPECT_EQ(img.GetPixel(0, 0), 200);
}

TEST(AACircleTest, DiscIsFullInsideSampledAtTheRimAndEmptyOutside)
{
    CImage32 img(40, 40);
    img.Fill(0);
    TCircleInfo32 info;
    info.colour = 0xFF2040C0;
    EXPECT_TRUE(FillCircle32(img, 20, 20, 10, info));
    EXPECT_EQ(img.GetPixel(20, 20), 0xFF2040C0u);
    EXPECT_EQ(img.GetPixel(12, 20), 0xFF2040C0u);
    EXPECT_EQ(img.GetPixel(9, 20), 0u);
    // Even the nearest corner of this pixel, (12, 12), is about 11.3 from the centre, beyond the
    // radius of 10.
    EXPECT_EQ(img.GetPixel(11, 11), 0u);
    // Pixel (10, 16) straddles the rim: painted partly, alpha in between.
    const uint32_t a = img.GetPixel(10, 16) >> 24;
    EXPECT_GT(a, 0u);
    EXPECT_LT(a, 255u);

    // Without anti-aliasing the rim is cut at half coverage.
    CImage8 hard(40, 40);
    hard.Fill(0);
    TCircleInfo8 h;
    h.value = 255;
    h.antiAlias = 0;
    EXPECT_TRUE(FillCircle8(hard, 20.3, 19.6, 7.7, h));
    int painted = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const int v = hard.GetPixel(x, y);
            ASSERT_TRUE(v == 0 || v == 255) << x << "," << y;
            painted += v == 255;
        }
    // The area is about 186 pixels. The tolerance leaves room for rim pixels that are rounded to
    // full or empty.
    EXPECT_NEAR(painted, 3.14159 * 7.7 * 7.7, 12);
}

TEST(AACircleTest, LargeDiscLeavesItsBoundingSquareCornersAlone)
{
    CImage8 img(3004, 3004);
    img.Fill(0);
    TCircleInfo8 info;
    info.value = 255;
    // The disc spans 2 to 3002 and leaves a margin of two pixels, so the outermost rows and
    // columns must stay empty.
    EXPECT_TRUE(FillCircle8(img, 1502, 1502, 1500, info));
    for (int c : {0, 1, 3, 3000, 3003}) {
        EXPECT_EQ(img.GetPixel(c, 0), 0) << c;
        EXPECT_EQ(img.GetPixel(c, 3003), 0) << c;
        EXPECT_EQ(img.GetPixel(0, c), 0) << c;
    }
    // Corners of the square around the disc along the diagonal stay empty.
    EXPECT_EQ(img.GetPixel(400, 400), 0);
    EXPECT_EQ(img.GetPixel(1502, 3), 255);
    EXPECT_EQ(img.GetPixel(1502, 1502), 255);
}

TEST(AACircleTest, SoftEdgeTakesTheFalloffByDistance)
{
    CImage8 img(40, 40);
    img.Fill(0);
    TCircleInfo8 info;
    info.value = 255;
    info.softEdge = 1;
    EXPECT_TRUE(FillCircle8(img, 20.5, 20.5, 10, info));
    // Comparing with the table instead of fixed numbers checks which entry a distance selects, not
    // the shape of the curve.
    const auto table = MakeFalloffTable(10, 255, 1.0);
    ASSERT_NE(table, nullptr);
    // Centre at distance 0; pixel (25, 20) at 5 pixels: index 40 x 100 / 400.
    EXPECT_EQ(img.GetPixel(20, 20), table[0]);
    EXPECT_EQ(img.GetPixel(25, 20), table[10]);

    // A soft disc below half a pixel has no table range: nothing painted.
    CImage8 tiny(10, 10);
    tiny.Fill(0);
    // The result is still true: it says that the disc was accepted, not that a pixel changed.
    EXPECT_TRUE(FillCircle8(tiny, 5, 5, 0.4, info));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(tiny.GetPixel(x, y), 0);
}

TEST(AACircleTest, OwnBlendOffPaintsOnlyVisiblePixels)
{
    CImage32 img(20, 20);
    img.Fill(0);
    TCircleInfo32 info;
    info.colour = 0xFFFFFFFF;
    info.ownBlend = 0;
    EXPECT_TRUE(FillCircle32(img, 10, 10, 6, info));
    // With ownBlend off, a fully transparent pixel stays as it is, even under an opaque colour.
    EXPECT_EQ(img.GetPixel(10, 10), 0u);
    img.SetPixel(10, 10, 0x40000000);
    EXPECT_TRUE(FillCircle32(img, 10, 10, 6, info));
    // Painted, alpha kept.
    EXPECT_EQ(img.GetPixel(10, 10), 0x40FFFFFFu);
}

TEST(AACircleTest, NoiseThresholdScattersFullStrengthPixels)
{
    // Fills the shared screen that NoiseScreenAt reads, so it has to run before the disc is
    // painted.
    BuildNoiseScreen(1234);
    CImage8 img(64, 64);
    img.Fill(0);
    TCircleInfo8 info;
    info.value = 255;
    info.opacity = 128;
    info.noiseThreshold = 1;
    EXPECT_TRUE(FillCircle8(img, 32, 32, 20, info));
    int full = 0, inner = 0;
    // The window of 24 x 24 pixels reaches at most about 17 from the centre, inside the radius of
    // 20, so no rim pixels disturb the count.
    for (int y = 20; y < 44; ++y)
        for (int x = 20; x < 44; ++x) {
            const int v = img.GetPixel(x, y);
            ASSERT_TRUE(v == 0 || v == 255);
            // Opacity acts as a threshold instead of a mix: a pixel gets the full 255 where the
            // screen is at most 128, and nothing elsewhere.
            EXPECT_EQ(v == 255, NoiseScreenAt(x, y) <= 128) << x << "," << y;
            full += v == 255;
            ++inner;
        }
    EXPECT_GT(full, inner / 4);
    EXPECT_LT(full, inner * 3 / 4);
}

TEST(AACircleTest, RingTargetAlternatesFromTheRimInwards)
{
    CImage8 img(130, 130);
    // The background of 77 differs from both ring values, so unpainted pixels stand out.
    img.Fill(77);
    EXPECT_TRUE(DrawRingTarget8(img, 65, 65, 60, true));
    // Ring centres at 55, 45, 35, 25, 15 pixels and the centre disc.
    const int expect[] = {255, 0, 255, 0, 255, 0};
    for (int i = 0; i < 6; ++i) {
        // Steps through the middle of each ring: 55, 45, 35, 25 and 15, then 5, which lies in the
        // centre disc.
        const int d = 55 - 10 * i;
        EXPECT_EQ(img.GetPixel(65 + d, 65), expect[i]) << d;
        EXPECT_EQ(img.GetPixel(65, 65 - d), expect[i]) << d;
    }
    EXPECT_EQ(img.GetPixel(65, 65), 0);
    EXPECT_EQ(img.GetPixel(2, 2), 77);
}

} // namespace
} // namespace reru
