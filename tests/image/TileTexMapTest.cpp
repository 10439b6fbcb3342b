/*
 * Checks the polygon point test, the unscaled tile copy and the scaled, turned draw on small
 * pictures whose results can be worked out by hand. The drawing tests build their own source and
 * target, draw once or more, then probe single pixels just inside and just outside the expected
 * border. Pixels never written after Resize are relied on to read as zero, which stands for full
 * transparency.
 */
#include "image/TileTexMap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace reru;

namespace {

TEST(TileTexMap, PointInPolygonCases)
{
    const std::vector<CVector2<double>> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A concave U: the notch between the arms is outside.
    const std::vector<CVector2<double>> u = {{0, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        const std::vector<CVector2<double>>* polygon;
        double x, y;
        int expected;
    } cases[] = {
        {&square, 5, 5, 1}, {&square, -1, 5, 0}, {&square, 11, 5, 0}, {&square, 5, 10.5, 0},
        {&u, 5, 3, 0},      {&u, 5, 8, 1},       {&u, 1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInPolygon(*c.polygon, c.x, c.y), c.expected) << c.x << "," << c.y;
    // Two points enclose no area, so even a point on the segment between them counts as outside.
    EXPECT_EQ(PointInPolygon({{0, 0}, {10, 0}}, 5, 0), 0);
    EXPECT_EQ(PointInPolygon({}, 0, 0), 0);
}

TEST(TileTexMap, BlitUnderModeThirtyNineKeepsWhatShowsThroughTransparency)
{
    CImageTile32 target;
    target.Resize(50, 50);
    target.FillRect(0, 0, 50, 50, 0xFF0000FF);
    CImageTile32 source;
    source.Resize(4, 4);
    // The only source pixel written; its neighbour at (1, 0) stays transparent, so the blue at
    // (11, 20) must survive.
    source.SetPixel(0, 0, 0xFFFF0000);
    TDrawMode mode;
    mode.mode = 39;
    EXPECT_TRUE(BltTile32To32(target, mode, 10, 20, source));
    EXPECT_EQ(target.GetPixel(10, 20), 0xFFFF0000u);
    EXPECT_EQ(target.GetPixel(11, 20), 0xFF0000FFu);
    // Clipped at the left edge without harm.
    EXPECT_TRUE(BltTile32To32(target, mode, -3, -3, source));
    // An image cannot be copied onto itself; the call reports false.
    EXPECT_FALSE(BltTile32To32(target, mode, 0, 0, target));
}

TEST(TileTexMap, ScaledAndRotatedDrawCoversTheTransformedBox)
{
    CImageTile32 source;
    source.Resize(20, 10);
    source.FillRect(0, 0, 20, 10, 0xFF00FF00);
    CTexMapInfo info;
    info.sampling = 0;

    CImageTile32 target;
    target.Resize(100, 100);
    // Twice as wide, unrotated: 40 x 10 about (50, 50).
    EXPECT_TRUE(DrawTileTexMap32(target, 50, 50, 0, 2, 1, source, info));
    // The box spans x 30 to 70 and y 45 to 55, so these probes lie one or two pixels within or
    // beyond an edge.
    EXPECT_EQ(target.GetPixel(31, 50), 0xFF00FF00u);
    EXPECT_EQ(target.GetPixel(68, 46), 0xFF00FF00u);
    EXPECT_EQ(target.GetPixel(29, 50), 0u);
    EXPECT_EQ(target.GetPixel(50, 56), 0u);

    // A quarter turn stands the picture upright: 10 wide, 20 high.
    target.Clear();
    EXPECT_TRUE(DrawTileTexMap32(target, 50, 50, M_PI / 2, 1, 1, source, info));
    // Now x runs from 45 to 55 and y from 40 to 60.
    EXPECT_EQ(target.GetPixel(50, 41), 0xFF00FF00u);
    EXPECT_EQ(target.GetPixel(50, 58), 0xFF00FF00u);
    EXPECT_EQ(target.GetPixel(43, 50), 0u);
    EXPECT_EQ(target.GetPixel(50, 38), 0u);

    // Nothing for a zero scale or a picture wholly outside.
    EXPECT_FALSE(DrawTileTexMap32(target, 50, 50, 0, 0, 1, source, info));
    EXPECT_FALSE(DrawTileTexMap32(target, -500, 50, 0, 1, 1, source, info));
    EXPECT_FALSE(DrawTileTexMap32(target, NAN, 50, 0, 1, 1, source, info));
}

TEST(TileTexMap, FilteredSamplingDoesNotDarkenAtTransparentEdges)
{
    CImageTile32 source;
    source.Resize(8, 8);
    // Only the left half is white. At scale 3 the picture covers 8 to 32, which puts the colour
    // boundary at x = 20, inside the scanned columns.
    source.FillRect(0, 0, 4, 8, 0xFFFFFFFF);
    CTexMapInfo info;
    info.sampling = 1;
    CImageTile32 target;
    target.Resize(40, 40);
    ASSERT_TRUE(DrawTileTexMap32(target, 20, 20, 0, 3, 3, source, info));
    // Along the boundary between white and transparent the colour stays
    // white; only the alpha falls off.
    for (int x = 10; x < 30; ++x) {
        const uint32_t p = target.GetPixel(x, 20);
        if (p >> 24) {
            EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << x;
        }
    }
}

} // namespace
