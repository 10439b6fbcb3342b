#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image/Geometry.h"
#include "image/ImageTile.h"
#include "image/Samplers.h"
#include "image/TexMapPolygon.h"
#include "image/TransformBlt.h"

using namespace reru;

namespace {

CTexMapPolygon Quad(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1)
{
    CTexMapPolygon p;
    p.Add(x0, y0, u0, v0);
    p.Add(x1, y0, u1, v0);
    p.Add(x1, y1, u1, v1);
    p.Add(x0, y1, u0, v1);
    return p;
}

// A source whose every pixel differs.
void Pattern(CImageTile32& t, int w, int h)
{
    t.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel(x, y, 0xFF000000u | uint32_t(x * 7 + 1) << 8 | uint32_t(y * 11 + 1));
}

} // namespace

TEST(TexMapPolygon, FewerThanThreeOrNonFiniteVerticesDrawNothing)
{
    CImageTile32 source, target;
    Pattern(source, 8, 8);
    target.Resize(8, 8);
    CTexMapPolygon two;
    two.Add(0, 0, 0, 0);
    two.Add(8, 8, 8, 8);
    CTexMapInfo info;
    EXPECT_EQ(TexMapPolygon(target, source, two, info), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(TexMapPolygon(target, source, Quad(0, 0, nan, 8, 0, 0, 8, 8), info), 0);
    EXPECT_FALSE(target.AnyTile());
    // Wholly above the target: row 0 finds no crossing, nothing drawn, still 1.
    EXPECT_EQ(TexMapPolygon(target, source, Quad(0, -20, 8, -10, 0, 0, 8, 8), info), 1);
    EXPECT_FALSE(target.AnyTile());
}

TEST(TexMapPolygon, AnIdentityQuadCopiesEveryDepthPixelForPixel)
{
    CImageTile32 s32, t32;
    Pattern(s32, 40, 30);
    CImageTile8 s8, t8;
    CImageTile1 s1, t1;
    s8.Resize(40, 30);
    s1.Resize(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            s8.SetPixel(x, y, uint8_t(x * 5 + y));
            s1.SetPixel(x, y, uint8_t((x + y) % 3 == 0));
        }
    t32.Resize(40, 30);
    t8.Resize(40, 30);
    t1.Resize(40, 30);
    CImage32 plain(40, 30);
    plain.Fill(0);
    const CTexMapPolygon q = Quad(0, 0, 40, 30, 0, 0, 40, 30);
    CTexMapInfo info;
    info.color = 0xFF102030u;
    ASSERT_EQ(TexMapPolygon(t32, s32, q, info), 1);
    ASSERT_EQ(TexMapPolygon(t8, s8, q, info), 1);
    ASSERT_EQ(TexMapPolygon(t1, s1, q, info), 1);
    ASSERT_EQ(TexMapPolygon(plain, s8, q, info), 1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(t32.GetPixel(x, y), s32.GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(t8.GetPixel(x, y), s8.GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(t1.GetPixel(x, y), s1.GetPixel(x, y)) << x << "," << y;
            // 8-bit samples in the view: the record's colour at the value's alpha.
            const uint8_t v = s8.GetPixel(x, y);
            ASSERT_EQ(plain.GetPixel(x, y), v ? (0x102030u | uint32_t(v) << 24) : 0u) << x << "," << y;
        }
    // The filtered samplers sit half a texel back, which an identity quad
    // cancels: bilinear and bicubic give the same copy.
    for (const int filter : {1, 2}) {
        CImageTile32 t;
        t.Resize(40, 30);
        info.sampling = filter;
        TexMapPolygon(t, s32, q, info);
        for (int y = 1; y < 29; ++y)
            for (int x = 1; x < 39; ++x)
                ASSERT_EQ(t.GetPixel(x, y), s32.GetPixel(x, y)) << filter << " " << x << "," << y;
    }
}

TEST(TexMapPolygon, SpansClipToTheTargetAndSteepRowsAreSkipped)
{
    CImageTile32 source, target;
    Pattern(source, 20, 4);
    target.Resize(5, 4);
    CTexMapInfo info;
    // From x = -3 to 7 over texels 0 .. 10: column 0 shows texel 3, the
    // last column texel 7, nothing beyond the width.
    TexMapPolygon(target, source, Quad(-3, 0, 7, 4, 0, 0, 10, 4), info);
    EXPECT_EQ(target.GetPixel(0, 1), source.GetPixel(3, 1));
    EXPECT_EQ(target.GetPixel(4, 1), source.GetPixel(7, 1));

    // A row whose texture moves 2000 texels per pixel is not drawn; 1000 is.
    for (const auto& [span, drawn] : {std::pair{2000.0, false}, std::pair{1000.0, true}}) {
        CImageTile8 s8, t8;
        s8.Resize(4000, 2);
        s8.FillRect(0, 0, 4000, 2, 200);
        t8.Resize(4, 2);
        TexMapPolygon(t8, s8, Quad(1, 0, 2, 2, 0, 0, span, 2), info);
        EXPECT_EQ(t8.GetPixel(1, 0) != 0, drawn) << span;
    }
}

TEST(TexMapPolygon, WritersBlendCoverageAndSetBitsOnly)
{
    CTexMapInfo info;
    const CTexMapPolygon q = Quad(0, 0, 2, 1, 0, 0, 2, 1);
    // 32 bits: a transparent sample leaves an opaque pixel; a half-transparent
    // one is blended over it.
    CImageTile32 s32, t32;
    s32.Resize(2, 1);
    s32.SetPixel(0, 0, 0x00FFFFFFu);
    s32.SetPixel(1, 0, 0x80FFFFFFu);
    t32.Resize(2, 1);
    t32.FillRect(0, 0, 2, 1, 0xFF000000u);
    TexMapPolygon(t32, s32, q, info);
    EXPECT_EQ(t32.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(t32.GetPixel(1, 0) >> 24, 0xFFu);
    EXPECT_NEAR(double(t32.GetPixel(1, 0) & 0xFF), 128.0, 1.0);
    // 8 bits: coverage of full ink over the old value, (s 255 + (255 - s) old) / 255.
    CImageTile8 s8, t8;
    s8.Resize(2, 1);
    s8.SetPixel(0, 0, 0);
    s8.SetPixel(1, 0, 128);
    t8.Resize(2, 1);
    t8.FillRect(0, 0, 2, 1, 100);
    TexMapPolygon(t8, s8, q, info);
    EXPECT_EQ(t8.GetPixel(0, 0), 100);
    EXPECT_EQ(t8.GetPixel(1, 0), (128 * 255 + 127 * 100) / 255);
    // 1 bit: a set sample sets, a clear one leaves the bit.
    CImageTile1 s1, t1;
    s1.Resize(2, 1);
    s1.SetPixel(1, 0, 1);
    t1.Resize(2, 1);
    t1.SetPixel(0, 0, 1);
    TexMapPolygon(t1, s1, q, info);
    EXPECT_EQ(t1.GetPixel(0, 0), 1);
    EXPECT_EQ(t1.GetPixel(1, 0), 1);
}

TEST(TexMapPolygon, OneBitFiltersReadTheNearestBitHalfATexelBack)
{
    CImageTile1 source;
    source.Resize(8, 1);
    source.SetPixel(4, 0, 1);
    // Shifted by three quarters: pixel x's centre lies at texel x + 1.25,
    // half a texel back at x + 0.75.
    const CTexMapPolygon q = Quad(0, 0, 8, 1, 0.75, 0, 8.75, 1);
    CImageTile1 nearest, filtered;
    nearest.Resize(8, 1);
    filtered.Resize(8, 1);
    CTexMapInfo info;
    TexMapPolygon(nearest, source, q, info);
    info.sampling = 2;
    TexMapPolygon(filtered, source, q, info);
    EXPECT_EQ(nearest.GetPixel(3, 0), 1);
    EXPECT_EQ(nearest.GetPixel(4, 0), 0);
    EXPECT_EQ(filtered.GetPixel(3, 0), 0);
    EXPECT_EQ(filtered.GetPixel(4, 0), 1);
}

TEST(Samplers, BicubicNeverLeavesTheRangeOfItsTaps)
{
    EXPECT_EQ(CubicInterpolate8(9, 9, 9, 9, 0.3f), 9);
    EXPECT_EQ(CubicInterpolate8(0, 50, 200, 255, 0.0f), 50);
    // A hard step rings with plain cubic convolution; the clamp stops it.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    for (int i = 0; i < 2000; ++i) {
        const uint8_t p[4] = {next(), next(), next(), next()};
        const float t = float(i % 17) / 16.0f;
        const int v = CubicInterpolate8(p[0], p[1], p[2], p[3], t);
        EXPECT_GE(v, std::min(std::min(p[0], p[1]), std::min(p[2], p[3])));
        EXPECT_LE(v, std::max(std::max(p[0], p[1]), std::max(p[2], p[3])));
    }
    // Tiled sampling: at a texel's corner the sample is the texel; between
    // a dark and a light column it stays within them.
    CImageTile8 t8;
    t8.Resize(6, 4);
    t8.FillRect(3, 0, 3, 4, 255);
    uint8_t out = 0;
    t8.GetPixelBicubic(3 << 16, 1 << 16, out, false);
    EXPECT_EQ(out, 255);
    for (int f = 0; f < 256; f += 15) {
        t8.GetPixelBicubic((2 << 16) + (f << 8), 1 << 16, out, false);
        EXPECT_LE(out, 255);
    }
    CImageTile32 t32;
    t32.Resize(6, 4);
    t32.FillRect(0, 0, 6, 4, 0xFF204060u);
    t32.FillRect(3, 0, 3, 4, 0x00000000u);
    uint32_t c = 0;
    for (int f = 0; f < 256; f += 15) {
        t32.GetPixelBicubic((2 << 16) + (f << 8), 1 << 16, c, false);
        // Colour weighted by alpha: transparent texels never darken the colour.
        if (c >> 24) {
            EXPECT_NEAR(double((c >> 16) & 0xFF), 0x20, 1) << f;
            EXPECT_NEAR(double((c >> 8) & 0xFF), 0x40, 1) << f;
            EXPECT_NEAR(double(c & 0xFF), 0x60, 1) << f;
        }
    }
}

TEST(ImageTile, FillRectValueSetsTheClippedRectangleOfBits)
{
    CImageTile1 t;
    t.Resize(300, 200);
    EXPECT_TRUE(t.FillRectValue(250, 150, 100, 100, 1));
    EXPECT_EQ(t.ContentBounds(), NRECT(250, 150, 50, 50));
    EXPECT_TRUE(t.FillRectValue(260, 160, 10, 10, 0));
    EXPECT_EQ(t.GetPixel(265, 165), 0);
    EXPECT_EQ(t.GetPixel(259, 165), 1);
    EXPECT_FALSE(t.FillRectValue(400, 0, 10, 10, 1));
    EXPECT_FALSE(t.FillRectValue(0, 0, 0, 10, 1));
}

TEST(Geometry, IntersectLinesMeetsAxisLinesExactlyAndRefusesEqualSlopes)
{
    struct Case {
        TLinePoints a, b;
        bool found;
        double x, y;
    };
    const Case cases[] = {
        {{3, 0, 3, 10}, {0, 7, 9, 7}, true, 3, 7},     // vertical and horizontal
        {{0, 0, 10, 10}, {0, 10, 10, 0}, true, 5, 5},  // diagonals
        {{3, 0, 3, 10}, {5, 0, 5, 10}, false, 0, 0},   // two vertical
        {{0, 1, 9, 1}, {0, 2, 9, 2}, false, 0, 0},     // two horizontal
        {{0, 0, 2, 1}, {0, 5, 4, 7}, false, 0, 0},     // equal slope
    };
    // A hair from vertical and from horizontal: the point keeps its digits.
    NPOINT hair;
    ASSERT_TRUE(IntersectLines({59.75, 0, std::nextafter(59.75, 100.0), 30},
                               {49.5, 15.5, 70, std::nextafter(15.5, 100.0)}, hair));
    EXPECT_NEAR(hair.x, 59.75, 1e-9);
    EXPECT_NEAR(hair.y, 15.5, 1e-9);
    for (const Case& c : cases) {
        NPOINT p;
        EXPECT_EQ(IntersectLines(c.a, c.b, p), c.found) << c.a.x0;
        if (c.found) {
            EXPECT_DOUBLE_EQ(p.x, c.x);
            EXPECT_DOUBLE_EQ(p.y, c.y);
        }
    }
}

TEST(TransformBlt, IdentityMirrorAndScaleAboutTheCentre)
{
    CImageTile32 source;
    Pattern(source, 10, 6);
    CTexMapInfo info;
    CImageTile32 same, mirrored, doubled;
    for (CImageTile32* t : {&same, &mirrored, &doubled})
        t->Resize(40, 30);
    ASSERT_EQ(TransformBlt(same, 15, 13, 0, 1, 1, false, source, info), 1);
    ASSERT_EQ(TransformBlt(mirrored, 15, 13, 0, 1, 1, true, source, info), 1);
    ASSERT_EQ(TransformBlt(doubled, 15, 13, 0, 2, 2, false, source, info), 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(same.GetPixel(10 + x, 10 + y), source.GetPixel(x, y));
            ASSERT_EQ(mirrored.GetPixel(10 + x, 10 + y), source.GetPixel(9 - x, y));
            ASSERT_EQ(doubled.GetPixel(5 + 2 * x + 1, 7 + 2 * y + 1), source.GetPixel(x, y));
        }
    EXPECT_EQ(same.ContentBounds(), NRECT(10, 10, 10, 6));
    EXPECT_EQ(doubled.ContentBounds(), NRECT(5, 7, 20, 12));
    // A quarter turn puts the source's top row on the right, top to bottom.
    CImageTile32 turned;
    turned.Resize(40, 30);
    TransformBlt(turned, 15, 13, 1.5707963267948966, 1, 1, false, source, info);
    EXPECT_EQ(turned.GetPixel(17, 8), source.GetPixel(0, 0));
    EXPECT_EQ(turned.GetPixel(17, 17), source.GetPixel(9, 0));
    EXPECT_EQ(TransformBlt(turned, 15, 13, 0, std::numeric_limits<double>::infinity(), 1, false, source, info), 0);
}
