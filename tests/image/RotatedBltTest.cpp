/*
 * Checks the rotating, scaling blits against source positions worked out by simple integer
 * formulas, by RotatedSourcePosition or by a second blit. Several tests paint a source whose
 * colours spell out their own coordinates, so one wrong pixel tells which source pixel was read
 * instead. Destinations are mostly filled with a marker colour first, which makes pixels the blit
 * must not touch visible. The threaded blits are held to the serial result and the blending walk
 * to the copying one. Tests that turn the shared multi-threading switch on read its old value
 * first and write it back afterwards.
 */
#include "image/RotatedBlt.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "foundation/MultiThread.h"
#include "image/Clipping.h"

namespace reru {
namespace {

// The row goes into bits 8 to 15 and the column into bits 0 to 7, so pixel (5, 3) is 0xFF000305.
// Colours stay unique up to 256 x 256; a wider image would carry columns into the row bits.
CImage32 Numbered(int w, int h)
{
    CImage32 img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, 0xFF000000u | uint32_t(y << 8 | x));
    return img;
}

// The position RotatedSourcePosition names for a destination pixel lies in the source pixel that
// a nearest-sampled blit writes there, for partial rectangles as for the whole, at any turn, scale
// and mirror; outside the source the blit leaves the pixel as it was.
TEST(RotatedBltTest, TheSourcePositionOfADestinationPixelIsTheOneTheBlitSamples)
{
    const CImage32 src = Numbered(64, 48);
    const double quarter = 1.5707963267948966;
    const struct {
        double angle, scale;
        bool mirrored;
        int x, y, w, h;
    } cases[] = {
        {0, 1, false, 0, 0, 80, 60},          {0, 0.665, false, 0, 0, 80, 60},
        {0.5235987755982988, 1, true, 0, 0, 80, 60}, {quarter, 0.8, false, 5, 7, 50, 40},
        {2.5, 1.37, true, 13, 3, 61, 55},     {3 * quarter, 0.5, true, 0, 0, 80, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        CImage32 dst(80, 60);
        // The marker has alpha 0x12 while the source pixels have 0xFF, so a kept pixel cannot pass
        // for a copied one.
        dst.Fill(0x12345678u);
        const double factors[2] = {c.mirrored ? -1.0 : 1.0, 1.0};
        BltRot32(dst, src, c.angle, c.scale, false, factors, c.x, c.y, c.w, c.h, 30, 25);
        int inside = 0;
        for (int y = c.y; y < c.y + c.h; ++y) {
            for (int x = c.x; x < c.x + c.w; ++x) {
                int32_t u = 0, v = 0;
                // The rectangle is not passed here, only the full 80 x 60 size: a partial blit
                // must sample as the whole one would.
                ASSERT_TRUE(RotatedSourcePosition(80, 60, c.angle, c.scale, factors, 30, 25, x, y, u, v));
                // Positions are 16.16 fixed point. The shift rounds down, so a position just left
                // of column 0 gives -1 and counts as outside; a division by 65536 would give 0 and
                // wrongly accept it.
                const int sx = u >> 16, sy = v >> 16;
                const bool in = sx >= 0 && sx < 64 && sy >= 0 && sy < 48;
                inside += in;
                ASSERT_EQ(dst.GetPixel(x, y), in ? src.GetPixel(sx, sy) : 0x12345678u) << x << ", " << y;
            }
        }
        // Without this a case whose rectangle missed the source would pass by comparing nothing
        // but markers.
        EXPECT_GT(inside, 500);
    }
    int32_t u = 0, v = 0;
    EXPECT_FALSE(RotatedSourcePosition(80, 60, 0, 0, nullptr, 30, 25, 0, 0, u, v));
}

TEST(RotatedBltTest, NormalizeClipRect)
{
    struct Case {
        int x, y, w, h;
        bool ok;
        int rx, ry, rw, rh;
    };
    // A negative extent runs back from its start: x 10 with width -5 becomes 5 with width 5. Then
    // the canvas cuts: y 2 with height -4 spans -2 to 2 and keeps 0 to 2. The last case lies
    // beyond the 100 wide canvas, so the call returns false with the rectangle turned the right
    // way round but not cut.
    const Case cases[] = {
        {10, 10, -5, 20, true, 5, 10, 5, 20}, {-3, 2, 10, -4, true, 0, 0, 7, 2},
        {90, 0, 20, 5, true, 90, 0, 10, 5},   {120, 0, -10, 5, false, 110, 0, 10, 5},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(NormalizeClipRect(100, 50, x, y, w, h), c.ok);
        EXPECT_EQ(x, c.rx);
        EXPECT_EQ(y, c.ry);
        EXPECT_EQ(w, c.rw);
        EXPECT_EQ(h, c.rh);
    }
}

TEST(RotatedBltTest, IdentityAndMagnificationUnderNearestSampling)
{
    // An odd size has no whole middle, and 7 / 2 gives 3 for both the destination centre and the
    // source point, so the identity must hold there too.
    for (int size : {8, 7}) {
        const CImage32 src = Numbered(size, size);
        CImage32 dst(size, size);
        dst.Fill(0);
        BltRot32Whole(dst, src, 0.0, 1.0, false, nullptr, size / 2, size / 2);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(dst.GetPixel(x, y), src.GetPixel(x, y)) << size << ": " << x << "," << y;
    }
    const CImage32 src = Numbered(8, 8);
    CImage32 dst(8, 8);
    // Column x shows source column 2 + x / 2: the point 4 sits at the centre, and four destination
    // columns to its left reach back only two in the source.
    BltRot32Whole(dst, src, 0.0, 2.0, false, nullptr, 4, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(dst.GetPixel(x, y), src.GetPixel(2 + x / 2, 2 + y / 2)) << x << "," << y;

    // A quarter turn: a step right in the destination is a step down in the
    // source, a step down one to the left.
    CImage32 turned(8, 8);
    // The result is 7 - y, not 8 - y, because pixel centres turn about (4, 4): row 0 has its
    // centre at 0.5, which lands at 7.5 and so in column 7.
    BltRot32Whole(turned, src, 1.5707963267948966, 1.0, false, nullptr, 4, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(turned.GetPixel(x, y), src.GetPixel(7 - y, x)) << x << "," << y;

    // Scale 0 does nothing.
    CImage32 untouched(8, 8);
    untouched.Fill(0x12345678);
    // Bilinear is on because it would otherwise write transparent black outside the source; the
    // marker proves that nothing was written.
    BltRot32Whole(untouched, src, 0.3, 0.0, true, nullptr, 4, 4);
    EXPECT_EQ(untouched.GetPixel(3, 3), 0x12345678u);
}

// Without a turn at the unit scale destination pixel (x, y) shows source
// pixel (x + cx - W / 2, y + cy - H / 2) (whole halves), serial or threaded:
// source points on every side of the centre, rectangles cut by the
// destination, odd and even sizes; pixels beyond the source are kept.
TEST(RotatedBltTest, UnitScaleWithoutATurnShowsTheSourceShiftedByWholePixels)
{
    const CImage32 src = Numbered(23, 17);
    struct Case {
        int w, h, cx, cy;
        int x, y, rw, rh;
    };
    // The shift is cx - w / 2, so 11 in a width of 21 moves by one column. Centre (-12, 30) puts
    // the whole source out of view, and 60000 is too large for a signed 16.16 value. The rectangle
    // from 40 with width -30 spans 10 to 40 and is cut at 31.
    const Case cases[] = {
        {20, 14, 10, 7, 0, 0, 20, 14},   {21, 15, 11, 8, 0, 0, 21, 15},  {20, 14, 3, 2, 0, 0, 20, 14},
        {21, 15, 25, 19, 0, 0, 21, 15},  {20, 14, -12, 30, 0, 0, 20, 14}, {31, 9, 11, 8, 5, 2, 17, 30},
        {31, 9, 11, 8, 40, 3, -30, -2},  {1, 1, 22, 16, 0, 0, 1, 1},     {20, 14, 60000, 7, 0, 0, 20, 14},
    };
    constexpr uint32_t kKept = 0x11223344u;
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        int rx = c.x, ry = c.y, rw = c.rw, rh = c.rh;
        // The expectation uses the normalized rectangle while the blits get the raw one, so they
        // have to do the same normalizing themselves.
        NormalizeClipRect(c.w, c.h, rx, ry, rw, rh);
        for (bool threaded : {false, true}) {
            const bool wasOn = IsMultiThread();
            SetMultiThread(threaded);
            CImage32 dst(c.w, c.h);
            dst.Fill(kKept);
            if (threaded)
                BltRot32Threaded(dst, src, 0.0, 1.0, false, nullptr, c.x, c.y, c.rw, c.rh, c.cx, c.cy);
            else
                BltRot32(dst, src, 0.0, 1.0, false, nullptr, c.x, c.y, c.rw, c.rh, c.cx, c.cy);
            // Restored before the comparisons, since a failing ASSERT_EQ leaves the test at once
            // and would skip a later restore.
            SetMultiThread(wasOn);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    const int sx = x + c.cx - c.w / 2, sy = y + c.cy - c.h / 2;
                    const bool inRect = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
                    const bool inSource = sx >= 0 && sx < 23 && sy >= 0 && sy < 17;
                    ASSERT_EQ(dst.GetPixel(x, y), inRect && inSource ? src.GetPixel(sx, sy) : kKept)
                        << n << (threaded ? " threaded" : " serial") << " at " << x << "," << y;
                }
        }
    }
}

TEST(RotatedBltTest, OutsideTheSourceAndAtItsLastColumn)
{
    const CImage32 src = Numbered(4, 4);
    CImage32 dst(4, 4);
    dst.Fill(0x11111111);
    BltRot32Whole(dst, src, 0.0, 1.0, false, nullptr, 4, 2);
    // Shifted by two columns: nearest leaves what lies past the source.
    EXPECT_EQ(dst.GetPixel(1, 0), src.GetPixel(3, 0));
    EXPECT_EQ(dst.GetPixel(2, 0), 0x11111111u);

    dst.Fill(0x11111111);
    BltRot32Whole(dst, src, 0.0, 1.0, true, nullptr, 2, 2);
    // Bilinear writes transparent black where its 2 x 2 block would leave the
    // source, the last column and row included.
    EXPECT_EQ(dst.GetPixel(3, 0), 0u);
    EXPECT_EQ(dst.GetPixel(0, 3), 0u);
    // At an exact pixel the rounding term adds up to two levels.
    const uint32_t p = src.GetPixel(2, 1);
    // Each colour channel v becomes (255 * v + 510) / 256 rounded down: 0 gives 1, 1 gives 2 and 2
    // gives 3, which turns 0xFF000102 into 0xFF010203.
    uint32_t expect = 0xFF000000u;
    for (int c = 0; c < 24; c += 8)
        expect |= ((255 * ((p >> c) & 255) + 510) / 256) << c;
    EXPECT_EQ(expect, 0xFF010203u);
    EXPECT_EQ(dst.GetPixel(2, 1), expect);
}

TEST(RotatedBltTest, BilinearKeepsAlphaOnlyWhereTheNeighboursAgree)
{
    CImage32 src(8, 8);
    src.Fill(0x80203040);
    // One blue level is enough to make the four neighbours differ. Pixel (2, 2) samples far from
    // here and keeps alpha 0x80, while the block of (5, 5) includes this pixel and comes out
    // opaque.
    src.SetPixel(6, 6, 0x80203041);
    CImage32 dst(8, 8);
    BltRot32Whole(dst, src, 0.25, 1.0, true, nullptr, 4, 4);
    EXPECT_EQ(dst.GetPixel(2, 2), 0x80203040u);
    CImage32 edge(8, 8);
    BltRot32Whole(edge, src, 0.0, 1.0, true, nullptr, 4, 4);
    EXPECT_EQ(edge.GetPixel(5, 5) >> 24, 255u);
}

TEST(RotatedBltTest, FactorPairMirrorsHorizontally)
{
    const CImage32 src = Numbered(8, 6);
    const double mirror[2] = {-1.0, 1.0};
    const double same[2] = {1.0, 1.0};
    CImage32 a(8, 6), b(8, 6), c(8, 6);
    BltRot32Whole(a, src, 0.0, 1.0, false, mirror, 4, 3);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(a.GetPixel(x, y), src.GetPixel(7 - x, y)) << x << "," << y;
    // Factors of 1 must match a null pointer exactly, tested with a turn, a scale and bilinear
    // weights, where a small difference in the steps would show.
    BltRot32Whole(b, src, 0.7, 1.3, true, same, 4, 3);
    BltRot32Whole(c, src, 0.7, 1.3, true, nullptr, 4, 3);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(b.GetPixel(x, y), c.GetPixel(x, y));
}

TEST(RotatedBltTest, TheBlendingWalkSamplesWhereTheBlitDoesAndBlendsOnlyNonZeroSamples)
{
    // Opaque, transparent (0), half-transparent red and transparent-but-coloured samples.
    CImage32 src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.SetPixel(x, y, 0xFF000000u | uint32_t(y << 8 | x));
    src.SetPixel(1, 1, 0);
    src.SetPixel(2, 1, 0x80FF0000u);
    src.SetPixel(3, 1, 0x00FF00FFu);
    for (double angle : {0.0, 0.7, -2.1}) {
        for (bool bilinear : {false, true}) {
            CImage32 copied(9, 9), blended(9, 9);
            copied.Fill(0xFF204060u);
            blended.Fill(0xFF204060u);
            BltRot32(copied, src, angle, 1.5, bilinear, nullptr, 0, 0, 9, 9, 2, 2);
            BlendRot32(blended, src, angle, 1.5, bilinear, nullptr, 0, 0, 9, 9, 2, 2);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) {
                    const uint32_t c = copied.GetPixel(x, y);
                    const uint32_t b = blended.GetPixel(x, y);
                    // An opaque sample replaces the background, and a sample with zero alpha
                    // leaves it, even the coloured 0x00FF00FF. Pixels that the nearest copy left
                    // alone still hold the opaque background and so fall under the first branch.
                    // Other half-transparent samples are not compared here.
                    if (c >> 24 == 0xFF) {
                        ASSERT_EQ(b, c) << angle << " " << x << "," << y;
                    } else if (c == 0 || c == 0x00FF00FFu) {
                        ASSERT_EQ(b, 0xFF204060u) << angle << " " << x << "," << y;
                    }
                }
        }
    }
    // The half-transparent red lands half over the background.
    CImage32 dst(4, 4);
    dst.Fill(0xFF0000FFu);
    BlendRot32(dst, src, 0.0, 1.0, false, nullptr, 0, 0, 4, 4, 2, 2);
    // Alpha 0x80 leaves red and blue near 128 each; the bound 0x70 allows for rounding.
    const uint32_t half = dst.GetPixel(2, 1);
    EXPECT_GT((half >> 16) & 0xFF, 0x70u);
    EXPECT_GT(half & 0xFF, 0x70u);
    EXPECT_EQ(half >> 24, 0xFFu);
    EXPECT_EQ(dst.GetPixel(1, 1), 0xFF0000FFu);
}

TEST(RotatedBltTest, TheBlendingWalkReportsEachRow)
{
    // Static because a lambda without captures cannot use a local automatic variable. The list
    // outlives the test, hence the clear before use.
    static std::vector<int> rows;
    rows.clear();
    CImage32 src(4, 4), dst(6, 5);
    src.Fill(0xFFFFFFFFu);
    BlendRot32(dst, src, 0.2, 1.0, true, nullptr, 0, 0, 6, 5, 2, 2, [](TProgressInfo info) {
        EXPECT_EQ(info.total, 5);
        rows.push_back(info.current);
        return true;
    });
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(RotatedBltTest, ThreadedBandsGiveTheSerialPixels)
{
    const bool wasOn = IsMultiThread();
    SetMultiThread(true);
    // The fixed seed repeats the same pixels on each run, and the random alpha byte lets the
    // comparison cover alpha as well.
    std::mt19937 rng(9);
    CImage32 src(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            src.SetPixel(x, y, rng());
    struct Case {
        double angle, scale;
        bool bilinear;
        int x, y, w, h;
    };
    const double mirror[2] = {-1.0, 1.0};
    // Includes negative extents, a rectangle overhanging the destination on all four sides and one
    // that is a single row high.
    const Case cases[] = {
        {0.3, 1.7, true, 0, 0, 257, 181},  {-2.1, 0.45, false, 10, 5, 200, 150},
        {1.0, 3.0, true, 250, 170, -230, -160}, {0.0, 1.0, false, -20, -30, 400, 400},
        {5.5, 0.9, true, 3, 3, 7, 1},
    };
    for (const Case& c : cases) {
        // The cast gives both list elements the type const double*; a bare nullptr has its own
        // type and the list would not compile.
        for (const double* f : {static_cast<const double*>(nullptr), mirror}) {
            CImage32 serial(257, 181), threaded(257, 181);
            // Equal fills make untouched pixels comparable too, so a band that writes outside the
            // rectangle is caught.
            serial.Fill(0x01020304);
            threaded.Fill(0x01020304);
            BltRot32(serial, src, c.angle, c.scale, c.bilinear, f, c.x, c.y, c.w, c.h, 150, 100);
            BltRot32Threaded(threaded, src, c.angle, c.scale, c.bilinear, f, c.x, c.y, c.w, c.h, 150, 100);
            for (int y = 0; y < 181; ++y)
                for (int x = 0; x < 257; ++x)
                    ASSERT_EQ(threaded.GetPixel(x, y), serial.GetPixel(x, y))
                        << c.angle << " at " << x << "," << y;
        }
    }
    CImage32 a(64, 64), b(64, 64);
    BltRot32Whole(a, src, 0.4, 0.5, true, nullptr, 30, 40);
    BltRot32ThreadedWhole(b, src, 0.4, 0.5, true, nullptr, 30, 40);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y));
    SetMultiThread(wasOn);
}

} // namespace
} // namespace reru
