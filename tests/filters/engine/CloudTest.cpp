// Cloud and sand: level grids for the rectangle's size, the samplers, the
// ramp's ends, the selection blend, repeatable seeds, and a rectangle whose
// buffers cannot be had.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "FilterTestImages.h"
#include "ThreadModes.h"
#include "filters/engine/Cloud.h"
#include "filters/engine/CloudSamplers.h"

namespace reru {
namespace {

// The preset is applied after the seed, which works because SetSand and SetCloud change only the
// persistence and the number of levels; the next test checks that.
TCloudParam Param(int seed, bool sand)
{
    TCloudParam p;
    p.seed = seed;
    if (sand)
        p.SetSand();
    else
        p.SetCloud();
    return p;
}

TEST(CloudParam, DefaultsAndPresets)
{
    TCloudParam p;
    EXPECT_EQ(p.seed, 0);
    EXPECT_FALSE(p.bicubic);
    EXPECT_EQ(p.persistence, 0.5f);
    EXPECT_EQ(p.levels, 6);
    p.seed = 9;
    p.bicubic = true;
    p.SetSand();
    EXPECT_EQ(p.persistence, 1.0f);
    EXPECT_EQ(p.levels, 8);
    EXPECT_EQ(p.seed, 9);
    EXPECT_TRUE(p.bicubic);
    p.SetCloud();
    EXPECT_EQ(p.persistence, 0.5f);
    EXPECT_EQ(p.levels, 6);
}

TEST(Cloud, GridSizesFollowTheRectangle)
{
    // The sizes sit on both sides of each step: up to 255 gives 128, 256 to 511 gives 256, and 512
    // or more gives 512.
    for (auto [size, divisor] : {std::pair{1, 128}, {255, 128}, {256, 256}, {511, 256}, {512, 512}, {4096, 512}})
        EXPECT_EQ(CloudGridSize(size), divisor) << size;

    // Each grid is twice as fine as the one before. The first grows with the rectangle, from 2 at
    // 100 pixels to 4 at 700 and 16 at 3000, while a 1 x 1 rectangle has just one level.
    const struct {
        int w, h;
        bool sand;
        std::vector<int> grids;
    } cases[] = {
        // P = 128: eight possible levels cut to six.
        {100, 100, false, {2, 4, 8, 16, 32, 64}},
        {100, 100, true, {2, 4, 8, 16, 32, 64, 128, 256}},
        {1, 1, false, {2}},
        {300, 20, false, {2, 4, 8, 16, 32, 64}},
        {700, 20, false, {4, 8, 16, 32, 64, 128}},
        // P = 4096, divisor 512.
        {3000, 2000, false, {16, 32, 64, 128, 256, 512}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w * 10000 + c.h);
        CCloudPattern pattern;
        // The corner is off zero and partly negative, to show that only the size decides the
        // grids.
        ASSERT_TRUE(pattern.Prepare(NRECT(5, -3, c.w, c.h), Param(1, c.sand)));
        EXPECT_EQ(pattern.GridSizes(), c.grids);
    }
}

TEST(CloudSamplers, CosineTableAndSamples)
{
    int table[256];
    MakeCosineTable(table);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[128], 128);
    EXPECT_EQ(table[255], 255);
    // The table must never fall, or a blend between two grid values would turn back on its way.
    for (int i = 1; i < 256; ++i)
        EXPECT_LE(table[i - 1], table[i]);
    EXPECT_LT(table[64], 64); // flat at the ends

