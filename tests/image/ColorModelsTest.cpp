/*
 * Checks the conversions between packed RGB pixels and the hue-chroma-luma, HSV and HSL models,
 * including an integer form of HSV. Known colours fix the scales, and coarse grids over the RGB
 * cube convert there and back within a rounding tolerance. The remaining tests cover the edges:
 * hue wrap-around, greys, which carry a hue of -1, and chroma too large for its luma. Pixels go in
 * as packed words, while the HSV and HSL inverses write blue, green, red bytes.
 */
#include "image/ColorModels.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace reru {
namespace {

// Packs 0xAARRGGBB with alpha 255. Channels must lie in 0 to 255, as a larger value would spill
// into its neighbour.
uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

TEST(ColorModels, HueChromaLumaOfKnownColours)
{
    struct Case {
        uint32_t px;
        // Hue is in degrees, chroma and luma run from 0 to 1. Luma weighs the channels 0.3, 0.59
        // and 0.11, so magenta gives 0.3 + 0.11 = 0.41.
        double h, c, y;
    } cases[] = {
        {Rgb(255, 255, 255), -1, 0, 1},
        {Rgb(0, 0, 0), -1, 0, 0},
        {Rgb(255, 0, 0), 0, 1, 0.3},
        {Rgb(0, 255, 0), 120, 1, 0.59},
        {Rgb(0, 0, 255), 240, 1, 0.11},
        {Rgb(255, 0, 255), 300, 1, 0.41},
        {Rgb(51, 51, 51), -1, 0, 0.2},
    };
    for (const Case& c : cases) {
        double h, ch, y;
        RGBToHCY(c.px, h, ch, y);
        EXPECT_NEAR(h, c.h, 1e-9) << std::hex << c.px;
        EXPECT_NEAR(ch, c.c, 1e-9) << std::hex << c.px;
        EXPECT_NEAR(y, c.y, 1e-9) << std::hex << c.px;
    }
}

// Converting there and back must land within one step of the colour in
// every sector; a wrong channel order in one sector breaks this at once.
TEST(ColorModels, HueChromaLumaRoundTrip)
{
    // Steps of 15 hit both 0 and 255, giving 18 levels per channel, so greys and fully saturated
    // colours are included.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                double h, c, y;
                RGBToHCY(Rgb(r, g, b), h, c, y);
                int r2, g2, b2;
                HCYToRGB(h, c, y, r2, g2, b2);
                ASSERT_LE(std::abs(r2 - r), 1) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(g2 - g), 1) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(b2 - b), 1) << r << "," << g << "," << b;
            }
}

TEST(ColorModels, HueChromaLumaClipsChromaToKeepLuma)
{
    // Full red chroma at a luma above red's own cannot be shown: the largest
    // channel saturates and the others rise to carry the luma.
    int r, g, b;
    HCYToRGB(0.0, 1.0, 0.8, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, b);
    // With red at 1, the others must satisfy 0.3 + 0.7 g = 0.8, so g is about 0.714, or 182 of
    // 255.
    EXPECT_NEAR(0.3 * r + 0.59 * g + 0.11 * b, 0.8 * 255, 1.0);
    // Below red's luma the chroma shrinks instead.
    HCYToRGB(0.0, 1.0, 0.15, r, g, b);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    // Red alone carries the luma here: 0.15 / 0.3 = 0.5, half of 255.
    EXPECT_NEAR(r, 127.5, 1.0);
}

