// The image operations that rendered text goes through: the 1-bit quarter
// turn, the 1-to-8 mask blit, the disc grow of the outline and the
// alpha-weighted rotated blit.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "image/DrawMode.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/MaskBlt.h"
#include "image/RotatedBlt.h"
#include "image/RoundGrow.h"

namespace reru {
namespace {

TEST(OneBitQuarterTurnTest, PixelsMoveClockwiseAndSizesSwap)
{
    // An L of set bits in a 10 x 3 image, spanning a byte boundary.
    CImage1 img;
    ASSERT_TRUE(img.Resize(10, 3));
    img.Fill(0);
    for (int x = 0; x < 10; ++x)
        img.SetPixel(x, 2, 1);
    img.SetPixel(0, 0, 1);
    img.SetPixel(9, 0, 1);
    img.RotateRight();
    ASSERT_EQ(img.Width(), 3);
    ASSERT_EQ(img.Height(), 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 3; ++x) {
            // new (x, y) = old (y, 2 - x)
            const int ox = y, oy = 2 - x;
            const int expected = (oy == 2) || (oy == 0 && (ox == 0 || ox == 9)) ? 1 : 0;
            EXPECT_EQ(img.GetPixel(x, y), expected) << x << "," << y;
        }
}

TEST(OneBitQuarterTurnTest, FourTurnsGiveTheImageBack)
{
    std::mt19937 rng(7);
    CImage1 img, ref;
    ASSERT_TRUE(img.Resize(13, 29));
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 13; ++x)
            img.SetPixel(x, y, uint8_t(rng() & 1));
    ASSERT_TRUE(ref.Copy(img));
    for (int i = 0; i < 4; ++i)
        img.RotateRight();
    ASSERT_EQ(img.Width(), 13);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(img.GetPixel(x, y), ref.GetPixel(x, y));
}

TEST(MaskBlt1To8Test, SetBitsBecome255AndClearBitsZeroWithinBothImages)
{
    CImage1 bits;
    ASSERT_TRUE(bits.Resize(11, 2));
    bits.Fill(0);
    bits.SetPixel(0, 0, 1);
    bits.SetPixel(8, 0, 1);
    bits.SetPixel(10, 1, 1);
    CImage8 dst(12, 3);
    dst.Fill(77);
    EXPECT_TRUE(BltMask1To8(TDrawMode8(), dst, bits));
    EXPECT_EQ(dst.GetPixel(0, 0), 255);
    EXPECT_EQ(dst.GetPixel(1, 0), 0);
    EXPECT_EQ(dst.GetPixel(8, 0), 255);
    EXPECT_EQ(dst.GetPixel(10, 1), 255);
    EXPECT_EQ(dst.GetPixel(9, 1), 0);
    // Outside the source the destination keeps its pixels.
    EXPECT_EQ(dst.GetPixel(11, 0), 77);
    EXPECT_EQ(dst.GetPixel(0, 2), 77);

    // A smaller destination takes only what fits.
    CImage8 small(3, 1);
    small.Fill(9);
    EXPECT_TRUE(BltMask1To8(TDrawMode8(), small, bits));
    EXPECT_EQ(small.GetPixel(0, 0), 255);
    EXPECT_EQ(small.GetPixel(2, 0), 0);
}

// The largest value within the disc, computed the slow way.
uint8_t DiscMax(const CImage8& img, int cx, int cy, int r)
{
    uint8_t best = 0;
    for (int dy = -r; dy <= r; ++dy) {
        const int c = int(std::sqrt(double(r * r - dy * dy)));
        for (int dx = -c; dx <= c; ++dx)
            best = std::max(best, img.GetPixel(cx + dx, cy + dy));
    }
    return best;
}

TEST(RoundGrowTest, SinglePixelsGrowIntoDiscsOfTheirValue)
{
    // Radius 1 gives the plus shape: disc rows of half widths 0, 1, 0.
    CImage8 img(5, 5);
    img.Fill(0);
    img.SetPixel(2, 2, 255);
    ASSERT_TRUE(ExtendImageRound8(img, 1));
    const char* plus[5] = {"00000", "00100", "01110", "00100", "00000"};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(img.GetPixel(x, y), plus[y][x] == '1' ? 255 : 0) << x << "," << y;

    // Radius 3: half widths 3, 2, 2, 0 (sqrt 9, 8, 5, 0); the value is kept, not raised.
    CImage8 big(9, 9);
    big.Fill(0);
    big.SetPixel(4, 4, 100);
    ASSERT_TRUE(ExtendImageRound8(big, 3));
    const int halfWidth[4] = {3, 2, 2, 0};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const int dy = std::abs(y - 4);
            const bool inside = dy <= 3 && std::abs(x - 4) <= halfWidth[dy];
            EXPECT_EQ(big.GetPixel(x, y), inside ? 100 : 0) << x << "," << y;
        }
}

