/*
 * Checks the antialiased line on plain 32-bit images, using the tiled-image version as reference.
 * The remaining tests pin down solid colour, inclusive ends and the cases that must leave the
 * image untouched.
 */
#include "image/TileLines.h"

#include <gtest/gtest.h>

#include <limits>

#include "image/TileLines.h"

namespace reru {
namespace {

// The plain-image line paints what the tiled-image line paints, pixel for pixel.
TEST(DrawLineAA, MatchesTheLineOnTiledImages)
{
    // Shallow, steep and drawn upwards, diagonal, cut off at both sides, and a single point.
    const struct {
        int x0, y0, x1, y1;
    } lines[] = {{0, 0, 10, 3}, {5, 30, 5, 2}, {39, 0, 0, 39}, {-20, 10, 60, 14}, {12, 12, 12, 12}};
    for (const auto& l : lines) {
        CImage32 plain;
        plain.Resize(40, 40);
        plain.Fill(0xFFFFFFFFu);
        CImageTile32 tiled;
        tiled.Resize(40, 40);
        // Blending depends on what lies beneath, so both images need the same white ground.
        tiled.FillRect(0, 0, 40, 40, 0xFFFFFFFFu);
        EXPECT_TRUE(DrawLineAA(plain, l.x0, l.y0, l.x1, l.y1, 0xFF000000u, 255));
        DrawLineAATile32(tiled, l.x0, l.y0, l.x1, l.y1, 0xFF000000u, 255);
        int drawn = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(plain.GetPixel(x, y), tiled.GetPixel(x, y)) << l.x0 << "," << l.y0 << " " << x << "," << y;
                drawn += plain.GetPixel(x, y) != 0xFFFFFFFFu;
            }
        // Without this, two functions that both draw nothing would pass as equal.
        EXPECT_GT(drawn, 0);
    }
}

TEST(DrawLineAA, AHorizontalLineAtOpacity255IsSolid)
{
    CImage32 image;
    image.Resize(16, 8);
    image.Fill(0xFFFFFFFFu);
    DrawLineAA(image, 2, 3, 12, 3, 0xFF000000u, 255);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(image.GetPixel(x, 3), x >= 2 && x <= 12 ? 0xFF000000u : 0xFFFFFFFFu) << x;
        EXPECT_EQ(image.GetPixel(x, 4), 0xFFFFFFFFu) << x;
    }
}

TEST(DrawLineAA, LinesOutsideOrNotFiniteDrawNothing)
{
    CImage32 image;
    image.Resize(10, 10);
    image.Fill(0);
    EXPECT_FALSE(DrawLineAA(image, 20, 0, 30, 9, 0xFF000000u, 255));
    EXPECT_FALSE(DrawLineAA(image, -5, -1, -1, -9, 0xFF000000u, 255));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // This overload takes an opacity after each end point. NaN fails every ordered comparison, so
    // clipping by range alone would not reject it.
    EXPECT_FALSE(DrawLineAA(image, nan, 0.0, 255, 5.0, 5.0, 255, 0xFF000000u));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(image.GetPixel(x, y), 0u);
}

} // namespace
} // namespace reru
