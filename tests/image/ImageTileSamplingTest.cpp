/*
 * Checks the reading side of tiled images: tile counts around a position, reads that report
 * whether a pixel is inside, and bilinear samples that either stop at the edges or wrap around. A
 * last test covers blending a colour into one pixel. Sample positions are fixed-point numbers with
 * 16 fraction bits. The plain 32-bit image serves as the reference for the edge-limited samples of
 * the tiled one, so the two must change together.
 */
#include "image/ImageTile.h"

#include <gtest/gtest.h>

#include <random>

#include "image/Image32.h"

namespace reru {
namespace {

// One whole pixel in sample coordinates. Half a pixel is 128 << 8 = 32768.
constexpr int kOne = 1 << 16;

TEST(ImageTileSampling, CountsOfTilesAroundATile)
{
    CImageTile8 img;
    img.Resize(640, 640); // 5 x 5 tiles
    img.SetPixel(10, 10, 1);    // (0, 0) with pixels
    img.FillTile(1, 1, 200);    // (1, 1) a fill value only
    img.AllocTile(3, 3);        // (3, 3) pixels, all 0
    img.FillTile(4, 0, 0);      // nothing
    // The square runs from col - k to col + k, and likewise for rows, with the part off the grid
    // ignored. For (2, 2) with k = 1 it covers tiles 1 .. 3 and finds the uniform (1, 1) and the
    // allocated (3, 3): two in all, one with pixels. An allocated tile counts even when its pixels
    // are all 0.
    const struct {
        int col, row, k, any, allocated;
    } cases[] = {
        {0, 0, 1, 2, 1}, {1, 1, 0, 1, 0}, {2, 2, 1, 2, 1}, {2, 2, 2, 3, 2},
        {4, 4, 1, 1, 1}, {-3, -3, 1, 0, 0}, {9, 0, 4, 0, 0}, {4, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(img.CountTilesAround(c.col, c.row, c.k), c.any) << c.col << "," << c.row << " k " << c.k;
        EXPECT_EQ(img.CountAllocatedTilesAround(c.col, c.row, c.k), c.allocated)
            << c.col << "," << c.row << " k " << c.k;
    }
    CImageTile32 colour;
    colour.Resize(300, 300);
    colour.FillTile(2, 2, 0x01000000);
    EXPECT_EQ(colour.CountTilesAround(1, 1, 1), 1);
    EXPECT_EQ(colour.CountAllocatedTilesAround(1, 1, 1), 0);
}

TEST(ImageTileSampling, CheckedReadsSayWhetherThePixelIsInside)
{
    CImageTile32 img;
    img.Resize(200, 150);
    img.SetPixel(199, 149, 0xFF112233);
    img.FillTile(0, 0, 0x80FFFFFF);
    const struct {
        int x, y;
        bool inside;
        uint32_t value;
    } cases[] = {
        {199, 149, true, 0xFF112233}, {5, 5, true, 0x80FFFFFF}, {150, 10, true, 0},
        {200, 10, false, 0},          {-1, 10, false, 0},       {10, 150, false, 0},
        {10, -2147483647 - 1, false, 0},
    };
    for (const auto& c : cases) {
        // Starting from the opposite answer makes the check fail if the call leaves the flag
        // unwritten. The flag is needed because (150, 10) is inside and reads 0, the same value as
        // a position outside.
        bool inside = !c.inside;
        EXPECT_EQ(img.GetPixelChecked(c.x, c.y, inside), c.value) << c.x << "," << c.y;
        EXPECT_EQ(inside, c.inside) << c.x << "," << c.y;
    }
    CImageTile8 grey;
    grey.Resize(10, 10);
    grey.SetPixel(3, 4, 9);
    bool inside = false;
    EXPECT_EQ(grey.GetPixelChecked(3, 4, inside), 9);
    EXPECT_TRUE(inside);
    EXPECT_EQ(grey.GetPixelChecked(10, 4, inside), 0);
    EXPECT_FALSE(inside);
}

TEST(ImageTileSampling, ClampedBilinearOfTiledAndPlainImagesAgree)
{
    // A picture across a tile border, sampled at fractional positions on
    // both sides of it and around the image's edges.
    std::mt19937 rng(3);
    CImageTile32 tiled;
    tiled.Resize(140, 20);
    CImage32 plain(140, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 140; ++x) {
            // About a quarter of the pixels are fully zero, so transparent and coloured neighbours
            // get mixed.
            const uint32_t p = rng() % 4 == 0 ? 0 : rng();
            tiled.SetPixel(x, y, p);
            plain.SetPixel(x, y, p);
        }
    for (int i = 0; i < 4000; ++i) {
        // Positions run from 2 pixels before the image to 2 beyond it in both directions, so
        // accepted and refused samples both occur.
        const int x = int(rng() % (144 << 16)) - 2 * kOne, y = int(rng() % (24 << 16)) - 2 * kOne;
        // The different starting values reveal a call that does not write its output, also when it
        // returns false.
        uint32_t a = 1, b = 2;
        const bool okA = tiled.GetPixelBilinear(x, y, a);
        const bool okB = plain.GetPixelBilinear(x, y, b);
        ASSERT_EQ(okA, okB) << x << "," << y;
        ASSERT_EQ(a, b) << x << "," << y;
    }
}

TEST(ImageTileSampling, ClampedBilinearAtTheEdges)
{
    CImageTile32 img;
    img.Resize(4, 4);
    img.FillRect(0, 0, 4, 4, 0xFF204060);
    uint32_t out = 1;
    EXPECT_TRUE(img.GetPixelBilinear(2 * kOne, 1 * kOne, out));
    EXPECT_EQ(out, 0xFF204060u) << "on a pixel the sample is the pixel";
    // One texel before the image is allowed and mixes with transparent black:
    // the colour stays, alpha is the weight of the pixels inside.
    EXPECT_TRUE(img.GetPixelBilinear(-kOne + (128 << 8), kOne, out));
    EXPECT_EQ(out & 0xFFFFFF, 0x204060u);
    EXPECT_EQ(out >> 24, 128u);
    // The first position past the last column, x = 4, is already refused, and so is y = -2. A
    // refused sample sets the output to 0.
    EXPECT_FALSE(img.GetPixelBilinear(4 * kOne, 0, out));
    EXPECT_EQ(out, 0u);
    EXPECT_FALSE(img.GetPixelBilinear(0, -2 * kOne, out));

    CImageTile8 grey;
    grey.Resize(4, 4);
    grey.SetPixel(1, 1, 255);
    uint8_t v = 1;
    EXPECT_TRUE(grey.GetPixelBilinear(kOne, kOne, v));
    EXPECT_EQ(v, 255);
    EXPECT_TRUE(grey.GetPixelBilinear(kOne + (128 << 8), kOne + (128 << 8), v));
    // Half a pixel off in both directions leaves about a quarter of the weight: 128 x 127 >> 8 =
    // 63, and 63 x 255 / 255 = 63.
    EXPECT_EQ(v, ((256 - 128) * (255 - 128) >> 8) * 255 / 255);
    EXPECT_FALSE(grey.GetPixelBilinear(-2 * kOne, kOne, v));
    EXPECT_EQ(v, 0);
}

TEST(ImageTileSampling, WrappingBilinearRepeatsTheImage)
{
    CImageTile32 img;
    img.Resize(130, 3);
    // The last column is red and lies in tile 1, the first is blue and lies in tile 0, so a
    // wrapped sample has to read from both tiles.
    for (int y = 0; y < 3; ++y) {
        img.SetPixel(129, y, 0xFFFF0000);
        img.SetPixel(0, y, 0xFF0000FF);
    }
    uint32_t out = 0;
    img.GetPixelBilinearWrap(-kOne, kOne, out);
    EXPECT_EQ(out, 0xFFFF0000u) << "x = -1 reads the last column";
    // Column 130 wraps to 0 and row -3 to 0. In the next call column -130 wraps to 0 as well and
    // row 4 to 1.
    img.GetPixelBilinearWrap(130 * kOne, -3 * kOne, out);
    EXPECT_EQ(out, 0xFF0000FFu);
    img.GetPixelBilinearWrap(-130 * kOne, 4 * kOne, out);
    EXPECT_EQ(out, 0xFF0000FFu);
    // Halfway between the last column and the first: both colours mix.
    img.GetPixelBilinearWrap(129 * kOne + (128 << 8), 0, out);
    EXPECT_EQ(out >> 24, 255u);
    EXPECT_GT((out >> 16) & 0xFF, 100u);
    EXPECT_GT(out & 0xFF, 100u);

    CImageTile8 grey;
    grey.Resize(5, 5);
    grey.SetPixel(4, 0, 77);
    uint8_t v = 0;
    grey.GetPixelBilinearWrap(-kOne, 5 * kOne, v);
    EXPECT_EQ(v, 77);

    CImageTile32 empty;
    out = 5;
    empty.GetPixelBilinearWrap(kOne, kOne, out);
    EXPECT_EQ(out, 0u) << "an empty image has nothing to repeat";
}

TEST(ImageTileSampling, BlendPixelColorKeepsAlphaAndCreatesTilesOnlyForChange)
{
    CImageTile32 img;
    img.Resize(300, 300);
    img.SetPixel(5, 5, 0x80000000);
    // The colour moves from 0 to 255 x 128 / 255 = 128 in each channel while the alpha of 0x80 is
    // kept.
    img.BlendPixelColor(5, 5, 0xFFFFFFFF, 128);
    EXPECT_EQ(img.GetPixel(5, 5), 0x80808080u);
    img.FillTile(2, 2, 0x40102030);
    img.BlendPixelColor(260, 260, 0x40102030, 200);
    EXPECT_FALSE(img.HasTileImage(2, 2)) << "blending a tile's own fill value into it";
    img.BlendPixelColor(270, 270, 0xFFFFFFFF, 255);
    EXPECT_TRUE(img.HasTileImage(2, 2));
    EXPECT_EQ(img.GetPixel(270, 270), 0x40FFFFFFu);
    EXPECT_EQ(img.GetPixel(271, 270), 0x40102030u);
    img.BlendPixelColor(-1, 0, 0xFFFFFFFF, 255);
    // Column 300 would fall in tile (2, 0), whose columns 256 .. 383 reach past the image, so the
    // position must be refused by image width.
    img.BlendPixelColor(300, 0, 0xFFFFFFFF, 255);
    EXPECT_FALSE(img.HasTileImage(2, 0));
}

} // namespace
} // namespace reru
