/*
 * Checks the arithmetic of the colour a brush carries along a stroke, with expected values worked
 * out by hand. A start call sets the carried colour between brush and canvas and stores the colour
 * to reload from; each mix call then pulls it toward four canvas samples and toward that load
 * colour. The channels stay fractional between calls and are truncated only when read out as a
 * pixel or an ink value. On 8-bit layers the red channel alone carries the ink, where 255 is
 * black.
 */
#include <gtest/gtest.h>

#include "brush/PaintColor.h"

namespace {

using reru::TPaintColor;

// Alpha plays no part in these helpers. Ink is 255 minus the truncated mean of the three colour
// bytes, and dark means a mean below 128, so black is a narrower test than dark: one blue step
// already fails it.
TEST(ColourHelpers, BlackInkAndDark)
{
    struct Case {
        uint32_t colour;
        bool black;
        uint8_t ink;
        bool dark;
    };
    const Case cases[] = {
        {0x00000000u, true, 255, true},  // transparent black
        {0xFF000000u, true, 255, true},
        {0x7F000000u, true, 255, true},
        {0x00000001u, false, 255, true}, // blue byte 1
        {0xFF000100u, false, 255, true},
        {0xFF010000u, false, 255, true},
        {0xFFFFFFFFu, false, 0, false},
        {0xFF102030u, false, 223, true}, // mean 32
        {0xFF010102u, false, 254, true}, // mean 4 / 3 truncates to 1
        {0xFF7F7F7Fu, false, 128, true},
        {0xFF7F8080u, false, 128, true}, // mean 127.67 truncates to 127
        {0xFF808080u, false, 127, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reru::IsBlack(c.colour), c.black) << std::hex << c.colour;
        EXPECT_EQ(reru::InkOf(c.colour), c.ink) << std::hex << c.colour;
        EXPECT_EQ(reru::IsDark(c.colour), c.dark) << std::hex << c.colour;
    }
}

TEST(PaintColor, StartOverTransparentCanvasIsExactlyTheBrushColour)
{
    TPaintColor paint;
    // The canvas has colour bytes but alpha 0, so even a keep of 1.0 must let none of them in.
    paint.Start32(0x00FF8040u, 0xFF123456u, 1.0);
    EXPECT_EQ(paint.red, 0x12);
    EXPECT_EQ(paint.green, 0x34);
    EXPECT_EQ(paint.blue, 0x56);
    EXPECT_EQ(paint.Color32(), 0xFF123456u);
    EXPECT_EQ(paint.loadColor, 0xFF123456u);
}

// The start colour is the brush moved toward the canvas by alpha / 255 x keep. With a brush of 200
// over opaque black, a keep of 0.5 gives 100, which is 0x64.
TEST(PaintColor, StartPullsTowardTheCanvasByItsAlphaAndKeep)
{
    struct Case {
        uint32_t canvas;
        double keep;
        uint32_t want;
    };
    const Case cases[] = {
        {0xFF000000u, 1.0, 0xFF000000u}, // opaque canvas, full keep: the canvas colour
        {0xFF000000u, 0.5, 0xFF646464u}, // halfway
        {0xFF000000u, 0.0, 0xFFC8C8C8u}, // nothing kept: the brush
        {0x80000000u, 1.0, 0xFF636363u}, // 200 - 200 x 128/255 = 99.6, truncated
    };
    for (const Case& c : cases) {
        TPaintColor paint;
        paint.Start32(c.canvas, 0xFFC8C8C8u, c.keep);
        EXPECT_EQ(paint.Color32(), c.want) << std::hex << c.canvas << " " << c.keep;
    }
}

// The brush ink is pulled toward the canvas ink by keep alone: 255 + (100 - 255) x 0.5 = 177.5.
// Pure red gives 255 - 76 = 179 from its luma, where the plain mean of InkOf would give 170.
TEST(PaintColor, StartOnEightBitLayersLoadsInk)
{
    struct Case {
        uint32_t canvasInk; // in the red byte
        uint32_t brush;
        double keep;
        double red;
        uint8_t load;
    };
    const Case cases[] = {
        {0x00640000u, 0xFF000000u, 0.5, 177.5, 255},
        {0x00640000u, 0xFFFFFFFFu, 1.0, 100.0, 0},
        {0x00000000u, 0xFFFF0000u, 0.0, 179.0, 179}, // red brush: luma 76
        {0xFF64FFFFu, 0xFF000000u, 1.0, 100.0, 255}, // only the red byte is the canvas ink
    };
    for (const Case& c : cases) {
        TPaintColor paint;
        // A recognisable value, to show that Start8 replaces the red byte and leaves the other
        // three as they were.
        paint.loadColor = 0x11223344u;
        paint.Start8(c.canvasInk, c.brush, c.keep);
        EXPECT_DOUBLE_EQ(paint.red, c.red) << std::hex << c.brush;
        EXPECT_EQ((paint.loadColor >> 16) & 0xFF, c.load) << std::hex << c.brush;
        EXPECT_EQ(paint.loadColor & 0xFF00FFFFu, 0x11003344u);
        EXPECT_EQ(paint.Ink8(), static_cast<uint8_t>(c.red));
    }
}

TEST(PaintColor, MixOverTransparentSamplesOnlyLoads)
{
    TPaintColor paint;
    paint.red = paint.green = paint.blue = 100.0;
    paint.loadColor = 0xFF0000FFu;
    // Full mix but no alpha in the samples, so the carried colour must not move.
    paint.Mix32(0x00FFFFFFu, 0, 0x00808080u, 0, 1.0, 0.0);
    EXPECT_EQ(paint.red, 100.0);
    EXPECT_EQ(paint.blue, 100.0);
    // Loading works without paint under the brush: half way from 100 to the blue load colour gives
    // 50, 50 and 177.5.
    paint.Mix32(0, 0, 0, 0, 1.0, 0.5);
    EXPECT_DOUBLE_EQ(paint.red, 50.0);
    EXPECT_DOUBLE_EQ(paint.green, 50.0);
    EXPECT_DOUBLE_EQ(paint.blue, 177.5);
}

TEST(PaintColor, MixWeighsSamplesByAlphaAndCoverage)
{
    struct Case {
        uint32_t s[4];
        double mix;
        double red;
    };
    const Case cases[] = {
        // Two opaque white, two opaque black corners: mean 127.5 at full weight.
        {{0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u}, 0.5, 113.75},
        // Transparent black corners count for nothing in the mean but halve the weight.
        {{0xFFFFFFFFu, 0x00000000u, 0xFFFFFFFFu, 0x00000000u}, 1.0, 177.5},
        {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, 0.0, 100.0},
    };
    for (const Case& c : cases) {
        TPaintColor paint;
        paint.red = paint.green = paint.blue = 100.0;
        paint.loadColor = 0xFF000000u;
        // The mean is weighted by alpha, and the step is mix times the mean alpha. Two white and
        // two empty corners give mean 255 at half weight: 100 + 155 x 0.5 = 177.5.
        paint.Mix32(c.s[0], c.s[1], c.s[2], c.s[3], c.mix, 0.0);
        EXPECT_DOUBLE_EQ(paint.red, c.red);
        EXPECT_DOUBLE_EQ(paint.green, c.red);
        EXPECT_DOUBLE_EQ(paint.blue, c.red);
    }
}

TEST(PaintColor, EightBitMixAndTruncation)
{
    TPaintColor paint;
    paint.red = 50.0;
    paint.loadColor = 0x00FF0000u;
    // The red bytes are 40, 80, 120 and 160; the differing alpha, green and blue bytes must not
    // count.
    paint.Mix8(0x00280000u, 0x00500000u, 0xFF780000u, 0x00A0FFFFu, 0.5, 0.0); // mean 100
    EXPECT_DOUBLE_EQ(paint.red, 75.0);
    // With mix 0 only the load acts: 75 + (255 - 75) x 0.2 = 111.
    paint.Mix8(0x00280000u, 0x00500000u, 0x00780000u, 0x00A00000u, 0.0, 0.2);
    EXPECT_NEAR(paint.red, 111.0, 1e-9);

    paint.red = 12.99;
    paint.green = 0.5;
    paint.blue = 254.999;
    EXPECT_EQ(paint.Color32(), 0xFF0C00FEu);
    EXPECT_EQ(paint.Ink8(), 12);
}

} // namespace
