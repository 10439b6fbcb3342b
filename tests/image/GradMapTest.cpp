/*
 * Checks how a pixel position becomes a colour from a gradient ramp of 65536 entries. A
 * TGradDrawInfo holds the two axis points and the modes, Setup derives the projection from the
 * points, and the index functions turn a position into a raw index and fold it into the ramp.
 * Setup has to run again after the points change, while shape and wrap are read at the lookup, so
 * the tests alter those without it. The last tests fill a CGradMap table and read it back,
 * directly and through the anti-aliased sampler.
 */
#include "image/GradMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace reru {
namespace {

TEST(GradDrawInfo, DefaultsAndSetKeepTheFlags)
{
    TGradDrawInfo info;
    EXPECT_EQ(info.x0, 100);
    EXPECT_EQ(info.y0, 100);
    EXPECT_EQ(info.x1, 200);
    EXPECT_EQ(info.y1, 150);
    EXPECT_EQ(info.shape, 0);
    EXPECT_EQ(info.wrap, 0);
    EXPECT_EQ(info.antiAlias, 0);
    EXPECT_EQ(info.keepAlpha, 0);
    info.antiAlias = 1;
    info.keepAlpha = 1;
    info.Set(1, 2, 3, 4, 1, 2);
    EXPECT_EQ(info.x0, 1);
    EXPECT_EQ(info.y1, 4);
    EXPECT_EQ(info.shape, 1);
    EXPECT_EQ(info.wrap, 2);
    EXPECT_EQ(info.antiAlias, 1);
    EXPECT_EQ(info.keepAlpha, 1);
}

TEST(GradMap, WrapFoldsRawIndicesIntoTheRamp)
{
    struct Case {
        int64_t raw;
        int wrap;
        int index;
    };
    // Wrap 0 clamps, 1 repeats every 65536 and 2 mirrors with a period of 131072; an unlisted mode
    // such as 9 clamps. The mirror turns differently at its two ends: 65536 gives 65535 again, so
    // the top entry comes twice, while -1 gives 1, so entry 0 comes once.
    const Case cases[] = {
        {-5, 0, 0},          {100, 0, 100},       {70000, 0, 65535},   {-1, 1, 65535},
        {65536, 1, 0},       {65537, 1, 1},       {-65537, 1, 65535},  {65536, 2, 65535},
        {131072, 2, 0},      {65535, 2, 65535},   {65537, 2, 65534},   {-1, 2, 1},
        {int64_t(1) << 62, 1, 0}, {-(int64_t(1) << 62), 0, 0}, {1 << 20, 9, 65535}, {-3, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradWrapIndex(c.raw, c.wrap), c.index) << c.raw << " wrap " << c.wrap;
}

TEST(GradMap, LinearAndCircularIndices)
{
    TGradDrawInfo info;
    TGradGeometry g;
    // Axis 65536 long: the raw index is 65535 x x / 65536.
    info.Set(0, 0, 65536, 0, 0, 1);
    ASSERT_TRUE(g.Setup(info));
    // The raw value is about -1.99997 and is cut towards zero to -1; rounding down would give -2
    // and so entry 65534.
    EXPECT_EQ(GradMapIndex(info, g, -2, 7), 65535); // raw -1, repeat
    info.wrap = 2;
    EXPECT_EQ(GradMapIndexF(info, g, 65537.5, 0), 65535); // raw 65536, mirror
    EXPECT_EQ(GradMapIndex(info, g, 131075, 0), 0);       // raw 131072
    info.wrap = 0;
    EXPECT_EQ(GradMapIndex(info, g, -10, 0), 0);
    EXPECT_EQ(GradMapIndex(info, g, 70000, 0), 65535);

    // Along a slanted axis the index grows with the projection only.
    info.Set(10, 10, 110, 110, 0, 0);
    ASSERT_TRUE(g.Setup(info));
    EXPECT_EQ(GradMapIndex(info, g, 10, 10), 0);
    EXPECT_EQ(GradMapIndex(info, g, 110, 110), 65535);
    EXPECT_NEAR(GradMapIndex(info, g, 60, 60), 32767, 1);
    // Measured from the start, (-10, 110) and (50, 50) both project to 10000 of 20000, the middle
    // of the axis.
    EXPECT_EQ(GradMapIndex(info, g, 0, 120), GradMapIndex(info, g, 60, 60));

    info.Set(50, 50, 150, 50, 1, 0);
    ASSERT_TRUE(g.Setup(info));
    EXPECT_EQ(GradMapIndex(info, g, 50, 50), 0);
    EXPECT_EQ(GradMapIndex(info, g, 50, 150), 65535);
    EXPECT_EQ(GradMapIndex(info, g, 100, 50), 32767);
    info.shape = 7;
    EXPECT_EQ(GradMapIndex(info, g, 100, 50), 0);

    info.Set(3, 4, 3, 4, 0, 0);
    EXPECT_FALSE(g.Setup(info));
}

TEST(GradMap, GeometryBuildsFromTheMatrices)
{
    TMatrix3 a, b;
    a.SetTranslate(2, 3);
    b.SetScale(4, 5);
    b.Multiply(a); // scale after translate
    // The translation passes through the scale, 2 x 4 = 8 and 3 x 5 = 15; the opposite order would
    // leave 2 and 3.
    EXPECT_EQ(b.m[0][2], 8);
    EXPECT_EQ(b.m[1][2], 15);
    a.SetRotate(M_PI / 2);
    EXPECT_NEAR(a.m[0][1], -1, 1e-15);
    EXPECT_NEAR(a.m[1][0], 1, 1e-15);

    TGradGeometry g;
    g.Init();
    EXPECT_EQ(g.x1, 100);
    EXPECT_EQ(g.length, 1.0);
    TGradDrawInfo info;
    info.Set(1, 2, 4, 6, 0, 0); // length 5
    ASSERT_TRUE(g.Setup(info));
    EXPECT_EQ(g.lengthSq, 25);
    EXPECT_EQ(g.length, 5);
    // The three factors make x * m0 + y * m1 + m2 run from 0 at the first point to 1 at the
    // second: at (4, 6) it is (12 + 24 - 11) / 25 = 1.
    EXPECT_NEAR(g.m0, 3.0 / 25, 1e-15);
    EXPECT_NEAR(g.m1, 4.0 / 25, 1e-15);
    EXPECT_NEAR(g.m2, -(3.0 + 8.0) / 25, 1e-15);
}

TEST(GradMap, TwoColourRampKeepsTheStartAlpha)
{
    CGradMap<TBpp32> ramp;
    EXPECT_EQ(ramp.table, nullptr);
    EXPECT_EQ(ramp.opacity, 255);
    ramp.SetTwoColors(0xFF000000, 0xFFFFFFFF);
    ASSERT_NE(ramp.table, nullptr);
    EXPECT_EQ(ramp.table[0], 0xFF000000u);
    EXPECT_EQ(ramp.table[65535], 0xFFFEFEFEu); // mixed at 254/255
    EXPECT_EQ(ramp.table[32768], 0xFF7F7F7Fu); // opacity 127
    ramp.SetTwoColors(0x40FF0000, 0xFF0000FF);
    // Even the last entry, almost wholly the second colour, carries the alpha of the first.
    EXPECT_EQ(ramp.table[65535] >> 24, 0x40u);
    EXPECT_EQ(ramp.GetTable(), ramp.table);
    ramp.Free();
    EXPECT_EQ(ramp.table, nullptr);
    // A fresh table nobody filled is transparent, not stray memory.
    const uint32_t* t = ramp.GetTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0] | t[12345] | t[65535], 0u);
    EXPECT_EQ(ramp.Alloc(), 65536);
}