    // Four values that all differ, so each result below tells which cell was read: 10 and 200 in
    // the top row, 60 and 250 under them.
    CImage8 grid;
    ASSERT_TRUE(grid.Resize(2, 2));
    grid.SetPixel(0, 0, 10);
    grid.SetPixel(1, 0, 200);
    grid.SetPixel(0, 1, 60);
    grid.SetPixel(1, 1, 250);
    uint8_t out = 0;
    // The cell at (1, 1) starts at grid value (0, 0).
    EXPECT_TRUE(SampleCosine8(grid, 1 << 16, 1 << 16, out, table, false));
    // Positions are 16-bit fixed point with one grid cell to 1 << 16. A weight from 0 to 255
    // shifted left by 8 is therefore a fraction of a cell, and 128 << 8 is half of one.
    EXPECT_EQ(out, 10);
    // Half-way across: plain weights 128; the cosine table gives the same at 128.
    SampleCosine8(grid, (1 << 16) + (128 << 8), 1 << 16, out, nullptr, false);
    // Without a table the fraction itself is the weight. Half-way between 10 and 200 is 105, and
    // since table[128] is 128 the shaped sample below agrees.
    EXPECT_EQ(out, 105);
    SampleCosine8(grid, (1 << 16) + (128 << 8), 1 << 16, out, table, false);
    EXPECT_EQ(out, 105);
    // A quarter across: the cosine weights stay closer to the first value.
    uint8_t plain = 0, shaped = 0;
    // A quarter along both axes gives about 70 with plain weights: 57.5 in the upper row, 107.5 in
    // the lower, then a quarter of the way between. table[64] is below 64, so the shaped sample
    // stays nearer to 10.
    SampleCosine8(grid, (1 << 16) + (64 << 8), (1 << 16) + (64 << 8), plain, nullptr, false);
    SampleCosine8(grid, (1 << 16) + (64 << 8), (1 << 16) + (64 << 8), shaped, table, false);
    EXPECT_LT(shaped, plain);
    // Position (0, 0) reads (-1, -1): off the grid 0, or wrapped to (1, 1).
    SampleCosine8(grid, 0, 0, out, table, false);
    EXPECT_EQ(out, 0);
    SampleCosine8(grid, 0, 0, out, table, true);
    EXPECT_EQ(out, 250);
    // Bicubic at a whole position reads the value there (its window starts one before it);
    // between values the neighbours off the grid count, so wrapping changes the result.
    SampleBicubic8(grid, 1 << 16, 1 << 16, out, true);
    // SampleCosine8 gives 10 at this same position, so the two samplers are one cell apart.
    EXPECT_EQ(out, 250);
    SampleBicubic8(grid, 0, 0, out, false);
    EXPECT_EQ(out, 10);
    uint8_t wrapped = 0, unwrapped = 0;
    SampleBicubic8(grid, 128 << 8, 0, wrapped, true);
    SampleBicubic8(grid, 128 << 8, 0, unwrapped, false);
    EXPECT_NE(wrapped, unwrapped);
}

TEST(CloudSamplers, CubicOfFourValues)
{
    // Four equal values must come back unchanged at any t; otherwise flat parts of a grid would
    // show ripples.
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_EQ(Cubic4(10, 10, 10, 10, t), 10);
    const uint8_t mid = Cubic4(0, 0, 255, 255, 0.5f);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 255);
    // The curve runs between the two middle values: t = 0 gives the second and t = 1 the third,
    // while the outer two only bend it.
    EXPECT_EQ(Cubic4(0, 0, 255, 255, 0.0f), 0);
    EXPECT_EQ(Cubic4(0, 0, 255, 255, 1.0f), 255);
    // Overshoot is held inside the range of the four.
    EXPECT_EQ(Cubic4(0, 255, 255, 0, 0.5f), 255);
    // The lower bound is the smallest of the four values, here 20, and not 0.
    EXPECT_EQ(Cubic4(100, 20, 20, 100, 0.5f), 20);
}

