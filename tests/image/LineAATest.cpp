#include <gtest/gtest.h>

#include "image/ImageTile.h"
#include "image/TileLines.h"

namespace reru {
namespace {

uint8_t Red(const CImage32& image, int x, int y) { return uint8_t(image.GetPixel(x, y) >> 16); }

TEST(LineAA, SplitsEachStepBetweenTheTwoPixelsAcross)
{
    // From (0, 0) to (4, 2): y runs 0, 0.5, 1, 1.5, 2 in 16.16 steps; on white, black at full
    // opacity darkens the pixel at the integer y by 255 - f and the one below by f.
    CImage32 image(6, 4);
    image.Fill(0xFFFFFFFFu);
    ASSERT_TRUE(DrawLineAA(image, 0, 0, 4, 2, 0xFF000000u, 255));
    EXPECT_EQ(Red(image, 0, 0), 0);
    EXPECT_EQ(Red(image, 0, 1), 255);
    EXPECT_EQ(Red(image, 2, 1), 0);
    EXPECT_EQ(Red(image, 4, 2), 0);
    // Half way: both pixels take about half.
    EXPECT_NEAR(Red(image, 1, 0), 128, 2);
    EXPECT_NEAR(Red(image, 1, 1), 128, 2);
    EXPECT_EQ(Red(image, 5, 2), 255);
}

TEST(LineAA, OpacityRunsFromStartToEndWithItsEnds)
{
    CImage32 image(11, 3);
    image.Fill(0xFFFFFFFFu);
    ASSERT_TRUE(DrawLineAA(image, 0.0, 1.0, 255, 10.0, 1.0, 0, 0xFF000000u));
    EXPECT_EQ(Red(image, 0, 1), 0);
    EXPECT_NEAR(Red(image, 5, 1), 128, 2);
    EXPECT_EQ(Red(image, 10, 1), 255);

    // Drawn right to left, the opacities travel with their ends.
    CImage32 forward(31, 3), backward(31, 3);
    forward.Fill(0xFFFFFFFFu);
    backward.Fill(0xFFFFFFFFu);
    DrawLineAA(forward, 0.0, 1.0, 240, 30.0, 1.0, 0, 0xFF000000u);
    DrawLineAA(backward, 30.0, 1.0, 0, 0.0, 1.0, 240, 0xFF000000u);
    for (int x = 0; x < 31; ++x)
        EXPECT_EQ(backward.GetPixel(x, 1), forward.GetPixel(x, 1)) << x;
    EXPECT_EQ(Red(forward, 0, 1), 15);
}

TEST(LineAA, NothingOutsideTheImage)
{
    CImage32 image(8, 8);
    image.Fill(0xFFFFFFFFu);
    EXPECT_FALSE(DrawLineAA(image, -10, -5, -1, -20, 0xFF000000u, 255));
    EXPECT_FALSE(DrawLineAA(image, 20, 0, 30, 7, 0xFF000000u, 255));
    EXPECT_TRUE(image.IsAll(0xFFFFFFFFu));
}

TEST(LineAA, MatchesTheTiledDrawer)
{
    CImage32 plain(300, 200);
    plain.Fill(0);
    CImageTile32 tiled;
    tiled.Resize(300, 200);
    const int lines[][4] = {{3, 7, 290, 180}, {250, 190, 10, 20}, {100, -30, 120, 260}, {-40, 50, 350, 51}};
    for (const auto& l : lines) {
        DrawLineAA(plain, double(l[0]), double(l[1]), 200, double(l[2]), double(l[3]), 60, 0xFF2040C0u);
        DrawLineAATile32Ex(tiled, l[0], l[1], 200, l[2], l[3], 60, 0xFF2040C0u);
    }
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(plain.GetPixel(x, y), tiled.GetPixel(x, y)) << x << "," << y;
}

} // namespace
} // namespace reru
