#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "BrushCanvas.h"
#include "brush/DotLine.h"

namespace {

using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::Pen;
using brushtest::Point;
using Pixels = std::set<std::pair<int, int>>;

template <class TTile>
Pixels Set(const TTile& image)
{
    Pixels out;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y))
                out.insert({x, y});
    return out;
}

TEST(DotLine, SizeOneIsAnAliasedLineAndSizeThreeHangsRightAndDown)
{
    // A shallow line: one pixel per column, the row the truncated position of each stamp.
    reru::CImageTile8 one;
    one.Resize(20, 10);
    EXPECT_TRUE(reru::DrawDotLine8(one, 2.0, 2.0, 12.0, 4.0, 1, 255, 255, nullptr, 0, 0));
    const Pixels got = Set(one);
    // Exactly one pixel per column from 2 to 11, rows never going back.
    int lastRow = 0;
    for (int x = 2; x < 12; ++x) {
        int rows = 0;
        for (int y = 0; y < 10; ++y)
            if (got.count({x, y})) {
                ++rows;
                EXPECT_GE(y, lastRow);
                lastRow = y;
            }
        EXPECT_EQ(rows, 1) << x;
    }
    EXPECT_EQ(got.size(), 10u); // the far end itself is the next line's first square
    EXPECT_TRUE(got.count({2, 2}));
    EXPECT_TRUE(got.count({11, 3}));

    // Size 3 along a horizontal line: rows 5, 6 and 7 from the start column on, three past the
    // last stamp to the right.
    reru::CImageTile8 three;
    three.Resize(20, 12);
    reru::DrawDotLine8(three, 3.5, 5.5, 9.5, 5.5, 3, 255, 255, nullptr, 0, 0);
    Pixels square;
    for (int y = 5; y < 8; ++y)
        for (int x = 3; x < 12; ++x)
            square.insert({x, y});
    EXPECT_EQ(Set(three), square);
}

TEST(DotLine, ValuesOpacityAndMaskPerDepth)
{
    reru::CImageTile8 image;
    image.Resize(8, 4);
    image.Fill(100);
    reru::CImageTile8 mask;
    mask.Resize(8, 4);
    mask.Fill(255);
    mask.SetPixel(3, 1, 0);   // (2, 1) reads the mask at (3, 1): nothing there
    mask.SetPixel(4, 1, 128); // (3, 1): half
    reru::DrawDotLine8(image, 0.0, 1.0, 6.0, 1.0, 1, 200, 255, &mask, 1, 0);
    EXPECT_EQ(image.GetPixel(0, 1), 200);
    EXPECT_EQ(image.GetPixel(2, 1), 100);
    EXPECT_EQ(image.GetPixel(0, 0), 100);
    // Every stamp mixes again: five stamps reach each pixel of a line, one a single point.
    EXPECT_GT(image.GetPixel(3, 1), 150);
    reru::CImageTile8 once;
    once.Resize(8, 4);
    once.Fill(100);
    reru::DrawDotLine8(once, 3.5, 1.5, 3.5, 1.5, 1, 200, 255, &mask, 1, 0);
    EXPECT_EQ(once.GetPixel(3, 1), (200 * 128 + 100 * 127) / 255);

    // One bit: set where the opacity reaches 128, never below.
    reru::CImageTile1 bits;
    bits.Resize(8, 4);
    reru::DrawDotLine1(bits, 0.0, 2.0, 6.0, 2.0, 1, 1, 128, nullptr, 0, 0);
    EXPECT_EQ(bits.GetPixel(3, 2), 1);
    reru::CImageTile1 faint;
    faint.Resize(8, 4);
    reru::DrawDotLine1(faint, 0.0, 2.0, 6.0, 2.0, 1, 1, 127, nullptr, 0, 0);
    EXPECT_TRUE(Set(faint).empty());
}

