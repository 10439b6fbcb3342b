/*
 * Runs the two mappers, TexMapWin32 and TexMap2Win32, on small textures and reads the drawn pixels
 * back. Where both must agree, a test loops over pointers to the two functions; where they differ,
 * in the pixels covered at fractional ends, it calls them side by side. Images are cleared to 0
 * before drawing, so a nonzero pixel marks one that was drawn. The remaining tests cover steep
 * texture rows, filtering at the texture's border and wrapping.
 */
#include "image/TexMapWin32.h"

#include <gtest/gtest.h>

#include "image/ImageViewWin32.h"

namespace reru {
namespace {

// Texel (x, y) holds a colour naming its position.
CImage32 NumberedTexture(int w, int h)
{
    // Green holds x and blue holds y under full alpha, so texel (3, 4) is 0xFF000304. Even texel
    // (0, 0) is nonzero, which lets CountNonZero tell drawn pixels from cleared ones.
    CImage32 tex(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex.SetPixel(x, y, 0xFF000000u | uint32_t(x << 8) | uint32_t(y));
    return tex;
}

// The corners go round the rectangle in order; adding them crosswise would make the outline cross
// itself.
CTexMapPolygon Quad(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1)
{
    CTexMapPolygon p;
    p.Add(x0, y0, u0, v0);
    p.Add(x1, y0, u1, v0);
    p.Add(x1, y1, u1, v1);
    p.Add(x0, y1, u0, v1);
    return p;
}

int CountNonZero(const CImage32& img)
{
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            n += img.GetPixel(x, y) != 0;
    return n;
}

TEST(TexMapWin32, NeedsThreeVerticesAndDrawsTrianglesAndQuads)
{
    const CImage32 tex = NumberedTexture(8, 8);
    CImageViewWin32 view(16, 16);
    view.Fill(0);
    CTexMapPolygon two;
    two.Add(0, 0, 0, 0);
    two.Add(10, 10, 8, 8);
    CTexMapInfo info;
    for (auto* map : {&TexMapWin32, &TexMap2Win32}) {
        EXPECT_FALSE(map(view, tex, two, info));
        EXPECT_EQ(CountNonZero(view), 0);
        CTexMapPolygon tri;
        tri.Add(1, 1, 0, 0);
        tri.Add(12, 1, 8, 0);
        tri.Add(1, 12, 0, 8);
        EXPECT_TRUE(map(view, tex, tri, info));
        const int triangle = CountNonZero(view);
        // The legs are 11 pixels long, an area of about 60, so 40 leaves room for differing edge
        // rules. The quad is drawn over the triangle without clearing and spans about 121 pixels,
        // so the count must grow.
        EXPECT_GT(triangle, 40);
        EXPECT_TRUE(map(view, tex, Quad(1, 1, 12, 12, 0, 0, 8, 8), info));
        EXPECT_GT(CountNonZero(view), triangle);
        // The next mapper starts by expecting an empty view.
        view.Fill(0);
    }
}

TEST(TexMapWin32, NearestIdentityCopiesAndClipsWithTheTextureContinuing)
{
    const CImage32 tex = NumberedTexture(8, 8);
    for (auto* map : {&TexMapWin32, &TexMap2Win32}) {
        CImageViewWin32 view(8, 8);
        view.Fill(0);
        CTexMapInfo info;
        ASSERT_TRUE(map(view, tex, Quad(0, 0, 8, 8, 0, 0, 8, 8), info));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(view.GetPixel(x, y), tex.GetPixel(x, y)) << x << "," << y;

        // Three columns left of the image: column 0 shows texel column 3.
        view.Fill(0);
        ASSERT_TRUE(map(view, tex, Quad(-3, 0, 5, 8, 0, 0, 8, 8), info));
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(view.GetPixel(x, 4), tex.GetPixel(x + 3, 4)) << x;
        // The quad ends at x = 5, so column 5 keeps its cleared value.
        EXPECT_EQ(view.GetPixel(5, 4), 0u);
    }
}

TEST(TexMapWin32, CoverageRulesDifferAtFractionalEnds)
{
    CImage32 tex(1, 1);
    tex.Fill(0xFFFFFFFF);
    // Spans from 0.6 to 3.4: the first mapper covers pixels 0 to 2, the
    // second only the pixels whose centres lie inside (1 and 2).
    CImage32 a(6, 3), b(6, 3);
    a.Fill(0);
    b.Fill(0);
    CTexMapInfo info;
    // u and v stay between 0.5 and 0.9, inside the single white texel, so any difference between
    // the images comes from coverage alone. The centres 1.5 and 2.5 lie within 0.6 to 3.4, while
    // 0.5 and 3.5 do not.
    const CTexMapPolygon q = Quad(0.6, 0, 3.4, 3, 0.5, 0.5, 0.9, 0.9);
    TexMapWin32(a, tex, q, info);
    TexMap2Win32(b, tex, q, info);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(a.GetPixel(x, 1) != 0, x <= 2) << x;
        EXPECT_EQ(b.GetPixel(x, 1) != 0, x == 1 || x == 2) << x;
    }
}

TEST(TexMapWin32, SteepTextureRowsAreSkipped)
{
    const CImage32 tex = NumberedTexture(8, 8);
    CImage32 view(8, 8);
    view.Fill(0);
    CTexMapInfo info;
    // 8000 texels across 4 pixels.
    EXPECT_TRUE(TexMapWin32(view, tex, Quad(0, 0, 4, 4, 0, 0, 8000, 1), info));
    EXPECT_EQ(CountNonZero(view), 0);
}

TEST(TexMapWin32, BilinearMagnificationBlendsTowardTransparentBeyondTheTexture)
{
    CImage32 tex(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tex.SetPixel(x, y, 0xFF000000u | uint32_t(x * 30));
    CImage32 view(64, 64);
    view.Fill(0);
    CTexMapInfo info;
    info.sampling = 1;
    ASSERT_TRUE(TexMapWin32(view, tex, Quad(0, 0, 64, 64, 0, 0, 8, 8), info));
    // A texel spans 8 pixels, so pixel 0 has its centre at u = 0.0625, left of the first texel's
    // centre at 0.5, and mixes in the transparency outside.
    EXPECT_LT(view.GetPixel(0, 32) >> 24, 255u);
    EXPECT_EQ(view.GetPixel(32, 32) >> 24, 255u);
    // Smooth: neighbouring pixels inside step by less than a texel step.
    for (int x = 8; x < 56; ++x) {
        // Blue rises by 30 per texel, about 3.75 per pixel. The loop stays clear of the border,
        // where the fade would disturb the steps.
        const int d = int(view.GetPixel(x + 1, 32) & 0xFF) - int(view.GetPixel(x, 32) & 0xFF);
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 30);
    }
    info.sampling = 2;
    view.Fill(0);
    ASSERT_TRUE(TexMapWin32(view, tex, Quad(0, 0, 64, 64, 0, 0, 8, 8), info));
    EXPECT_EQ(view.GetPixel(32, 32) >> 24, 255u);
}

TEST(TexMap2Win32, WrapRepeatsNearestAndBilinearButNotBicubic)
{
    const CImage32 tex = NumberedTexture(3, 3);
    CTexMapInfo info;
    info.wrap = 1;
    CImage32 view(12, 12);

    view.Fill(0);
    // The texture coordinates run to 12 over a texture of 3, so the pattern repeats four times
    // each way at one texel per pixel.
    ASSERT_TRUE(TexMap2Win32(view, tex, Quad(0, 0, 12, 12, 0, 0, 12, 12), info));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(view.GetPixel(x, y), tex.GetPixel(x % 3, y % 3)) << x << "," << y;

    info.sampling = 1;
    view.Fill(0);
    ASSERT_TRUE(TexMap2Win32(view, tex, Quad(0, 0, 12, 12, 0, 0, 12, 12), info));
    // Comparing pixels one period apart includes those at the seams, where the filter must mix the
    // last column with the first.
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(view.GetPixel(x, 5), view.GetPixel(x + 3, 5)) << x;
    EXPECT_EQ(view.GetPixel(11, 11) >> 24, 255u);

    info.sampling = 2;
    view.Fill(0);
    ASSERT_TRUE(TexMap2Win32(view, tex, Quad(0, 0, 12, 12, 0, 0, 12, 12), info));
    EXPECT_EQ(view.GetPixel(1, 1) >> 24, 255u);
    // Pixel (8, 8) lies past the 3 by 3 texture, and with bicubic sampling it stays empty although
    // wrap is still set.
    EXPECT_EQ(view.GetPixel(8, 8), 0u);
}

} // namespace
} // namespace reru
