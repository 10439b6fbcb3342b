#include <gtest/gtest.h>

#include "BrushCanvas.h"
#include "brush/PaintColor.h"
#include "image/PixelValues.h"

namespace {

using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::FixedClock;
using brushtest::Pen;
using brushtest::Point;

constexpr uint32_t kBlue = 0xFF1030E0;

// A watercolour pen with the mixing and load options, drawing a straight stroke.
struct Wet {
    Pen pen{reru::BrushWatercolour, 12.0};
    Wet(int mixing, int load, uint32_t fore = kBlue)
    {
        pen.info.property.values[0] = mixing;
        pen.info.property.values[1] = load;
        pen.settings.foreColor = fore;
    }
};

TEST(Watercolour, MixingAndLoadZeroKeepTheStartColourForTheWholeStroke)
{
    FixedClock clock(10);
    Canvas32 canvas(80, 40, 0xFF40A020);
    Wet wet(0, 0);
    ASSERT_TRUE(Bind(wet.pen.brush, canvas));
    wet.pen.SetPoints({Point(10, 20), Point(40, 20), Point(70, 20)});
    reru::NRECT dirty;
    EXPECT_TRUE(wet.pen.DrawAll(dirty));
    EXPECT_EQ(wet.pen.info.paint.Color32(), 0xFF40A020u);
    EXPECT_EQ(canvas.layer.GetPixel(60, 20), 0xFF40A020u);
}

TEST(Watercolour, OverTransparencyMixingChangesNothingAndOnlyTheLoadPullsTowardTheBrush)
{
    Canvas32 canvas(40, 40, 0);
    Wet wet(100, 40);
    ASSERT_TRUE(Bind(wet.pen.brush, canvas));
    reru::TPaintColor paint;
    paint.red = 200;
    paint.green = 100;
    paint.blue = 0;
    paint.loadColor = kBlue;
    reru::TBrushDab dab;
    dab.x = 20;
    dab.y = 20;
    dab.radius = 6;
    const double load = 40 * 0.01 * 0.15;
    wet.pen.brush.PickPaintColor(dab, paint, 0.8 * dab.radius, 100 * 0.01 * 0.2, load);
    EXPECT_DOUBLE_EQ(paint.red, 200 + load * (0x10 - 200));
    EXPECT_DOUBLE_EQ(paint.green, 100 + load * (0x30 - 100));
    EXPECT_DOUBLE_EQ(paint.blue, 0 + load * (0xE0 - 0));
}

TEST(Watercolour, TheCornersSeenAreThePaintOverTheLayer)
{
    // The layer is red, the paint buffer holds opaque green at the four corners: the mix sees
    // green, weighted fully.
    Canvas32 canvas(40, 40, 0xFFFF0000);
    Wet wet(100, 0);
    wet.pen.brush.SetOrigin(2, 3);
    ASSERT_TRUE(Bind(wet.pen.brush, canvas));
    for (int y : {12, 28})
        for (int x : {12, 28})
            canvas.density.work64.SetPixel(x + 2, y + 3, 0xFF000000FF000000ull);
    reru::TPaintColor paint;
    paint.red = 0;
    paint.green = 0;
    paint.blue = 0;
    reru::TBrushDab dab;
    dab.x = 20.5;
    dab.y = 20.5;
    dab.radius = 10;
    wet.pen.brush.PickPaintColor(dab, paint, 8.0, 0.2, 0.0);
    EXPECT_DOUBLE_EQ(paint.red, 0.0);
    EXPECT_DOUBLE_EQ(paint.green, 0.2 * 0xFF);
    EXPECT_DOUBLE_EQ(paint.blue, 0.0);
}

TEST(Watercolour, LoadDecidesWhetherTheFirstDabIsTheBrushOrTheCanvasColour)
{
    // A single dab at full opacity lays the paint at alpha 65280 x 65280 / 65535: 254 on a
    // transparent layer.
    struct Case {
        uint32_t canvas;
        int mixing, load;
        uint32_t want;
    };
    const Case cases[] = {
        {0x00000000, 70, 100, 0xFE000000 | (kBlue & 0xFFFFFF)}, // the pure brush colour
        {0x00000000, 100, 30, 0xFE000000 | (kBlue & 0xFFFFFF)}, // nothing there to mix in
        {0xFFFF0000, 70, 0, 0xFFFF0000},                        // opaque red, no load: red
        // Full load, no mixing: blue at 254 / 255 over the red.
        {0xFFFF0000, 0, 100, 0xFF102FDF},
        // Full load, then the first dab mixes the red it sees: 16 + 0.14 (255 - 16) = 49.46,
        // pulled back by 0.15 toward 16: 44.5.
        {0xFFFF0000, 70, 100, 0xFF2C29C4},
    };
    for (const Case& c : cases) {
        FixedClock clock(10);
        Canvas32 canvas(60, 40, c.canvas);
        Wet wet(c.mixing, c.load);
        ASSERT_TRUE(Bind(wet.pen.brush, canvas));
        wet.pen.SetPoints({Point(20, 20)});
        reru::NRECT dirty;
        EXPECT_TRUE(wet.pen.DrawAll(dirty));
        EXPECT_EQ(canvas.layer.GetPixel(20, 20), c.want) << std::hex << c.canvas << " " << c.load;
    }
}

TEST(Watercolour, EightBitLayersCarryInkLoadedFromTheLumaOfTheBrush)
{
    // A green brush: luma 149, mean 85. The ink loaded is 255 - luma.
    const uint32_t green = 0xFF00FF00;
    const uint8_t ink = uint8_t(255 - reru::PixelLuma(&green));
    ASSERT_EQ(ink, 106);
    FixedClock clock(10);
    Canvas8 canvas(60, 40, 0);
    Wet wet(0, 100, green);
    ASSERT_TRUE(Bind(wet.pen.brush, canvas));
    wet.pen.SetPoints({Point(20, 20)});
    reru::NRECT dirty;
    EXPECT_TRUE(wet.pen.DrawAll(dirty));
    EXPECT_EQ(canvas.layer.GetPixel(20, 20), ink);
    // With mixing the first dab already takes in the blank layer around it: 106 - 0.14 x 106,
    // pulled back by 0.15 toward 106: 93.
    Canvas8 mixed(60, 40, 0);
    Wet mixing(70, 100, green);
    ASSERT_TRUE(Bind(mixing.pen.brush, mixed));
    mixing.pen.SetPoints({Point(20, 20)});
    mixing.pen.DrawAll(dirty);
    EXPECT_EQ(mixed.layer.GetPixel(20, 20), 93);
    // Erasing lays ink 0.
    Canvas8 inked(60, 40, 200);
    Wet eraser(70, 100, green);
    eraser.pen.brush.eraseMode = 1;
    ASSERT_TRUE(Bind(eraser.pen.brush, inked));
    eraser.pen.SetPoints({Point(20, 20)});
    eraser.pen.DrawAll(dirty);
    EXPECT_EQ(inked.layer.GetPixel(20, 20), 0);
}

TEST(Watercolour, OneBitLayersGetNothingAndNothingIsReportedDrawn)
{
    Canvas1 canvas(40, 40, 0);
    Wet wet(70, 30, 0xFF000000);
    ASSERT_TRUE(Bind(wet.pen.brush, canvas));
    wet.pen.SetPoints({Point(10, 20), Point(30, 20)});
    reru::NRECT dirty;
    EXPECT_FALSE(wet.pen.DrawAll(dirty));
    EXPECT_TRUE(brushtest::SamePixels(canvas.layer, canvas.start));
    EXPECT_FALSE(reru::CMangaBrush::KindFitsDepth(reru::BrushWatercolour, 1));
}

TEST(Watercolour, ProtectAlphaAndEraseModeOnThirtyTwoBits)
{
    FixedClock clock(10);
    Canvas32 canvas(60, 40, 0x80FFFFFF);
    Wet keep(70, 100);
    keep.pen.brush.SetKeepAlpha(true);
    ASSERT_TRUE(Bind(keep.pen.brush, canvas));
    keep.pen.SetPoints({Point(20, 20)});
    reru::NRECT dirty;
    keep.pen.DrawAll(dirty);
    EXPECT_EQ(canvas.layer.GetPixel(20, 20) >> 24, 0x80u);
    EXPECT_NE(canvas.layer.GetPixel(20, 20), 0x80FFFFFFu);

    Canvas32 opaque(60, 40, 0xFF808080);
    Wet eraser(70, 100);
    eraser.pen.brush.eraseMode = 1;
    ASSERT_TRUE(Bind(eraser.pen.brush, opaque));
    eraser.pen.SetPoints({Point(20, 20)});
    eraser.pen.DrawAll(dirty);
    // The single dab's paint alpha is 254 of 255.
    EXPECT_EQ(opaque.layer.GetPixel(20, 20) >> 24, 1u);
    EXPECT_EQ(opaque.layer.GetPixel(20, 35), 0xFF808080u);
}

} // namespace