TEST(Cloud, TheDarkestPixelIsTheBackgroundTheLightestTheForeground)
{
    for (bool sand : {false, true}) {
        SCOPED_TRACE(sand);
        CImageTile32 img;
        img.Resize(150, 90);
        CFilterInfo info;
        info.Setup32(img, 0, 0, nullptr, nullptr);
        ASSERT_TRUE(DrawCloud32(info, img, 0xFFF08040u, 0xFF102030u, Param(1234, sand)));
        bool sawBack = false, sawFore = false;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 150; ++x) {
                const uint32_t p = img.GetPixel(x, y);
                ASSERT_EQ(p >> 24, 0xFFu);
                const int r = int((p >> 16) & 0xFF);
                ASSERT_GE(r, 0x10);
                ASSERT_LE(r, 0xF0);
                // Both end colours have to turn up exactly, so it is not enough for the pattern to
                // stay between them.
                sawBack |= p == 0xFF102030u;
                sawFore |= p == 0xFFF08040u;
            }
        EXPECT_TRUE(sawBack);
        EXPECT_TRUE(sawFore);

        CImageTile8 grey;
        grey.Resize(150, 90);
        CFilterInfo info8;
        info8.Setup8(grey, 0, 0, nullptr, nullptr);
        ASSERT_TRUE(DrawCloud8(info8, grey, 200, 20, Param(1234, sand)));
        int lo = 255, hi = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 150; ++x) {
                lo = std::min<int>(lo, grey.GetPixel(x, y));
                hi = std::max<int>(hi, grey.GetPixel(x, y));
                // The same seed gives the same pattern at both depths.
                const uint32_t p = img.GetPixel(x, y);
                // Recovers the position on the ramp, 0 to 255, from green, which runs from 0x20 to
                // 0x80. Green 80 gives 48 x 255 / 96 = 127, for which the grey layer should hold
                // 20 + 89 = 109. Green has only 96 steps for the 180 of the grey ramp, so one step
                // is nearly 2 greys, and the check allows 3.
                const int k = int(((p >> 8) & 0xFF) - 0x20) * 255 / (0x80 - 0x20);
                ASSERT_NEAR(grey.GetPixel(x, y), 20 + 180 * k / 255, 3) << x << "," << y;
            }
        EXPECT_EQ(lo, 20);
        EXPECT_EQ(hi, 200);
    }
}

TEST(Cloud, EqualSeedsRepeatAndEqualColoursGiveOneColour)
{
    CImageTile32 a, b, c;
    for (CImageTile32* img : {&a, &b, &c})
        img->Resize(130, 130);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 130, 130);
    DrawCloud32(info, a, 0xFFFFFFFFu, 0xFF000000u, Param(42, false));
    DrawCloud32(info, b, 0xFFFFFFFFu, 0xFF000000u, Param(42, false));
    DrawCloud32(info, c, 0xFFFFFFFFu, 0xFF000000u, Param(43, false));
    EXPECT_EQ(test::FirstDifference(a, b), "");
    EXPECT_NE(test::FirstDifference(a, c), "");
    // Draws over the earlier pattern in c. With both ends of the ramp alike, the pattern cannot
    // show, even with the sand preset.
    DrawCloud32(info, c, 0xFF336699u, 0xFF336699u, Param(43, true));
    for (int y = 0; y < 130; y += 7)
        for (int x = 0; x < 130; x += 7)
            ASSERT_EQ(c.GetPixel(x, y), 0xFF336699u);
}

TEST(Cloud, ThreadedEqualsSerial)
{
    for (bool bicubic : {false, true}) {
        SCOPED_TRACE(bicubic);
        CImageTile8 threaded, serial;
        threaded.Resize(260, 333);
        serial.Resize(260, 333);
        CFilterInfo info;
        // Hangs over the layer's left edge by 3 columns and over its bottom by 2 rows (5 + 330 =
        // 335 against 333), so both modes must also cut the rectangle alike.
        info.rect = NRECT(-3, 5, 250, 330);
        TCloudParam p = Param(99, true);
        p.bicubic = bicubic;
        {
            test::MultiThreadScope threads(true);
            ASSERT_TRUE(DrawCloud8(info, threaded, 250, 3, p));
        }
        {
            test::MultiThreadScope threads(false);
            ASSERT_TRUE(DrawCloud8(info, serial, 250, 3, p));
        }
        EXPECT_EQ(test::FirstDifference(threaded, serial), "");
        EXPECT_EQ(threaded.GetPixel(0, 0), 0);   // above the rectangle
        // The ramp runs from 3 to 250, so a drawn pixel cannot be 0 and a value of 0 means
        // untouched.
        EXPECT_NE(threaded.GetPixel(0, 100), 0); // inside it
    }
}

