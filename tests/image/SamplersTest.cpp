#include "image/Samplers.h"

#include <gtest/gtest.h>

#include "image/Image32.h"

namespace reru {
namespace {

uint8_t Ch(uint32_t c, int i) { return uint8_t(c >> (8 * i)); }

TEST(Samplers, CubicWeightKernel)
{
    const float cases[][2] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {0.5f, 0.59375f},
                              {-0.5f, 0.59375f}, {1.5f, -0.09375f}, {2.5f, 0.0f}, {-3.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CubicWeight(c[0]), c[1]) << c[0];
}

TEST(Samplers, CubicInterpolationStaysWithinTheNeighbours)
{
    const uint32_t black = 0xFF000000, white = 0xFFFFFFFF;
    EXPECT_EQ(CubicInterpolate32(0x80123456, 0x80123456, 0x80123456, 0x80123456, 0.3f), 0x80123456u);
    // t = 0 gives p1 exactly.
    EXPECT_EQ(CubicInterpolate32(black, 0xFF102030, white, black, 0.0f), 0xFF102030u);
    // Across a hard edge the curve rises monotonically and never rings.
    int previous = -1;
    for (int i = 0; i <= 10; ++i) {
        const uint32_t c = CubicInterpolate32(black, black, white, white, float(i) / 10);
        EXPECT_EQ(Ch(c, 3), 255);
        EXPECT_GE(int(Ch(c, 0)), previous);
        EXPECT_EQ(Ch(c, 0), Ch(c, 1));
        previous = Ch(c, 0);
    }
    EXPECT_EQ(previous, 255);
    // A bump would overshoot to about 302 without the clamp to the neighbours.
    EXPECT_EQ(CubicInterpolate32(black, white, white, black, 0.5f), white);
    // Transparent neighbours do not darken the colour (alpha weighting).
    // Alpha 0.59375 x 255 = 151; a plain mean would give red 151 too.
    EXPECT_EQ(CubicInterpolate32(0x00000000, 0xFFFF0000, 0x00000000, 0x00000000, 0.5f), 0x97FF0000u);
}

TEST(Samplers, BilinearWeighsColourByAlpha)
{
    CImage32 tex(2, 2);
    tex.Fill(0xFFFF0000);
    tex.SetPixel(0, 0, 0x00000000);
    uint32_t c = 1;
    // Middle of the four texels: weights 63, 64, 64, 64; the transparent
    // texel lowers alpha but keeps the red.
    ASSERT_TRUE(tex.GetPixelBilinear(0x8000, 0x8000, c));
    EXPECT_EQ(c, 0xC0FF0000u);
    // On a texel the texel itself comes back.
    ASSERT_TRUE(tex.GetPixelBilinear(1 << 16, 0, c));
    EXPECT_EQ(c, 0xFFFF0000u);
}

TEST(Samplers, BilinearRangeReachesOneTexelBeforeTheEdge)
{
    CImage32 tex(4, 3);
    tex.Fill(0xFF204060);
    struct Case {
        int u, v;
        bool inside;
    };
    const Case cases[] = {{-0x10000, 0, true},  {-0x10001, 0, false}, {0, -0x10000, true}, {0, -0x20000, false},
                          {3 << 16, 0, true},   {4 << 16, 0, false},  {0, 2 << 16, true},  {0, 3 << 16, false}};
    for (const Case& k : cases) {
        uint32_t c = 1;
        EXPECT_EQ(tex.GetPixelBilinear(k.u, k.v, c), k.inside) << k.u << "," << k.v;
        if (!k.inside) {
            EXPECT_EQ(c, 0u);
        }
    }
    // Half a texel before the left edge blends toward transparent.
    uint32_t c = 0;
    tex.GetPixelBilinear(-0x8000, 0, c);
    EXPECT_GT(Ch(c, 3), 0);
    EXPECT_LT(Ch(c, 3), 255);
    EXPECT_EQ(c & 0x00FFFFFF, 0x204060u);
}

TEST(Samplers, WrapFoldsCoordinatesIntoTheTexture)
{
    const int cases[][3] = {{-1, 3, 2}, {-3, 3, 0}, {-4, 3, 2}, {0, 3, 0}, {3, 3, 0}, {5, 3, 2}, {-7, 3, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapTexel(c[0], c[1]), c[2]) << c[0];

    CImage32 tex(3, 1);
    tex.SetPixel(0, 0, 0xFF000010);
    tex.SetPixel(1, 0, 0xFF000020);
    tex.SetPixel(2, 0, 0xFF000030);
    uint32_t c = 0;
    tex.GetPixelBilinearWrap(-1 << 16, 0, c);
    EXPECT_EQ(c, 0xFF000030u);
    tex.GetPixelBilinearWrap(5 << 16, 7 << 16, c);
    EXPECT_EQ(c, 0xFF000030u);
    // Between the last texel and the first again.
    tex.GetPixelBilinearWrap((2 << 16) + 0x8000, 0, c);
    EXPECT_GT(Ch(c, 0), 0x10);
    EXPECT_LT(Ch(c, 0), 0x30);
}

TEST(Samplers, BicubicKeepsFlatAreasAndHardEdgesInRange)
{
    CImage32 tex(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            tex.SetPixel(x, y, x < 4 ? 0xFF000000 : 0xFFFFFFFF);
    uint32_t c = 0;
    ASSERT_TRUE(tex.GetPixelBicubic(1 << 16, 1 << 16, c, false));
    EXPECT_EQ(c, 0xFF000000u);
    int previous = -1;
    for (int u = 2 << 16; u <= 5 << 16; u += 0x2000) {
        ASSERT_TRUE(tex.GetPixelBicubic(u, 1 << 16, c, false));
        EXPECT_EQ(Ch(c, 3), 255);
        EXPECT_GE(int(Ch(c, 2)), previous) << u;
        previous = Ch(c, 2);
    }
    EXPECT_EQ(previous, 255);

    // At the first texel, wrap reads the last column as the left neighbour;
    // without wrap that neighbour is transparent.
    CImage32 small(3, 3);
    small.Fill(0xFF808080);
    for (int y = 0; y < 3; ++y)
        small.SetPixel(2, y, 0xFFFFFFFF);
    uint32_t wrapped = 0, plain = 0;
    small.GetPixelBicubic(0x4000, 1 << 16, wrapped, true);
    small.GetPixelBicubic(0x4000, 1 << 16, plain, false);
    EXPECT_NE(wrapped, plain);
    EXPECT_EQ(Ch(wrapped, 3), 255);
}

} // namespace
} // namespace reru