TEST(RoundGrowTest, MatchesTheDiscMaximumEverywhere)
{
    struct Case {
        int w, h, r;
        int density; // percent of non-zero pixels
    };
    const Case cases[] = {
        {17, 11, 2, 10}, {23, 19, 4, 3}, {12, 30, 7, 20}, {40, 9, 5, 50}, {8, 8, 20, 5}, {31, 1, 3, 30},
    };
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        CImage8 img(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                img.SetPixel(x, y, int(rng() % 100) < c.density ? uint8_t(1 + rng() % 255) : 0);
        CImage8 ref;
        ASSERT_TRUE(ref.Copy(img));
        ASSERT_TRUE(ExtendImageRound8(img, c.r));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(img.GetPixel(x, y), DiscMax(ref, x, y, c.r))
                    << c.w << "x" << c.h << " r " << c.r << " at " << x << "," << y;
    }
}

TEST(RoundGrowTest, NothingToGrowOrNoRadiusLeavesTheImage)
{
    CImage8 empty(6, 4);
    empty.Fill(0);
    EXPECT_TRUE(ExtendImageRound8(empty, 3));
    EXPECT_TRUE(empty.IsAll(0));

    CImage8 img(4, 4);
    img.Fill(0);
    img.SetPixel(1, 1, 200);
    for (int r : {0, -5}) {
        EXPECT_TRUE(ExtendImageRound8(img, r));
        EXPECT_EQ(img.GetPixel(1, 1), 200);
        EXPECT_EQ(img.GetPixel(2, 1), 0);
    }
}

CImage32 Bordered()
{
    // An opaque red 4 x 4 square in the middle of a transparent 8 x 8 image.
    CImage32 img(8, 8);
    img.Fill(0);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            img.SetPixel(x, y, 0xFFFF0000u);
    return img;
}