TEST(Cloud, TheSelectionBlendsThePatternIntoTheTilesOfItsBounds)
{
    CImageTile32 img, plain;
    img.Resize(300, 200);
    img.FillRect(0, 0, 300, 200, 0xFF00FF00u);
    plain.Resize(300, 200);
    CImageTile8 mask;
    mask.Resize(400, 300);
    mask.FillRect(150, 60, 40, 30, 255);
    mask.FillRect(190, 60, 10, 30, 128);
    CFilterInfo info;
    info.Setup32(img, 20, 10, &mask, nullptr); // rect: tiles (1, 0) .. (1, 0) less the offset
    // The selected area, x 150 to 199 and y 60 to 89, lies in mask tile (1, 0), which starts at
    // (128, 0). Taking off the layer's offset (20, 10) gives (108, -10).
    ASSERT_EQ(info.rect, NRECT(108, -10, 128, 128));
    ASSERT_TRUE(DrawCloud32(info, img, 0xFFFFFFFFu, 0xFF000000u, Param(7, false)));
    // Keeps the same rectangle and drops only the mask, so the pattern falls on the same pixels
    // and can be compared one by one.
    CFilterInfo unmasked = info;
    unmasked.mask = nullptr;
    ASSERT_TRUE(DrawCloud32(unmasked, plain, 0xFFFFFFFFu, 0xFF000000u, Param(7, false)));
    // Fully selected: the pattern itself; half: half-way toward it; unselected: untouched.
    EXPECT_EQ(img.GetPixel(140, 60), plain.GetPixel(140, 60));
    // Layer x 172 is canvas x 192, inside the strip selected at 128. The layer was pure green, so
    // blue comes half-way up from 0 and green half-way from 255.
    const uint32_t p = plain.GetPixel(172, 60);
    const uint32_t q = img.GetPixel(172, 60);
    EXPECT_NEAR(int(q & 0xFF), int(p & 0xFF) / 2, 1);
    EXPECT_NEAR(int((q >> 8) & 0xFF), (int((p >> 8) & 0xFF) + 255) / 2, 1);
    // Canvas x 149, one column left of the selection; the next check is at canvas y 90, one row
    // below it.
    EXPECT_EQ(img.GetPixel(129, 60), 0xFF00FF00u);
    EXPECT_EQ(img.GetPixel(140, 80), 0xFF00FF00u);
    EXPECT_EQ(plain.GetPixel(107, 5), 0u); // left of the rectangle
    EXPECT_NE(plain.GetPixel(108, 5), 0u);
}

TEST(Cloud, ARectangleWhoseBuffersCannotBeHadDrawsNothing)
{
    CImageTile8 img;
    img.Resize(64, 64);
    CFilterInfo info;
    info.rect = NRECT(0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    EXPECT_FALSE(DrawCloud8(info, img, 255, 0, Param(1, true)));
    EXPECT_EQ(test::TilesWithPixels(img), 0);
    CCloudPattern pattern;
    EXPECT_FALSE(pattern.Prepare(info.rect, Param(1, true)));
    // After a failed Prepare the pattern holds no grids, so none can be mistaken for a usable
    // level.
    EXPECT_TRUE(pattern.GridSizes().empty());
    // An empty rectangle draws nothing and is no failure.
    info.rect = NRECT(10, 10, 0, 5);
    EXPECT_TRUE(DrawCloud8(info, img, 255, 0, Param(1, true)));
    EXPECT_EQ(test::TilesWithPixels(img), 0);
}

} // namespace
} // namespace reru
