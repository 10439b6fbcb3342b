#include <gtest/gtest.h>

#include "BrushCanvas.h"
#include "brush/StampCircle.h"

namespace {

using brushtest::Canvas;
using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::FixedClock;
using brushtest::Pen;
using brushtest::Point;

// The left column of the layer marked, everything else plain.
template <class TTile>
void MarkLeftColumn(Canvas<TTile>& canvas, typename TTile::Pixel value)
{
    for (int y = 0; y < canvas.layer.Height(); ++y)
        canvas.layer.SetPixel(0, y, value);
    canvas.BeginStroke();
}

// One copy-stamp dab at (x, y) copying from (x + dx, y + dy).
template <class TTile>
void Stamp(Canvas<TTile>& canvas, double x, double y, int dx, int dy, double alpha = 1.0, bool mask = false)
{
    FixedClock clock(4);
    Pen pen(reru::BrushCopyStamp, 8.0);
    pen.info.offsetX = dx;
    pen.info.offsetY = dy;
    pen.info.alpha = alpha;
    pen.info.pressTrans = false;
    EXPECT_TRUE(Bind(pen.brush, canvas, mask));
    pen.SetPoints({Point(x, y)});
    reru::NRECT dirty;
    EXPECT_TRUE(pen.DrawAll(dirty));
}

TEST(CopyStamp, OneBitCopiesWhereTheOpacityTwiceStillReachesHalf)
{
    // 200 x 200 / 255 = 156 copies; 150 x 150 / 255 = 88 does not.
    struct Case {
        double alpha;
        uint8_t want;
    };
    for (const Case& c : {Case{200 / 255.0, 1}, Case{150 / 255.0, 0}}) {
        Canvas1 canvas(40, 30, 0);
        canvas.layer.FillRect(20, 0, 20, 30, 1);
        canvas.BeginStroke();
        Stamp(canvas, 10.5, 15.5, 20, 0, c.alpha);
        EXPECT_EQ(canvas.layer.GetPixel(10, 15), c.want) << c.alpha;
    }
}

TEST(CopyStamp, ASourceOffTheLayerWrapsOnEightAndOneBitAndIsTransparentOnThirtyTwo)
{
    // The dab at column 39 copies from column 40: the first column again.
    Canvas8 eight(40, 30, 0);
    MarkLeftColumn(eight, 200);
    Stamp(eight, 39.5, 15.5, 1, 0);
    EXPECT_EQ(eight.layer.GetPixel(39, 15), 200);
    EXPECT_EQ(reru::GetPixelWrap8(eight.layer, -40, 3), 200);
    EXPECT_EQ(reru::GetPixelWrap8(eight.layer, -1, 3), 0);

    Canvas1 one(40, 30, 0);
    MarkLeftColumn(one, 1);
    Stamp(one, 39.5, 15.5, 1, 0);
    EXPECT_EQ(one.layer.GetPixel(39, 15), 1);
    EXPECT_EQ(reru::GetPixelWrap1(one.layer, 80, 7), 1);

    Canvas32 deep(40, 30, 0xFF808080);
    MarkLeftColumn(deep, 0xFF000000);
    Stamp(deep, 39.5, 15.5, 1, 0);
    EXPECT_EQ(deep.layer.GetPixel(39, 15), 0xFF808080u);
    // Inside the layer the start copy is blended over the layer through the coverage.
    Canvas32 inside(40, 30, 0xFF808080);
    MarkLeftColumn(inside, 0xFF000000);
    Stamp(inside, 10.5, 15.5, -10, 0);
    EXPECT_EQ(inside.layer.GetPixel(10, 15), 0xFF000000u);
    EXPECT_EQ(inside.layer.GetPixel(10, 25), 0xFF808080u);
}

TEST(CopyStamp, NothingIsCopiedWhereNothingIsSelected)
{
    Canvas8 eight(40, 30, 0);
    MarkLeftColumn(eight, 200);
    Stamp(eight, 5.5, 15.5, -5, 0, 1.0, true);
    EXPECT_TRUE(brushtest::SamePixels(eight.layer, eight.start));
    Canvas1 one(40, 30, 0);
    MarkLeftColumn(one, 1);
    Stamp(one, 5.5, 15.5, -5, 0, 1.0, true);
    EXPECT_TRUE(brushtest::SamePixels(one.layer, one.start));
    Canvas32 deep(40, 30, 0xFF808080);
    MarkLeftColumn(deep, 0xFF000000);
    Stamp(deep, 5.5, 15.5, -5, 0, 1.0, true);
    EXPECT_TRUE(brushtest::SamePixels(deep.layer, deep.start));
}

TEST(CopyStamp, EightBitDiscMixesTheSourceInByCoverageAndOpacityTwice)
{
    reru::CImageTile8 layer;
    layer.Resize(30, 30);
    layer.FillRect(20, 0, 10, 30, 255);
    reru::TCircleInfo8 info;
    info.opacity = 128;
    info.subSample.count = 4;
    EXPECT_TRUE(reru::StampCircle8(layer, nullptr, 0, 0, 10.5, 10.5, 6.0, info, 15, 0));
    // A fully covered pixel: 255 mixed in at 128 x 128 / 255 = 64.
    EXPECT_EQ(layer.GetPixel(10, 10), 255 * 64 / 255);
    EXPECT_EQ(layer.GetPixel(10, 17), 0); // outside the disc
    EXPECT_FALSE(reru::StampCircle8(layer, nullptr, 0, 0, 10, 10, 0.0, info, 1, 0));
    EXPECT_FALSE(reru::StampCircle8(layer, nullptr, 0, 0, 10, 10, 2000.5, info, 1, 0));
    EXPECT_FALSE(reru::StampCircle8(layer, nullptr, 0, 0, -20, 10, 5, info, 1, 0));

    // A disc of radius 3 or less sub-samples every pixel of its box, corners outside or not.
    reru::CImageTile8 small;
    small.Resize(10, 10);
    small.FillRect(5, 0, 5, 10, 255);
    info.opacity = 255;
    reru::StampCircle8(small, nullptr, 0, 0, 2.0, 2.0, 1.0, info, 5, 0);
    EXPECT_GT(small.GetPixel(1, 1), 0);
    EXPECT_EQ(small.GetPixel(3, 3), 0);
}

TEST(CopyStamp, OnEightBitsAStrokeAlongTheOffsetCopiesWhatItStamped)
{
    // Copying from 6 pixels behind while moving right carries the source along.
    FixedClock clock(4);
    Canvas8 canvas(80, 20, 0);
    canvas.layer.FillRect(0, 0, 6, 20, 250);
    canvas.BeginStroke();
    Pen pen(reru::BrushCopyStamp, 6.0);
    pen.info.offsetX = -6;
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(8, 10), Point(60, 10)});
    reru::NRECT dirty;
    pen.DrawAll(dirty);
    EXPECT_GT(canvas.layer.GetPixel(50, 10), 200);
}

} // namespace
