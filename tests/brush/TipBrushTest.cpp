#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BrushCanvas.h"
#include "TipFixture.h"
#include "brush/StrokeMaterial.h"
#include "brush/TipTransform.h"
#include "image/NoiseScreen.h"

namespace {

using brushtest::Canvas;
using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::FixedClock;
using brushtest::Pen;
using brushtest::Point;

TEST(TipTransform, MipLevelKeepsTheRestOfTheScaleAboveOneHalf)
{
    struct Case {
        double scale;
        int level;
        double levelScale;
    };
    const Case cases[] = {
        {2.0, 0, 1.0},      {1.0, 0, 1.0},          {0.51, 0, 1.0},        {0.5, 1, 0.5},
        {0.26, 1, 0.5},     {0.25, 2, 0.25},        {0.1, 3, 0.125},       {0.0079, 6, 1.0 / 64},
        {1.0 / 128, 7, 1.0 / 128}, {0.001, 7, 1.0 / 128},
    };
    for (const Case& c : cases) {
        double levelScale = 0, residual = 0;
        EXPECT_EQ(reru::ChooseMipLevel(c.scale, levelScale, residual), c.level) << c.scale;
        EXPECT_DOUBLE_EQ(levelScale, c.levelScale) << c.scale;
        EXPECT_DOUBLE_EQ(residual, c.scale / c.levelScale) << c.scale;
    }
}

TEST(TipTransform, ScatterRateCurve)
{
    const std::pair<int, double> cases[] = {{1, 0.01}, {20, 0.2}, {39, 0.39}, {40, 0.4}, {44, 1.44},
                                            {50, 2.5}, {70, 7.7}, {80, 20.8}, {84, 25.84}, {85, 26.85}, {86, 32.86},
                                            {100, 121.0}};
    for (const auto& [v, want] : cases)
        EXPECT_NEAR(reru::ScatterRateCurve(v), want, 1e-12) << v;
}

TEST(TipTransform, BilinearSamplesOfEightBitTips)
{
    reru::CImage8 image(2, 2);
    image.SetPixel(0, 0, 0);
    image.SetPixel(1, 0, 255);
    image.SetPixel(0, 1, 100);
    image.SetPixel(1, 1, 200);
    struct Case {
        int x, y;
        uint8_t plain, wrapped;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1 << 16, 0, 255, 255},
        {1 << 15, 0, 128, 128}, // half way along the top row: weights 127 and 128
        // Weights 63, 64, 64, 64: (255 + 100 + 200) x 64 / 255.
        {1 << 15, 1 << 15, 139, 139},
        // Past the right edge the plain sampler reads 0, the wrapping one column 0 (also 0 here).
        {(1 << 16) + (1 << 15), 0, 127, 127},
        // From -1 the cell still counts; its left texel reads 0, or wrapped the right column.
        {-(1 << 15), 0, 0, 127},
        {-(2 << 16), 0, 0, 0}, // before -1 nothing; wrapped, texel 0 at weight 255
        {2 << 16, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reru::SampleBilinear8(image, c.x, c.y), c.plain) << c.x << "," << c.y;
        EXPECT_EQ(reru::SampleBilinearWrap8(image, c.x, c.y), c.wrapped) << c.x << "," << c.y;
    }
}