TEST(GradMap, AntiAliasedSamples)
{
    TGradDrawInfo info;
    TGradGeometry g;
    info.Set(0, 0, 100, 0, 0, 0);
    ASSERT_TRUE(g.Setup(info));
    CGradMap<TBpp32> ramp;
    uint32_t* t = ramp.GetTable();
    ASSERT_NE(t, nullptr);
    // Flat: the corner colour exactly.
    for (int i = 0; i < 65536; ++i)
        t[i] = 0xFF102030;
    EXPECT_EQ(GradMapSampleAA(info, g, t, 40, 3), 0xFF102030u);
    // A hard step at x = 50.5: the pixel straddling it is a mix.
    for (int i = 0; i < 65536; ++i)
        t[i] = i < 33095 ? 0xFF000000 : 0xFFFFFFFF;
    // Entry 33095 is 0.505 of 65535, which on this axis of 100 pixels is x = 50.5.
    const uint32_t mid = GradMapSampleAA(info, g, t, 50, 0);
    EXPECT_EQ(mid >> 24, 255u);
    EXPECT_GT(mid & 0xFF, 0x40u);
    EXPECT_LT(mid & 0xFF, 0xC0u);
    EXPECT_EQ(GradMapSampleAA(info, g, t, 20, 0), 0xFF000000u);
    // Colours differ but every sample is transparent.
    for (int i = 0; i < 65536; ++i)
        t[i] = uint32_t(i & 0xFF);
    // The fill varies the low byte but leaves alpha at 0, and a mix without any alpha must come
    // out as 0 in every channel.
    EXPECT_EQ(GradMapSampleAA(info, g, t, 50, 0), 0u);
}

} // namespace
} // namespace reru
