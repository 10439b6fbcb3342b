/*
 * Checks three stages of an edge effect on small tiled images: finding edges in a layer's alpha,
 * widening an 8-bit edge image, and recolouring a 32-bit layer under such an image. Each test
 * builds its own input and does not chain the stages. Expected values are worked out by hand or
 * come from the single-pixel functions, so the whole-image calls are held to the same arithmetic.
 * Tiles are 128 pixels square, and several cases turn on whether a tile holds pixels or just a
 * fill value.
 */
#include "filters/engine/EdgeEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "FilterTestImages.h"
#include "image/BlendModes.h"
#include "image/ColorModels.h"

namespace reru {
namespace {

TEST(AlphaEdges, TableFollowsThePowerCurve)
{
    const TLut table = MakeAlphaEdgeTable();
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[255], 255);
    EXPECT_EQ(table[128], 45); // 255 x (128 / 255)^2.5 = 45.4
    // 255 x (40 / 255)^2.5 is about 2.49, so weak alpha differences nearly vanish.
    EXPECT_EQ(table[40], 2);
    for (int i = 1; i < 256; ++i)
        ASSERT_GE(table[i], table[i - 1]);
}

// The rule adds the absolute left-right and up-down differences and looks the sum up in the table:
// "two slopes" gives |150 - 210| + |190 - 110| = 140. A transparent centre gives 0 whatever
// surrounds it. A neighbour of alpha 0 lifts the result to 255 when the sum is not zero: "slope to
// nothing" has a sum of only 10, whose table entry would be 0. A lone pixel has four equal
// neighbours, so its sum and its edge are both 0.
TEST(AlphaEdges, EdgeValueOfAPixelFromItsNeighboursAlphas)
{
    const TLut table = MakeAlphaEdgeTable();
    const struct {
        const char* name;
        int centre, left, right, up, down;
        int want;
    } cases[] = {
        {"transparent", 0, 255, 0, 255, 0, 0},
        {"flat interior", 255, 255, 255, 255, 255, 0},
        {"opaque beside transparent", 255, 0, 255, 255, 255, 255},
        {"lone pixel", 255, 0, 0, 0, 0, 0},
        {"gentle slope", 120, 100, 140, 120, 120, table[40]},
        {"slope to nothing", 50, 0, 10, 50, 50, 255},
        {"two slopes", 200, 150, 210, 190, 110, table[140]},
    };
    for (const auto& c : cases) {
        CImageTile32 img;
        img.Resize(5, 5);
        img.SetPixel(2, 2, uint32_t(c.centre) << 24);
        img.SetPixel(1, 2, uint32_t(c.left) << 24);
        img.SetPixel(3, 2, uint32_t(c.right) << 24);
        img.SetPixel(2, 1, uint32_t(c.up) << 24);
        img.SetPixel(2, 3, uint32_t(c.down) << 24);
        EXPECT_EQ(AlphaEdgeAt(img, 2, 2, table), c.want) << c.name;
        // The plain image class has its own version of the rule, which must agree with the tiled
        // one on the same pixels.
        CImage32 plain(5, 5);
        plain.Fill(0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                plain.SetPixel(x, y, img.GetPixel(x, y));
        EXPECT_EQ(plain.AlphaEdgeAt(2, 2, table.data()), c.want) << c.name << " (plain)";
    }
}

TEST(AlphaEdges, DetectionMatchesThePixelRuleAcrossTileBordersAndTheImageEdge)
{
    // Random alphas over several tiles, a tile held as a fill value, and a
    // last tile row and column cut by the image edge.
    CImageTile32 src;
    test::MakeRandomLayer(src, 300, 290, 21);
    // Expected values are read from this copy, so a change that detection made to the source could
    // not hide itself, and the last check can compare the two.
    CImageTile32 copy;
    copy.Copy(src);
    const TLut table = MakeAlphaEdgeTable();
    // Covers columns 100 to 249 and rows 120 to 179, so it crosses tile borders at 128 both ways.
    const NRECT part(100, 120, 150, 60);
    for (const NRECT* rect : {static_cast<const NRECT*>(nullptr), &part}) {
        CImageTile8 dst;
        dst.Resize(300, 290);
        DetectAlphaEdges(src, dst, rect, 16);
        for (int y = 0; y < 290; ++y)
            for (int x = 0; x < 300; ++x) {
                const int v = AlphaEdgeAt(copy, x, y, table);
                const bool inside = !rect || rect->Contains(x, y);
                // The threshold is exclusive and does not rescale: an edge of 16 is stored as 0,
                // one of 17 as 17. Outside the rectangle the result reads 0.
                ASSERT_EQ(dst.GetPixel(x, y), inside && v > 16 ? v : 0) << x << "," << y;
            }
    }
    EXPECT_TRUE(src.HasTileImage(1, 1)) << "the fill-only tile was given pixels";
    EXPECT_EQ(test::FirstDifference(src, copy), "");
}

// The widening works along one axis and then the other, so the ramps multiply: a corner gets 85 x
// 85 / 255 = 28, cut down to a whole number. The spread is therefore a square, and it ends after
// exactly three pixels.
TEST(DilateRamp, OnePixelWidenedByThreeWithTheRamp)
{
    CImageTile8 img;
    img.Resize(20, 20);
    img.SetPixel(10, 10, 255);
    ASSERT_TRUE(DilateRamp8(img, 3, true, nullptr));
    const int row[] = {85, 170, 255, 255, 255, 170, 85};
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            EXPECT_EQ(img.GetPixel(10 + dx, 10 + dy), row[dx + 3] * row[dy + 3] / 255) << dx << "," << dy;
    EXPECT_EQ(img.GetPixel(7, 7), 28);
    EXPECT_EQ(img.GetPixel(6, 10), 0);
    EXPECT_EQ(img.GetPixel(10, 14), 0);
}

TEST(DilateRamp, EveryWidthSpreadsItsRampAndOthersChangeNothing)
{
    // Row width - 1 holds the values at distances 0 to width. The last (width + 1) / 2 entries
    // fall and the ones before stay at 255. With n falling entries the step is 255 / (n + 1)
    // rounded down, so width 10 falls by 42 from 210. Width 1 is the exception with 128, where
    // width 2 has 127.
    const std::vector<std::vector<int>> ramps = {
        {255, 128},
        {255, 255, 127},
        {255, 255, 170, 85},
        {255, 255, 255, 170, 85},
        {255, 255, 255, 189, 126, 63},
        {255, 255, 255, 255, 189, 126, 63},
        {255, 255, 255, 255, 204, 153, 102, 51},
        {255, 255, 255, 255, 255, 204, 153, 102, 51},
        {255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
        {255, 255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
    };
    for (int width = 1; width <= 10; ++width) {
        CImageTile8 img;
        img.Resize(40, 3);
        img.SetPixel(20, 1, 255);
        ASSERT_TRUE(DilateRamp8(img, width, true, nullptr));
        for (int d = 0; d <= width; ++d) {
            EXPECT_EQ(img.GetPixel(20 + d, 1), ramps[size_t(width - 1)][size_t(d)]) << width << " " << d;
            EXPECT_EQ(img.GetPixel(20 - d, 1), ramps[size_t(width - 1)][size_t(d)]) << width << " " << -d;
        }
        EXPECT_EQ(img.GetPixel(20 + width + 1, 1), 0) << width;
    }
    // Widths outside 1 to 10 return false and must leave the image as it was.
    for (int width : {11, 0, -1}) {
        CImageTile8 img;
        img.Resize(20, 20);
        img.SetPixel(10, 10, 200);
        EXPECT_FALSE(DilateRamp8(img, width, true, nullptr)) << width;
        EXPECT_EQ(img.GetPixel(10, 10), 200) << width;
        EXPECT_EQ(img.GetPixel(11, 10), 0) << width;
    }
}

TEST(DilateRamp, WithoutTheRampAPlainMaximumAndOnlyNearTilesWithPixels)
{
    CImageTile8 img;
    img.Resize(600, 300);
    img.SetPixel(128, 130, 90);  // on a tile border: spreads into the tile to its left
    img.FillTile(4, 0, 200);     // alone, without pixels near it: not widened
    ASSERT_TRUE(DilateRamp8(img, 2, false, nullptr));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_EQ(img.GetPixel(128 + dx, 130 + dy), 90) << dx << "," << dy;
    EXPECT_EQ(img.GetPixel(131, 130), 0);
    EXPECT_EQ(img.GetPixel(511, 60), 0);
    // Reading the neighbouring pixels must not turn the fill value into stored pixels either.
    EXPECT_FALSE(img.HasTileImage(4, 0));
}

TEST(DilateRamp, RectangleLimitsRowsOfTheFirstPassAndColumnsOfTheSecond)
{
    CImageTile8 img;
    img.Resize(64, 64);
    img.SetPixel(10, 10, 255); // inside the rectangle
    img.SetPixel(40, 40, 255); // outside it
    // Both axes end at 11, while a width of 2 carries the pixel at (10, 10) to 12. Row 12 is
    // written but column 12 is not, so the clipping differs by axis. The pixel outside keeps its
    // value without spreading.
    const NRECT rect(0, 0, 12, 12);
    ASSERT_TRUE(DilateRamp8(img, 2, false, &rect));
    EXPECT_EQ(img.GetPixel(11, 12), 255) << "rows spread past the rectangle";
    EXPECT_EQ(img.GetPixel(12, 10), 0) << "columns do not";
    EXPECT_EQ(img.GetPixel(41, 40), 0);
    EXPECT_EQ(img.GetPixel(40, 40), 255);
}

// Gives the expected pixel by laying opaque black over p with the library's own blend, so the
// tests pin the opacity used and not the blend's rounding. The copies through bytes avoid reading
// an integer through a pointer of another type.
uint32_t Darkened(uint32_t p, int opacity)
{
    uint8_t d[4];
    std::memcpy(d, &p, 4);
    const uint8_t black[4] = {0, 0, 0, 255};
    BlendNormal(d, black, uint8_t(opacity));
    uint32_t out;
    std::memcpy(&out, d, 4);
    return out;
}

TEST(ColourEdges, ModesDarkenGreyByATenthOrAThirdOfTheEdge)
{
    // Mode 0 uses 255 / 10 = 25 as the black's opacity and mode 1 uses 255 / 3 = 85, both rounded
    // down. At opacity 128 the edge becomes 128 and a third of it 42. Mode -1 and an edge of 0
    // leave the grey alone.
    const struct {
        int mode;
        uint8_t opacity, edge;
        uint32_t want;
    } cases[] = {
        {0, 255, 255, Darkened(0xFFC8C8C8, 25)},
        {1, 255, 255, Darkened(0xFFC8C8C8, 85)},
        {1, 255, 90, Darkened(0xFFC8C8C8, 30)},
        {1, 128, 255, Darkened(0xFFC8C8C8, 42)}, // edge scaled to 128 first
        {-1, 255, 255, 0xFFC8C8C8},
        {0, 255, 0, 0xFFC8C8C8},
    };
    for (const auto& c : cases) {
        CImageTile32 target;
        target.Resize(8, 8);
        target.FillRect(0, 0, 8, 8, 0xFFC8C8C8);
        CImageTile8 mask;
        mask.Resize(8, 8);
        mask.SetPixel(3, 3, c.edge);
        mask.SetPixel(0, 0, 1); // the tile must hold pixels
        ColourEdges(mask, target, c.mode, c.opacity, nullptr);
        EXPECT_EQ(target.GetPixel(3, 3), c.want) << c.mode << " " << int(c.opacity) << " " << int(c.edge);
    }
}

// The source has a saturation of 1 - 50 / 200 = 0.75. A full edge adds 0.25 and reaches the cap of
// 1.0; an edge of 102 is 0.4 of full and adds 0.1.
TEST(ColourEdges, SaturationRisesByAQuarterOfTheEdgeAndAlphaStays)
{
    CImageTile32 target;
    target.Resize(8, 8);
    target.FillRect(0, 0, 8, 8, 0x80C86432);
    CImageTile8 mask;
    mask.Resize(8, 8);
    mask.SetPixel(1, 1, 255);
    mask.SetPixel(2, 1, 102);
    ColourEdges(mask, target, 5, 255, nullptr);
    for (int x : {1, 2}) {
        double h, s, v;
        RGBToHSV(0x80C86432, h, s, v);
        // Starts as the source pixel so that its alpha is in place when the colour is written over
        // it.
        uint32_t want = 0x80C86432;
        HSVToRGB(h, std::min(1.0, s + mask.GetPixel(x, 1) / 255.0 * 0.25), v, reinterpret_cast<uint8_t*>(&want));
        EXPECT_EQ(target.GetPixel(x, 1), want) << x;
        EXPECT_NE(target.GetPixel(x, 1), 0x80C86432u) << x;
        EXPECT_EQ(target.GetPixel(x, 1) >> 24, 0x80u) << x;
    }
    EXPECT_EQ(target.GetPixel(3, 1), 0x80C86432u);
}

TEST(ColourEdges, OnlyTilesWithPixelsOnBothSidesAndInsideTheRectangle)
{
    CImageTile32 target;
    target.Resize(300, 200);
    target.FillTile(0, 0, 0xFF808080); // no pixels: left alone
    target.FillRect(128, 0, 128, 128, 0xFF808080);
    target.FillRect(0, 128, 128, 72, 0xFF808080);
    CImageTile8 mask;
    mask.Resize(300, 200);
    mask.FillRect(0, 0, 300, 200, 255);
    mask.FillTile(0, 1, 255); // edge tile held as a fill: left alone
    // Ends at column 199, inside tile (1, 0), so that one tile shows both a darkened pixel at 150
    // and an untouched one at 210.
    const NRECT rect(0, 0, 200, 200);
    ColourEdges(mask, target, 1, 255, &rect);
    const uint32_t dark = Darkened(0xFF808080, 85);
    EXPECT_EQ(target.GetPixel(10, 10), 0xFF808080u);
    EXPECT_FALSE(target.HasTileImage(0, 0));
    EXPECT_EQ(target.GetPixel(150, 10), dark);
    EXPECT_EQ(target.GetPixel(210, 10), 0xFF808080u);
    EXPECT_EQ(target.GetPixel(10, 150), 0xFF808080u);
}

} // namespace
} // namespace reru
