/*
 * Checks the pixel helpers against worked values: packing, depth conversion, brightness measures,
 * colour distance and the red-blue swap. 32-bit colours hold alpha in the top byte, then red,
 * green and blue; the 64-bit form keeps that order with 16 bits a channel.
 */
#include "image/PixelFormats.h"
#include "image/PixelValues.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace reru {
namespace {

TEST(PixelValues, ConstructorsAndOpacity)
{
    EXPECT_EQ(Pixel32(0x80112233u), 0x80112233u);
    // The low half is passed first, so 0x44441111 ends up in the upper 32 bits.
    EXPECT_EQ(Pixel64(0x22223333u, 0x44441111u), 0x4444111122223333ull);
    // A, R, G, B channels land B, G, R, A from the low word up.
    EXPECT_EQ(Pixel64FromChannels(0xAAAA, 0x1111, 0x2222, 0x3333), 0xAAAA111122223333ull);
    EXPECT_EQ(TBpp1::FullOpacity(), 255);
    EXPECT_EQ(TBpp8::FullOpacity(), 255);
    EXPECT_EQ(TBpp32::FullOpacity(), 255);
    EXPECT_EQ(TBpp16::FullOpacity(), 65535);
    EXPECT_EQ(TBpp64::FullOpacity(), 65535);
    EXPECT_EQ(TBpp1::BytesPerPixel(), 0.125);
    EXPECT_EQ(TBpp64::BytesPerPixel(), 8.0);
}

TEST(PixelValues, DepthConversions)
{
    uint64_t wide = 0;
    Convert32To64(wide, 0xFFFFFFFFu);
    EXPECT_EQ(wide, 0xFF00FF00FF00FF00ull); // 255 becomes 65280 in every channel
    EXPECT_EQ(Convert64To32(uint32_t(wide), uint32_t(wide >> 32)), 0xFFFFFFFFu);

    Convert32To64(wide, 0x80112233u);
    EXPECT_EQ(wide, Pixel64FromChannels(0x8000, 0x1100, 0x2200, 0x3300));
    // Only the high byte of each channel survives the way back.
    EXPECT_EQ(Convert64To32(0x22FF33FFu, 0x80FF11FFu), 0x80112233u);
}

TEST(PixelValues, ColourMeasures)
{
    struct Case {
        uint32_t colour;
        int luma, mean, lightness;
    };
    // Fractions are cut, not rounded: pure blue has lightness (255 + 0) / 2 = 127, and its mean is
    // 255 / 3 = 85.
    const Case cases[] = {
        {0xFF808080u, 128, 128, 128},
        {0x00FFFFFFu, 255, 255, 255}, // alpha ignored
        {0xFF000000u, 0, 0, 0},
        {0xFF0000FFu, 29, 85, 127},
        {0xFFFF0000u, 76, 85, 127},
        {0xFF00FF00u, 149, 85, 127},
        {0x12345678u, 79, 86, 86}, // R 52, G 86, B 120: 5223794 / 65535
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelLuma(&c.colour), c.luma) << std::hex << c.colour;
        EXPECT_EQ(PixelLuma2(&c.colour), c.luma);
        EXPECT_EQ(PixelMean(&c.colour), c.mean) << std::hex << c.colour;
        EXPECT_EQ(PixelLightness(&c.colour), c.lightness) << std::hex << c.colour;
    }
    // Squared channel differences are summed and alpha is left out; the next pair differs by 3 in
    // red and 5 in blue, giving 9 + 25.
    EXPECT_EQ(ColorDistance2(0xFF000000u, 0x00FFFFFFu), 3 * 255 * 255);
    EXPECT_EQ(ColorDistance2(0xFF102030u, 0x00132035u), 9 + 0 + 25);
}

TEST(PixelValues, SwapRedBlue)
{
    uint32_t c = 0x80112233u;
    SwapRB(&c);
    EXPECT_EQ(c, 0x80332211u);
    // The swap is its own inverse, so the second function has to restore the start value.
    SwapRB2(&c);
    EXPECT_EQ(c, 0x80112233u);
}

} // namespace
} // namespace reru
