/*
 * Checks horizontal span filling on tiled images and the hard-edged discs painted on them, in the
 * 1, 8, 32 and 64-bit formats. The FillHLine tests call the span functions directly and settle end
 * order, clipping and blending; the HardCircle tests draw whole discs and read single pixels back.
 * Row8 turns part of an 8-bit row into text, so that the expected coverage can be read in the
 * assertion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image/HardCircle.h"

using namespace reru;

namespace {

// Both ends are inclusive, and any nonzero value becomes '#', so the text shows where paint landed
// but not how strong it is.
std::string Row8(const CImageTile8& img, int y, int from, int to)
{
    std::string s;
    for (int x = from; x <= to; ++x)
        s += img.GetPixel(x, y) ? '#' : '.';
    return s;
}

} // namespace

TEST(FillHLine, EndsAreOrderedAndClipped)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(16, 4));
    // The ends come swapped and are both painted: 5 to 10 is six pixels.
    EXPECT_TRUE(img.FillHLine(10, 5, 0, 200, 255));
    EXPECT_EQ(Row8(img, 0, 0, 15), ".....######.....");
    EXPECT_EQ(img.GetPixel(5, 0), 200);

    CImageTile8 narrow;
    ASSERT_TRUE(narrow.Resize(4, 3));
    EXPECT_TRUE(narrow.FillHLine(-3, 2, 0, 9, 255));
    EXPECT_TRUE(narrow.FillHLine(-3, 7, 1, 9, 255));
    EXPECT_EQ(Row8(narrow, 0, 0, 3), "###.");
    EXPECT_EQ(Row8(narrow, 1, 0, 3), "####");
    // The result tells whether any of the span lies inside: -3..-1 stops left of column 0, and
    // 4..9 starts just past the last column, 3.
    EXPECT_FALSE(narrow.FillHLine(-3, -1, 2, 9, 255));
    EXPECT_FALSE(narrow.FillHLine(4, 9, 2, 9, 255));
    EXPECT_EQ(Row8(narrow, 2, 0, 3), "....");

    CImageTile8 rows;
    ASSERT_TRUE(rows.Resize(16, 4));
    EXPECT_FALSE(rows.FillHLine(0, 15, -1, 9, 255));
    EXPECT_FALSE(rows.FillHLine(0, 15, 4, 9, 255));
    // A refused row must not bring a tile into being either.
    EXPECT_FALSE(rows.HasTileImage(0, 0));
}

TEST(FillHLine, EachFormatPaintsItsWay)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(300, 2));
    img.SetPixel(150, 0, 250);
    // Over an empty pixel, opacity 128 gives 100 * 128 / 255 = 50.2, stored as 50.
    EXPECT_TRUE(img.FillHLine(120, 140, 0, 100, 128));
    EXPECT_EQ(img.GetPixel(130, 0), 50);
    EXPECT_TRUE(img.FillHLineMax(100, 200, 0, 200, 255));
    EXPECT_EQ(img.GetPixel(130, 0), 200);
    EXPECT_EQ(img.GetPixel(150, 0), 250);
    EXPECT_EQ(img.GetPixel(99, 0), 0);

    // Bits across byte and tile edges.
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(300, 2));
    // The span starts at bit 3 of byte 0 and ends at bit 2 of byte 16, so both end bytes are only
    // partly written.
    EXPECT_TRUE(bits.FillHLine(3, 130, 1, 1, 255));
    for (int x = 0; x < 300; ++x)
        EXPECT_EQ(bits.GetPixel(x, 1), x >= 3 && x <= 130 ? 1 : 0) << x;
    EXPECT_TRUE(bits.FillHLine(8, 15, 1, 0, 255));
    EXPECT_EQ(bits.GetPixel(7, 1), 1);
    EXPECT_EQ(bits.GetPixel(8, 1), 0);
    EXPECT_EQ(bits.GetPixel(15, 1), 0);
    EXPECT_EQ(bits.GetPixel(16, 1), 1);

    CImageTile32 c32;
    ASSERT_TRUE(c32.Resize(20, 2));
    EXPECT_TRUE(c32.FillHLine(2, 4, 0, 0xFF102030, 255));
    EXPECT_EQ(c32.GetPixel(3, 0), 0xFF102030u);
    EXPECT_EQ(c32.GetPixel(5, 0), 0u);

    CImageTile64 c64;
    ASSERT_TRUE(c64.Resize(20, 2));
    const uint64_t colour = MakePixel64(100, 200, 300, 65535);
    // Opacity is passed on a 16-bit scale here: 0xFFFF stores the colour unchanged.
    EXPECT_TRUE(c64.FillHLine(2, 4, 1, colour, 0xFFFF));
    EXPECT_EQ(c64.GetPixel(2, 1), colour);
    EXPECT_EQ(c64.GetPixel(1, 1), 0u);
}

TEST(HardCircle, OneSpanPerRowFromTheTopEdge)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(12, 12));
    TCircleInfo8 info;
    info.value = 255;
    // Rows 4 and 6 lie exactly one radius away, where the half width is sqrt(1 - 1) = 0, and must
    // stay empty.
    ASSERT_TRUE(FillCircleTileHard8(img, 5.0, 5.0, 1.0, &info));
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(Row8(img, y, 0, 11), y == 5 ? "....###....." : "............") << y;

    CImageTile32 big;
    ASSERT_TRUE(big.Resize(300, 300));
    TCircleInfo32 c;
    c.colour = 0xFF00FF00;
    ASSERT_TRUE(FillCircleTileHard32(big, 150.0, 150.0, 100.0, &c));
    int area = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            area += big.GetPixel(x, y) == 0xFF00FF00u;
    // The tolerance of 700 is a little over the circumference, 2 * pi * 100 = 628, or about one
    // pixel of error all along the edge.
    EXPECT_NEAR(area, M_PI * 100 * 100, 700);
    EXPECT_EQ(big.GetPixel(150, 51), 0xFF00FF00u);
    EXPECT_EQ(big.GetPixel(150, 49), 0u);

    CImageTile64 c64;
    ASSERT_TRUE(c64.Resize(40, 40));
    TCircleInfo64 info64;
    info64.colour = MakePixel64(1, 2, 3, 65535);
    EXPECT_TRUE(FillCircleTileHard64(c64, 20, 20, 5, &info64));
    EXPECT_EQ(c64.GetPixel(20, 20), info64.colour);

    // NaN needs its own case because it fails every ordered comparison, so a plain r <= 0 test
    // would let it pass.
    for (double r : {0.0, -2.0, 2000.5, std::nan("")})
        EXPECT_FALSE(FillCircleTileHard8(img, 5.0, 5.0, r, &info)) << r;
    EXPECT_FALSE(FillCircleTileHard8(img, -50.0, 5.0, 10.0, &info));
    EXPECT_FALSE(FillCircleTileHard8(img, 5.0, 5.0, 3.0, nullptr));
}

TEST(HardCircle, KeepLargerAndTheOneBitLeftEdge)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(20, 20));
    img.SetPixel(10, 10, 240);
    TCircleInfo8 info;
    info.value = 200;
    info.keepLarger = 1;
    ASSERT_TRUE(FillCircleTileHard8(img, 10.0, 10.0, 4.0, &info));
    EXPECT_EQ(img.GetPixel(10, 10), 240);
    EXPECT_EQ(img.GetPixel(11, 10), 200);

    // Disc centred left of the image: on row 6 the right end is cx + sqrt(8)
    // = -0.17. The 1-bit form truncates it to 0 and paints pixel 0; the 8-bit
    // form sees an end left of the image and skips the row.
    CImageTile1 bits;
    CImageTile8 grey;
    ASSERT_TRUE(bits.Resize(10, 10));
    ASSERT_TRUE(grey.Resize(10, 10));
    TCircleInfo1 one;
    one.value = 1;
    TCircleInfo8 full;
    full.value = 255;
    ASSERT_TRUE(FillCircleTileHard1(bits, -3.0, 5.0, 3.0, &one));
    ASSERT_TRUE(FillCircleTileHard8(grey, -3.0, 5.0, 3.0, &full));
    EXPECT_EQ(bits.GetPixel(0, 6), 1);
    EXPECT_EQ(grey.GetPixel(0, 6), 0);
    // On row 5 the right end is -3 + 3 = 0 exactly, so both forms paint pixel 0 and nothing beyond
    // it.
    EXPECT_EQ(bits.GetPixel(0, 5), 1);
    EXPECT_EQ(grey.GetPixel(0, 5), 255);
    EXPECT_EQ(bits.GetPixel(1, 5), 0);
}