TEST(BltRotateTest, NearestSamplingCopiesAndTurns)
{
    CImage32 src(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            src.SetPixel(x, y, 0xFF000000u | uint32_t(y * 16 + x));
    CImage32 same(6, 4);
    same.Fill(0);
    same.BltRotate(src, 0.0, 1.0, false, nullptr, 3, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(same.GetPixel(x, y), src.GetPixel(x, y)) << x << "," << y;

    // A quarter turn: destination (x, y) reads (3 + 0.5 + (y - 3), 2 + 0.5 - (x - 2)), the
    // vector from the destination's centre turned by the angle; column 0 reads row 4,
    // past the source, and stays as it was.
    CImage32 turned(4, 6);
    turned.Fill(0x99u);
    turned.BltRotate(src, -1.5707963267948966, 1.0, false, nullptr, 3, 2);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(turned.GetPixel(x, y), x == 0 ? 0x99u : src.GetPixel(y, 4 - x)) << x << "," << y;

    // Scale 2 doubles each source pixel; a mirroring factor flips the rows.
    CImage32 twice(6, 4);
    twice.BltRotate(src, 0.0, 2.0, false, nullptr, 3, 2);
    // (x - 3) / 2 + 3.5: columns 0, 1, 2 read 2, 2, 3; row 0 reads (0 - 2) / 2 + 2.5 = row 1.
    EXPECT_EQ(twice.GetPixel(0, 0), src.GetPixel(2, 1));
    EXPECT_EQ(twice.GetPixel(1, 0), src.GetPixel(2, 1));
    EXPECT_EQ(twice.GetPixel(2, 0), src.GetPixel(3, 1));
    const double mirror[2] = {-1.0, 1.0};
    CImage32 flipped(6, 4);
    flipped.Fill(0);
    flipped.BltRotate(src, 0.0, 1.0, false, mirror, 3, 2);
    EXPECT_EQ(flipped.GetPixel(1, 1), src.GetPixel(5, 1));
    EXPECT_EQ(flipped.GetPixel(5, 3), src.GetPixel(1, 3));
    EXPECT_EQ(flipped.GetPixel(0, 2), 0u) << "its source column 6 lies outside";
}

TEST(BltRotateTest, BilinearWeighsColourByAlphaUnlikeTheFormatBlindBlit)
{
    const CImage32 src = Bordered();
    CImage32 weighted(8, 8), blind(8, 8);
    weighted.Fill(0);
    blind.Fill(0);
    weighted.BltRotate(src, 0.3, 1.0, true, nullptr, 4, 4);
    BltRot32Whole(blind, src, 0.3, 1.0, true, nullptr, 4, 4);
    int edgePixels = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t p = weighted.GetPixel(x, y);
            const uint32_t alpha = p >> 24;
            if (alpha == 0)
                continue;
            // Transparent neighbours add no black: every visible pixel stays pure red.
            EXPECT_EQ(p & 0xFFFFFFu, 0xFF0000u) << x << "," << y;
            if (alpha < 255)
                ++edgePixels;
        }
    EXPECT_GT(edgePixels, 0) << "the edge is soft";
    bool blindDarkened = false;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t p = blind.GetPixel(x, y);
            if ((p >> 24) != 0 && ((p >> 16) & 255) < 255)
                blindDarkened = true;
        }
    EXPECT_TRUE(blindDarkened) << "the other blit mixes transparent black into the edge";
}

TEST(BltRotateTest, RectangleClipsAndOutsideStaysAsItWas)
{
    const CImage32 src = Bordered();
    CImage32 dst(8, 8);
    dst.Fill(0x11223344u);
    dst.BltRotate(src, 0.0, 1.0, false, nullptr, NRECT(2, 2, 100, 1), 4, 4);
    EXPECT_EQ(dst.GetPixel(1, 2), 0x11223344u) << "left of the rectangle";
    EXPECT_EQ(dst.GetPixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(dst.GetPixel(7, 2), 0u) << "transparent source pixels are copied";
    EXPECT_EQ(dst.GetPixel(2, 3), 0x11223344u) << "below the rectangle";

    // Sources far off: nothing is written.
    CImage32 off(4, 4);
    off.Fill(0x55555555u);
    off.BltRotate(src, 0.0, 1.0, false, nullptr, 400, 400);
    off.BltRotate(src, 0.0, 1.0, true, nullptr, 400, 400);
    EXPECT_TRUE(off.IsAll(0x55555555u));

    // Scale 0 and angles or scales that are not numbers draw nothing.
    for (const double angle : {0.0, std::nan(""), double(INFINITY)}) {
        for (const double scale : {0.0, std::nan("")}) {
            off.BltRotate(src, angle, scale, true, nullptr, 4, 4);
            EXPECT_TRUE(off.IsAll(0x55555555u));
        }
    }
    off.BltRotate(src, INFINITY, 1.0, false, nullptr, 4, 4);
    EXPECT_TRUE(off.IsAll(0x55555555u));
}

} // namespace
} // namespace reru
