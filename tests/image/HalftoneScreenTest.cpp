/*
 * Checks the screens that decide, for a pixel position and a density from 0 to 255, whether ink is
 * put down. CHalftoneData::Build turns a kind, a ruling and a resolution into one cell image per
 * level, and IsDot picks from those images by cell and density. CDither chooses between such a
 * halftone, small repeating matrices and a plain threshold, and the noise screen is a seeded table
 * of bytes that wraps in both directions. The tests look at the cell images directly as well as at
 * the decisions made from them, so a failure can be placed in one or the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image/Dither.h"
#include "image/HalftoneData.h"
#include "image/NoiseScreen.h"
#include "image/Random.h"

using namespace reru;

namespace {

// Pixels of a bilevel image read as 0 or 1, so their sum is the number of inked ones.
int Inked(const CImage1& s)
{
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            n += s.GetPixel(x, y);
    return n;
}

// Returns the squared distance from the pixel's middle to the cell's middle, which orders pixels
// just as the distance itself would. In a 7 pixel cell, (3, 3) gives 0 and the corner (0, 0) gives
// 9 + 9 = 18.
double CentreDistance(int x, int y, int c)
{
    const double dx = x + 0.5 - c / 2.0, dy = y + 0.5 - c / 2.0;
    return dx * dx + dy * dy;
}

} // namespace

TEST(HalftoneData, DotScreenAtDefaultsHasSevenPixelCellsGrowingFromTheCentre)
{
    CHalftoneData h;
    // The ruling gives 600 / 60 = 10 pixels, and a dot cell's edge is that divided by the square
    // root of 2, 7.07, cut to 7.
    h.Build(CHalftoneData::kDot, 60.0, 600);
    ASSERT_EQ(h.CellWidth(), 7);
    ASSERT_EQ(h.CellHeight(), 7);

    const CImage1& level64 = *h.LevelScreen(64);
    ASSERT_EQ(level64.Width(), 7);
    EXPECT_EQ(Inked(level64), 24);
    // Every inked pixel is at least as close to the centre as every clear one.
    double farthestInked = 0, nearestClear = 1e9;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const double d = CentreDistance(x, y, 7);
            if (level64.GetPixel(x, y))
                farthestInked = std::max(farthestInked, d);
            else
                nearestClear = std::min(nearestClear, d);
        }
    // Equality has to be allowed because pixels at one distance can be split. Squared distances up
    // to 5 cover 21 pixels and four more lie at 8, so 24 inked pixels take three of those four and
    // both values are 8.
    EXPECT_LE(farthestInked, nearestClear);

    // Below half the dot grows; from 128 on the holes start from clear again
    // (odd cells) and their ink grows from the corners.
    for (int i = 1; i < 128; ++i)
        EXPECT_GE(Inked(*h.LevelScreen(i)), Inked(*h.LevelScreen(i - 1))) << i;
    EXPECT_EQ(Inked(*h.LevelScreen(128)), 0);
    EXPECT_EQ(h.LevelScreen(192)->GetPixel(0, 0), 1);
    EXPECT_EQ(h.LevelScreen(192)->GetPixel(3, 3), 0);
}

TEST(HalftoneData, DensityZeroAndFullAreFixedForEveryKind)
{
    for (int kind : {CHalftoneData::kDot, CHalftoneData::kHorizontalLines, CHalftoneData::kVerticalLines}) {
        CHalftoneData h;
        h.Build(kind, 60.0, 600);
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 40; x += 5) {
                // The ends must hold at every position, or blank paper would pick up specks and
                // solid areas would show pinholes.
                EXPECT_FALSE(h.IsDot(x, y, 0)) << kind;
                EXPECT_TRUE(h.IsDot(x, y, 255)) << kind;
            }
    }
}

TEST(HalftoneData, DotScreenCheckerboardAroundHalfCoverage)
{
    CHalftoneData h;
    h.Build(CHalftoneData::kDot, 60.0, 600);
    int inkedEven127 = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x) {
            // Cells are coloured like a chessboard. Up to 127 only the even cells receive ink;
            // from 128 on they are solid and the odd cells begin to fill.
            const bool odd = ((x / 7 + y / 7) & 1) != 0;
            if (odd)
                EXPECT_FALSE(h.IsDot(x, y, 127)) << x << "," << y;
            else {
                inkedEven127 += h.IsDot(x, y, 127);
                EXPECT_TRUE(h.IsDot(x, y, 128)) << x << "," << y;
            }
        }
    EXPECT_GT(inkedEven127, 0);
}

TEST(HalftoneData, MeanInkFollowsTheDensity)
{
    // Densities between two distinct cell images are dithered cell by cell,
    // so the inked share over many cells never falls as the density rises.
    for (int kind : {CHalftoneData::kDot, CHalftoneData::kHorizontalLines, CHalftoneData::kVerticalLines}) {
        CHalftoneData h;
        h.Build(kind, 60.0, 600);
        // A block of 16 by 16 cells is large enough to average out the cell by cell dithering; a
        // single cell could lose ink as the density rises.
        const int area = 16 * h.CellWidth();
        int previous = -1;
        for (int d = 0; d <= 255; ++d) {
            int n = 0;
            for (int y = 0; y < area; ++y)
                for (int x = 0; x < area; ++x)
                    n += h.IsDot(x, y, d);
            // Starting previous at -1 lets the empty result at density 0 pass.
            EXPECT_GE(n, previous) << "kind " << kind << " density " << d;
            previous = n;
        }
        EXPECT_EQ(previous, area * area);
    }
}

TEST(HalftoneData, LineScreensInkWholeRowsOrColumnsFirst)
{
    CHalftoneData horizontal, vertical;
    horizontal.Build(CHalftoneData::kHorizontalLines, 60.0, 600);
    vertical.Build(CHalftoneData::kVerticalLines, 60.0, 600);
    ASSERT_EQ(horizontal.CellWidth(), 10);
    ASSERT_EQ(vertical.CellHeight(), 10);
    const CImage1& h = *horizontal.LevelScreen(128);
    const CImage1& v = *vertical.LevelScreen(128);
    for (int k = 0; k < 100; ++k) {
        // Level 128 inks 51 of the 100 pixels: five full lines and the first pixel of the sixth.
        // The vertical screen is read with x and y exchanged, so the same k runs down its columns.
        const int expected = k < 51 ? 1 : 0;
        EXPECT_EQ(h.GetPixel(k % 10, k / 10), expected) << k;
        EXPECT_EQ(v.GetPixel(k / 10, k % 10), expected) << k;
    }
    EXPECT_EQ(Inked(*horizontal.LevelScreen(255)), 100);
    EXPECT_EQ(Inked(*horizontal.LevelScreen(0)), 0);
}

TEST(HalftoneData, LevelTablesBracketEveryDensity)
{
    CHalftoneData h;
    h.Build(CHalftoneData::kHorizontalLines, 60.0, 600);
    // The loop stops at 254 because no level lies above 255 to serve as its upper neighbour.
    for (int i = 0; i < 255; ++i) {
        EXPECT_LE(h.Lower(i), i);
        EXPECT_GT(h.Upper(i), i);
        const int lowerCount = Inked(*h.LevelScreen(h.Lower(i)));
        // Levels that share one cell image are grouped under the lowest of them, so moving down to
        // Lower must not change the ink.
        EXPECT_EQ(lowerCount, Inked(*h.LevelScreen(i)));
        if (h.Fraction(i) >= 0) {
            EXPECT_LT(h.Fraction(i), 64);
            // The fraction is the place of the density between its two neighbours, in 64ths: one
            // step into a gap of three gives 1 * 64 / 3 = 21.
            EXPECT_EQ(h.Fraction(i), (i - h.Lower(i)) * 64 / (h.Upper(i) - h.Lower(i)));
        }
    }
}

TEST(HalftoneData, LargeCellsUseDiscsAndInvertedUpperHalf)
{
    CHalftoneData h;
    h.Build(CHalftoneData::kDot, 15.0, 600); // edge 40 / sqrt 2 = 28.3
    ASSERT_EQ(h.CellWidth(), 28);
    EXPECT_EQ(Inked(*h.LevelScreen(0)), 0);
    EXPECT_GT(Inked(*h.LevelScreen(127)), 28 * 28 * 9 / 10);
    for (int i = 1; i < 128; ++i) {
        const int n = Inked(*h.LevelScreen(i));
        EXPECT_GE(n, Inked(*h.LevelScreen(i - 1)));
        // Coverage tracks the density within a few per cent of the cell.
        EXPECT_NEAR(double(n) / (28 * 28), i / 127.0, 0.03) << i;
    }
    // Level 128 is the inverse of source 127 and level 255 the inverse of source 0, so the upper
    // half starts almost clear and its ink closes in around a shrinking hole.
    for (int i = 128; i < 256; ++i)
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x)
                ASSERT_NE(h.LevelScreen(i)->GetPixel(x, y), h.SourceScreen(255 - i)->GetPixel(x, y));
}

TEST(HalftoneData, AbsurdRulingsStillBuildABoundedScreen)
{
    CHalftoneData h;
    // A ruling of 0 asks for an endless cell, while 10000 lines at 600 pixels asks for 0.06 of a
    // pixel. Both must be brought into the range 2 to 512, and a ruling that is not a number ends
    // at the lower bound.
    h.Build(CHalftoneData::kDot, 0.0, 600);
    EXPECT_GE(h.CellWidth(), 2);
    EXPECT_LE(h.CellWidth(), 512);
    h.Build(CHalftoneData::kHorizontalLines, 10000.0, 600);
    EXPECT_EQ(h.CellWidth(), 2);
    h.Build(CHalftoneData::kHorizontalLines, std::nan(""), 600);
    EXPECT_EQ(h.CellWidth(), 2);
}

TEST(DrawDotDisc, SmallAndLargeDiscsAndRefusals)
{
    CImage1 img;
    ASSERT_TRUE(img.Resize(20, 20));
    img.Fill(0);
    // A radius of 0, one of 2000.5 and a centre far outside the image are each refused.
    EXPECT_FALSE(DrawDotDisc(img, 10, 10, 0.0, 20));
    EXPECT_FALSE(DrawDotDisc(img, 10, 10, 2000.5, 20));
    EXPECT_FALSE(DrawDotDisc(img, -50, 10, 5.0, 20));
    ASSERT_TRUE(DrawDotDisc(img, 10.0, 10.0, 5.0, 20));
    int n = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            n += img.GetPixel(x, y);
            const double dx = x + 0.5 - 10.0, dy = y + 0.5 - 10.0;
            // The edge may fall anywhere within 1.5 pixels of the radius 5, so pixels in that ring
            // are left to the total, which must come near 25 pi, about 78.5.
            if (dx * dx + dy * dy < 3.5 * 3.5) {
                EXPECT_EQ(img.GetPixel(x, y), 1);
            }
            if (dx * dx + dy * dy > 6.5 * 6.5) {
                EXPECT_EQ(img.GetPixel(x, y), 0);
            }
        }
    EXPECT_NEAR(n, M_PI * 25, 6);
}

TEST(Dither, MatrixModesAndThreshold)
{
    CDither d;
    EXPECT_EQ(d.Mode(), CDither::kHalftone);
    d.SetMode(CDither::kOrdered4);
    // A pixel inks once the density exceeds its matrix entry: 0 at (0, 0), and 128 at (1, 0),
    // which therefore stays clear at 128 and inks at 129.
    EXPECT_FALSE(d.IsDot(0, 0, 0));
    EXPECT_TRUE(d.IsDot(0, 0, 1));
    EXPECT_FALSE(d.IsDot(1, 0, 128));
    EXPECT_TRUE(d.IsDot(1, 0, 129));
    EXPECT_TRUE(d.IsDot(5, 4, 129)); // wraps every 4 pixels

    d.SetMode(CDither::kHorizontalRamp);
    // Row 0 inks before row 1 at every column.
    for (int x = 0; x < 4; ++x) {
        // A density of 64 is a quarter of the range, just enough to ink one of the four rows.
        EXPECT_TRUE(d.IsDot(x, 0, 64));
        EXPECT_FALSE(d.IsDot(x, 1, 64));
    }
    d.SetMode(CDither::kVerticalRamp);
    for (int y = 0; y < 4; ++y) {
        EXPECT_TRUE(d.IsDot(0, y, 64));
        EXPECT_FALSE(d.IsDot(1, y, 64));
    }

    d.SetMode(CDither::kThreshold);
    EXPECT_FALSE(d.IsDot(3, 3, 127));
    EXPECT_TRUE(d.IsDot(3, 3, 128));
}

TEST(Dither, ScreenSettingsTakeEffectAtTheNextHalftoneMode)
{
    CDither d;
    EXPECT_EQ(d.Halftone().CellWidth(), 7);
    d.SetScreen(30, 600);
    // SetScreen alone leaves the built cells as they are; selecting the halftone mode rebuilds
    // them, here with 20 / 1.414 = 14.1, cut to 14.
    EXPECT_EQ(d.Halftone().CellWidth(), 7);
    d.SetMode(CDither::kHalftone);
    EXPECT_EQ(d.Halftone().CellWidth(), 14);
    EXPECT_EQ(d.IsDot(3, 3, 100), d.Halftone().IsDot(3, 3, 100));
}

TEST(NoiseScreen, SeededFillWrapsEverywhere)
{
    BuildNoiseScreen(1234u);
    // Seeding again after the build replays the sequence that filled the screen, whose first two
    // low bytes land at (0, 0) and (1, 0). The reru:: prefix keeps these calls apart from the C
    // library's functions of the same names.
    reru::srand(1234u);
    const uint8_t first = uint8_t(reru::rand() & 0xFF);
    const uint8_t second = uint8_t(reru::rand() & 0xFF);
    EXPECT_EQ(NoiseScreenAt(0, 0), first);
    EXPECT_EQ(NoiseScreenAt(1, 0), second);
    const CImage8& s = NoiseScreen();
    ASSERT_EQ(s.Width(), 512);
    EXPECT_EQ(NoiseScreenAt(-1, 0), s.GetPixel(511, 0));
    EXPECT_EQ(NoiseScreenAt(3, -1), s.GetPixel(3, 511));
    // Coordinates wrap at 512 on both sides: 515 - 512 = 3 and 1026 - 2 * 512 = 2.
    EXPECT_EQ(NoiseScreenAt(515, 1026), s.GetPixel(3, 2));
    // Bytes spread over the whole range.
    int histogram[4] = {};
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            ++histogram[s.GetPixel(x, y) >> 6];
    for (int q : histogram)
        EXPECT_NEAR(q, 65536, 2000);
}