TEST(DotLine, IdenticalPointsStampOneSquareAndAMissIsReported)
{
    reru::CImageTile8 image;
    image.Resize(16, 16);
    EXPECT_TRUE(reru::DrawDotLine8(image, 5.2, 6.7, 5.2, 6.7, 2, 255, 255, nullptr, 0, 0));
    EXPECT_EQ(Set(image), (Pixels{{5, 6}, {6, 6}, {5, 7}, {6, 7}}));
    reru::CImageTile8 outside;
    outside.Resize(16, 16);
    EXPECT_FALSE(reru::DrawDotLine8(outside, -40, -5, -10, -30, 1, 255, 255, nullptr, 0, 0));
    EXPECT_FALSE(reru::DrawDotLine8(outside, 20, 3, 40, 8, 1, 255, 255, nullptr, 0, 0));
    EXPECT_TRUE(Set(outside).empty());
}

// The walker draws one line per stroke point into the coverage, which composites like the pen.
TEST(DotLine, TheDotPenDrawsPointToPointAndAdvancesOnePointPerStep)
{
    Canvas32 canvas(40, 30, 0);
    Pen pen(reru::BrushDotPen);
    pen.info.lineWidth = 1;
    pen.settings.foreColor = 0xFF0000FF;
    pen.brush.SetOrigin(2, 1);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(5, 5), Point(15, 5), Point(15, 12)});
    reru::NRECT dirty;
    EXPECT_TRUE(pen.DrawAll(dirty));
    // Point 0 to 1, 1 to 2, and the last point to itself: the lines meet.
    for (int x = 5; x <= 15; ++x)
        EXPECT_EQ(canvas.layer.GetPixel(x, 5), 0xFF0000FFu) << x;
    for (int y = 5; y <= 12; ++y)
        EXPECT_EQ(canvas.layer.GetPixel(15, y), 0xFF0000FFu) << y;
    EXPECT_EQ(canvas.layer.GetPixel(10, 6), 0u);
    EXPECT_EQ(canvas.density.work8.GetPixel(10 + 2, 5 + 1), 255);
    // The dirty area is the box of the line ends grown by 3.
    EXPECT_EQ(dirty, reru::NRECT(2, 2, 17, 14));

    // A line wholly off the layer draws nothing, yet the walker goes on to the next point.
    Canvas8 small(40, 30, 0);
    Pen off(reru::BrushDotPen);
    ASSERT_TRUE(Bind(off.brush, small));
    off.SetPoints({Point(-50, -50), Point(-20, -40), Point(3, 3)});
    EXPECT_TRUE(off.DrawAll(dirty));
    EXPECT_EQ(small.layer.GetPixel(3, 3), 255);
}

TEST(DotLine, OneBitLayersTakeTheColourAndTheErasingKind)
{
    struct Case {
        int kind;
        uint32_t fore;
        bool eraseMode;
        uint8_t want;
    };
    const Case cases[] = {
        {reru::BrushDotPen, 0xFF000000, false, 1},
        {reru::BrushDotPen, 0xFFFFFFFF, false, 0}, // a light colour clears
        {reru::BrushDotPen, 0xFF000000, true, 0},
        {reru::BrushDotEraser, 0xFF000000, false, 0},
    };
    for (const Case& c : cases) {
        Canvas1 canvas(30, 20, 1 - c.want);
        canvas.BeginStroke();
        Pen pen(c.kind);
        pen.settings.foreColor = c.fore;
        pen.brush.eraseMode = c.eraseMode;
        ASSERT_TRUE(Bind(pen.brush, canvas));
        pen.SetPoints({Point(2, 4), Point(20, 4)});
        reru::NRECT dirty;
        pen.DrawAll(dirty);
        EXPECT_EQ(canvas.layer.GetPixel(10, 4), c.want) << c.kind << c.eraseMode;
        EXPECT_EQ(canvas.layer.GetPixel(10, 8), 1 - c.want);
    }
}

} // namespace