TEST(TipTransform, TurnAndScaleByTheInverseMapping)
{
    reru::CImage8 src(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            src.SetPixel(x, y, uint8_t(1 + x + 10 * y));
    int w = 0, h = 0;
    reru::CMangaBrush::TipSize(5, 5, 1.0, 0.0, w, h);
    ASSERT_EQ(w, 8);
    // Unturned and unscaled: the source sits two pixels in.
    reru::CImage8 flat(w, h);
    flat.Fill(0);
    reru::RotateScale8(flat, src, 0.0, 1.0, false, 2, 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 7 && y >= 2 && y < 7;
            EXPECT_EQ(flat.GetPixel(x, y), inside ? src.GetPixel(x - 2, y - 2) : 0) << x << "," << y;
        }
    // Half a turn turns it about the centre.
    reru::CImage8 turned(8, 8);
    turned.Fill(0);
    reru::RotateScale8(turned, src, std::numbers::pi, 1.0, false, 2, 2);
    for (int y = 2; y < 7; ++y)
        for (int x = 2; x < 7; ++x)
            EXPECT_EQ(turned.GetPixel(x, y), src.GetPixel(6 - x, 6 - y)) << x << "," << y;
    // Twice the size: each source pixel covers two.
    reru::CImage8 large(14, 14);
    large.Fill(0);
    reru::RotateScale8(large, src, 0.0, 2.0, false, 2, 2);
    EXPECT_EQ(large.GetPixel(6, 7), src.GetPixel(2, 2));
    EXPECT_EQ(large.GetPixel(7, 7), src.GetPixel(2, 2));
    EXPECT_EQ(large.GetPixel(8, 7), src.GetPixel(3, 2));
    EXPECT_EQ(large.GetPixel(9, 7), src.GetPixel(3, 2));

    // The 32-bit twin places the same pixels.
    reru::CImage32 src32(5, 5), flat32(8, 8);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            src32.SetPixel(x, y, 0xFF000000u | src.GetPixel(x, y));
    flat32.Fill(0);
    reru::RotateScale32(flat32, src32, 0.0, 1.0, false, 2, 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(flat32.GetPixel(x, y) & 0xFF, flat.GetPixel(x, y));
}

TEST(TipTransform, RotateAngleOptionsGivePlusAndMinusPi)
{
    reru::CBrushInfo info;
    info.SetBitmap();
    info.property.values[1] = 0; // not along the stroke
    info.property.values[3] = 0; // no random turn
    const std::pair<int, double> cases[] = {{50, 0.0}, {0, std::numbers::pi}, {100, -std::numbers::pi}};
    for (const auto& [option, want] : cases) {
        info.property.values[2] = option;
        double angle = 1.23;
        reru::CMangaBrush::TipAngle(info, 1, 2, 3, angle);
        EXPECT_DOUBLE_EQ(angle, want) << option;
    }
}

// An image-tip brush with its own tips, drawing as the canvas does at pen moves.
struct TipPen {
    reru::CStrokeMaterialMulti tips;
    Pen pen;
    TipPen(int kind, double size) : pen(kind, size)
    {
        pen.info.materials = &tips;
        pen.settings.foreColor = 0xFF204080;
        pen.settings.backColor = 0xFFF0F0F0;
    }
};

template <class TTile>
uint64_t DigestOf(const TTile& image)
{
    return brushtest::Digest(image);
}

TEST(BitmapBrush, NotFollowingTheStrokeDrawsTheTipUnturnedWhateverTheDirection)
{
    // One dab at point 1 of a horizontal and of a vertical stroke (the segment after it is
    // shorter than the spacing).
    const auto draw = [](bool follow, bool vertical) {
        FixedClock clock(5);
        Canvas32 canvas(80, 80, 0);
        TipPen tp(reru::BrushBitmap, 20.0);
        tp.tips.SetMaterial(0, brushtest::BarTip(16, 12));
        tp.pen.info.property.values[1] = follow ? 1 : 0;
        tp.pen.info.property.values[4] = 0; // the tip's own colours
        EXPECT_TRUE(Bind(tp.pen.brush, canvas));
        if (vertical)
            tp.pen.SetPoints({Point(40, 30), Point(40, 40), Point(40, 45)});
        else
            tp.pen.SetPoints({Point(30, 40), Point(40, 40), Point(45, 40)});
        reru::NRECT dirty;
        tp.pen.brush.StartTimer();
        tp.pen.brush.DrawSegment(tp.pen.stroke, dirty, tp.pen.settings, 1, 2);
        return DigestOf(canvas.layer);
    };
    const uint64_t horizontal = draw(true, false);
    EXPECT_EQ(draw(false, true), horizontal);
    EXPECT_EQ(draw(false, false), horizontal);
    EXPECT_NE(draw(true, true), horizontal); // following a vertical stroke turns it
}

TEST(BitmapBrush, SpacingFiftyDrawsOnceThePenHasMovedOneRadius)
{
    const auto dabs = [](int spacing) {
        FixedClock clock(5);
        Canvas32 canvas(200, 40, 0);
        TipPen tp(reru::BrushBitmap, 20.0);
        tp.tips.SetMaterial(0, brushtest::RoundTip(16));
        tp.pen.info.property.values[0] = spacing;
        EXPECT_TRUE(Bind(tp.pen.brush, canvas));
        tp.pen.SetPoints({Point(10, 20), Point(110, 20), Point(110, 20)});
        reru::NRECT dirty;
        tp.pen.DrawAll(dirty);
        return tp.pen.brush.dabsDrawn;
    };
    // 100 pixels at radius 10, walked in steps of 2 pixels: a dab at every 10 (or the step just
    // past it), the first at the start.
    EXPECT_GE(dabs(50), 10u);
    EXPECT_LE(dabs(50), 11u);
    EXPECT_GE(dabs(100), 5u);
    EXPECT_LE(dabs(100), 6u);
}

TEST(BitmapBrush, ASecondTipHalfTheSizeDrawsAtHalfTheDiameter)
{
    // Tips of 32 and 16 pixels, drawn in turn at a brush size of 32: the first covers about 32
    // pixels, the second about 16.
    FixedClock clock(5);
    Canvas8 canvas(200, 60, 0);
    TipPen tp(reru::BrushBitmap, 32.0);
    reru::CImage32 big(32, 32), small(16, 16);
    big.Fill(0xFF000000);
    small.Fill(0xFF000000);
    tp.tips.SetMaterial(0, big);
    tp.tips.SetMaterial(1, small);
    tp.pen.info.property.values[1] = 0; // unturned
    tp.pen.info.property.values[0] = 100;
    ASSERT_TRUE(Bind(tp.pen.brush, canvas));
    tp.pen.SetPoints({Point(40, 30), Point(140, 30), Point(140, 30)});
    reru::NRECT dirty;
    tp.pen.DrawAll(dirty);
    const auto width = [&](int y, int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += canvas.layer.GetPixel(x, y) > 128 ? 1 : 0;
        return n;
    };
    EXPECT_NEAR(width(30, 0, 60), 32, 2);   // first dab at x = 40
    EXPECT_NEAR(width(30, 60, 86), 16, 2); // second at x = 72 or just past, the third at 104
}

template <class TTile>
uint64_t ScatterLayer(int kind, int hueJitter, double alpha, uint32_t fore)
{
    FixedClock clock(77);
    Canvas<TTile> canvas(120, 60, 0);
    TipPen tp(kind, 16.0);
    tp.tips.SetMaterial(0, brushtest::RoundTip(12));
    tp.tips.SetMaterial(1, brushtest::RoundTip(6));
    tp.pen.info.pressTrans = false;
    tp.pen.info.alpha = alpha;
    tp.pen.settings.foreColor = fore;
    if (kind == reru::BrushScatter) {
        tp.pen.info.property.values[0] = 60;
        tp.pen.info.property.values[8] = hueJitter;
    } else {
        tp.pen.info.property.values[6] = hueJitter;
    }
    EXPECT_TRUE(Bind(tp.pen.brush, canvas));
    tp.pen.SetPoints({Point(10, 30), Point(60, 20), Point(110, 35)});
    reru::NRECT dirty;
    tp.pen.DrawAll(dirty);
    EXPECT_FALSE(brushtest::SamePixels(canvas.layer, canvas.start));
    return brushtest::Digest(canvas.layer);
}

TEST(ScatterBrush, HueJitterLeavesAGreyForegroundAlone)
{
    EXPECT_EQ(ScatterLayer<reru::CImageTile32>(reru::BrushScatter, 100, 1.0, 0xFF808080),
              ScatterLayer<reru::CImageTile32>(reru::BrushScatter, 0, 1.0, 0xFF808080));
    // A coloured one it does change.
    EXPECT_NE(ScatterLayer<reru::CImageTile32>(reru::BrushScatter, 100, 1.0, 0xFF2060C0),
              ScatterLayer<reru::CImageTile32>(reru::BrushScatter, 0, 1.0, 0xFF2060C0));
}

TEST(ImageTipBrushes, OpacityDoesNotMatterOnOneBitLayers)
{
    for (const int kind : {reru::BrushBitmap, reru::BrushScatter}) {
        EXPECT_EQ(ScatterLayer<reru::CImageTile1>(kind, 0, 0.3, 0xFF000000),
                  ScatterLayer<reru::CImageTile1>(kind, 0, 1.0, 0xFF000000))
            << kind;
        EXPECT_NE(ScatterLayer<reru::CImageTile8>(kind, 0, 0.3, 0xFF000000),
                  ScatterLayer<reru::CImageTile8>(kind, 0, 1.0, 0xFF000000))
            << kind;
    }
}

TEST(ScatterBrush, ParticlesFollowTheDistanceTravelled)
{
    // Strength 20: 0.2 particles per diameter. 52.5 diameters of a steady stroke earn 10.5
    // particles: ten are thrown and half a particle is carried into the next stroke.
    FixedClock clock(3);
    Canvas32 canvas(1200, 40, 0);
    TipPen tp(reru::BrushScatter, 20.0);
    tp.tips.SetMaterial(0, brushtest::RoundTip(8));
    tp.pen.info.property.values[0] = 20;
    ASSERT_TRUE(Bind(tp.pen.brush, canvas));
    tp.pen.SetPoints({Point(10, 20), Point(1060, 20), Point(1060, 20)});
    reru::NRECT dirty;
    tp.pen.DrawAll(dirty);
    EXPECT_NEAR(tp.pen.info.scatterCarry, 0.5, 0.03);
    // The next stroke starts with that credit: half a diameter more throws the first particle.
    Canvas32 next(200, 40, 0);
    ASSERT_TRUE(Bind(tp.pen.brush, next));
    tp.pen.SetPoints({Point(10, 20), Point(80, 20), Point(80, 20)});
    tp.pen.DrawAll(dirty);
    EXPECT_NEAR(tp.pen.info.scatterCarry, 0.5 + 70.0 / 20.0 * 0.2 - 1.0, 0.03);
    EXPECT_FALSE(brushtest::SamePixels(next.layer, next.start));
}

TEST(ImageTipBrushes, TheSelectionCutsTheTips)
{
    for (const int kind : {reru::BrushBitmap, reru::BrushBitmapWatercolour}) {
        FixedClock clock(5);
        Canvas32 canvas(80, 60, 0);
        canvas.mask.FillRect(0, 0, 40, 60, 255); // the left half selected
        TipPen tp(kind, 30.0);
        tp.tips.SetMaterial(0, brushtest::RoundTip(20));
        ASSERT_TRUE(Bind(tp.pen.brush, canvas, true));
        tp.pen.SetPoints({Point(20, 30), Point(40, 30), Point(60, 30)});
        reru::NRECT dirty;
        tp.pen.DrawAll(dirty);
        int left = 0, right = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                (x < 40 ? left : right) += canvas.layer.GetPixel(x, y) != 0 ? 1 : 0;
        EXPECT_GT(left, 100) << kind;
        EXPECT_EQ(right, 0) << kind;
    }
}

TEST(ImageTipBrushes, WatercolourTipsOnOneBitReportDrawnWithoutPainting)
{
    FixedClock clock(5);
    Canvas1 canvas(80, 60, 0);
    TipPen tp(reru::BrushBitmapWatercolour, 20.0);
    tp.tips.SetMaterial(0, brushtest::RoundTip(16));
    ASSERT_TRUE(Bind(tp.pen.brush, canvas));
    tp.pen.SetPoints({Point(20, 30), Point(40, 30), Point(60, 30)});
    reru::NRECT dirty;
    EXPECT_TRUE(tp.pen.DrawAll(dirty));
    EXPECT_TRUE(brushtest::SamePixels(canvas.layer, canvas.start));
}

TEST(ImageTipBrushes, WithoutTipsNothingIsDrawn)
{
    for (const int kind : {reru::BrushBitmap, reru::BrushBitmapWatercolour, reru::BrushScatterWatercolour}) {
        Canvas32 canvas(60, 40, 0);
        Pen pen(kind, 20.0);
        pen.info.property.values[0] = 100; // scatter watercolour: strength 100
        ASSERT_TRUE(Bind(pen.brush, canvas));
        pen.SetPoints({Point(10, 20), Point(30, 20), Point(50, 20)});
        reru::NRECT dirty;
        pen.DrawAll(dirty);
        EXPECT_TRUE(brushtest::SamePixels(canvas.layer, canvas.start)) << kind;
        if (kind == reru::BrushScatterWatercolour) {
            EXPECT_GT(pen.info.scatterCarry, 1.0); // the credit waits for tips
        }
    }
}

} // namespace