TEST(ColorModels, HsvAndHslRoundTrips)
{
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17) {
                const uint32_t px = Rgb(r, g, b);
                double h, s, v;
                RGBToHSV(px, h, s, v);
                // The fourth byte holds a marker value, so a converter that wrote alpha would be
                // noticed.
                uint8_t out[4] = {0, 0, 0, 0x5A};
                ASSERT_TRUE(HSVToRGB(h, s, v, out));
                EXPECT_LE(std::abs(out[2] - r), 1);
                EXPECT_LE(std::abs(out[1] - g), 1);
                EXPECT_LE(std::abs(out[0] - b), 1);
                EXPECT_EQ(out[3], 0x5A) << "alpha byte is not written";

                // The same three variables now hold hue, saturation and lightness.
                RGBToHSL(px, h, s, v);
                ASSERT_TRUE(HSLToRGB(h, s, v, out));
                EXPECT_LE(std::abs(out[2] - r), 1);
                EXPECT_LE(std::abs(out[1] - g), 1);
                EXPECT_LE(std::abs(out[0] - b), 1);

                int hi, si, vi;
                // The integer form counts hue in tenths of a degree, 0 to 3599 or -1 for grey,
                // saturation in thousandths, and value as 0 to 255.
                RGBToHSVInt(px, hi, si, vi);
                EXPECT_EQ(vi, std::max({r, g, b}));
                EXPECT_GE(hi, -1);
                EXPECT_LT(hi, 3600);
                HSVIntToRGB(hi, si, vi, out);
                // Truncated integer steps lose more than the floating-point forms, hence a
                // tolerance of 3 instead of 1.
                EXPECT_LE(std::abs(out[2] - r), 3) << r << "," << g << "," << b;
                EXPECT_LE(std::abs(out[1] - g), 3) << r << "," << g << "," << b;
                EXPECT_LE(std::abs(out[0] - b), 3) << r << "," << g << "," << b;
            }
}

TEST(ColorModels, IntegerHsvValues)
{
    int h, s, v;
    RGBToHSVInt(Rgb(255, 0, 0), h, s, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 1000);
    EXPECT_EQ(v, 255);
    RGBToHSVInt(Rgb(0, 0, 255), h, s, v);
    EXPECT_EQ(h, 2400);
    RGBToHSVInt(Rgb(255, 0, 10), h, s, v);
    // Blue exceeds green, so the hue falls just below red. Integer division makes 1000 / 255 equal
    // 3, and the result is 3600 - 18 = 3582.
    EXPECT_EQ(h, 3600 - 6 * (1000 / 255)) << "negative hue wraps";
    RGBToHSVInt(Rgb(7, 7, 7), h, s, v);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    uint8_t out[4] = {};
    HSVIntToRGB(3600, 1000, 200, out);
    EXPECT_EQ(out[2], 200) << "a hue of 3600 counts as 0";
    EXPECT_EQ(out[1], 0);
}

TEST(ColorModels, GreyWithAHueIsRefused)
{
    uint8_t out[4] = {1, 2, 3, 4};
    // Zero saturation contradicts a real hue, so the call returns false and leaves the output
    // bytes as they were.
    EXPECT_FALSE(HSVToRGB(30.0, 0.0, 0.5, out));
    EXPECT_FALSE(HSLToRGB(30.0, 0.0, 0.5, out));
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 3);
    // A hue of -1 is the accepted way to ask for a grey; value 1.0 then gives 255.
    EXPECT_TRUE(HSVToRGB(-1.0, 0.0, 1.0, out));
    EXPECT_EQ(out[0], 255);
    EXPECT_TRUE(HSVToRGB(360.0, 1.0, 1.0, out));
    EXPECT_EQ(out[2], 255) << "360 degrees is red";
    EXPECT_EQ(out[1], 0);
}

TEST(ColorModels, HslHueToChannelWrapsOnce)
{
    // Between the low 0.2 and high 0.8 the channel rises over the first 60 degrees, so 30 gives
    // 0.2 + 0.6 x 30 / 60 = 0.5. Hues of 390 and -330 come back to 30 after one turn.
    EXPECT_DOUBLE_EQ(HSLHueToChannel(0.2, 0.8, 30.0), 0.5);
    EXPECT_DOUBLE_EQ(HSLHueToChannel(0.2, 0.8, 390.0), 0.5);
    EXPECT_DOUBLE_EQ(HSLHueToChannel(0.2, 0.8, -330.0), 0.5);
    EXPECT_DOUBLE_EQ(HSLHueToChannel(0.2, 0.8, 100.0), 0.8);
    // On the falling side, from 180 to 240 degrees, 210 is again halfway; beyond that the channel
    // stays at the low value.
    EXPECT_DOUBLE_EQ(HSLHueToChannel(0.2, 0.8, 210.0), 0.5);
    EXPECT_DOUBLE_EQ(HSLHueToChannel(0.2, 0.8, 300.0), 0.2);
}

} // namespace
} // namespace reru
