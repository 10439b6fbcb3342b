/*
 * Checks disc spans, disc averages over tiled images, a Gaussian falloff table and a piecewise
 * linear map. Spans and colour averages are compared with brute-force loops over pixels, the rest
 * mostly with values that can be worked out by hand. The colour average and tile lookup tests each
 * build their own image through MakeColourFixture, so changes made in one don't reach the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image/CircleSpans.h"
#include "image/Falloff.h"
#include "image/LinearMapper.h"

using namespace reru;

TEST(CircleSpans, HalfWidthsPerRowAndAppending)
{
    std::vector<IPOINT> spans;
    CircleSpans(spans, 2);
    // Two points per row, left end then right end, from y -r to r. For radius 2 the half widths
    // are 0, 1, 2, 1, 0; row -1 gets 1 because 1 + 1 <= 4 while 4 + 1 is not.
    const std::vector<IPOINT> expected = {{0, -2}, {0, -2}, {-1, -1}, {1, -1}, {-2, 0},
                                          {2, 0},  {-1, 1}, {1, 1},   {0, 2},   {0, 2}};
    EXPECT_EQ(spans, expected);

    // The vector is not cleared first: radius 0 appends one pair to the ten points already there,
    // and a negative radius appends nothing.
    CircleSpans(spans, 0);
    ASSERT_EQ(spans.size(), 12u);
    EXPECT_EQ(spans[10], IPOINT(0, 0));
    EXPECT_EQ(spans[11], IPOINT(0, 0));
    CircleSpans(spans, -1);
    EXPECT_EQ(spans.size(), 12u);

    // The spans cover exactly the lattice points with x^2 + y^2 <= r^2.
    spans.clear();
    CircleSpans(spans, 37);
    int covered = 0;
    // Both ends belong to the span, hence the + 1.
    for (size_t i = 0; i < spans.size(); i += 2)
        covered += spans[i + 1].x - spans[i].x + 1;
    int expectedCount = 0;
    for (int y = -37; y <= 37; ++y)
        for (int x = -37; x <= 37; ++x)
            expectedCount += x * x + y * y <= 37 * 37;
    EXPECT_EQ(covered, expectedCount);
}

namespace {

// A 300 x 200 colour buffer over three tile columns: tile (0, 0) without
// pixels on a uniform colour, tile (1, 0) with pixels, half of them
// transparent, the rest blank.
void MakeColourFixture(CImageTile64& img)
{
    ASSERT_TRUE(img.Resize(300, 200));
    img.FillTile(0, 0, MakePixel64(1000, 2000, 3000, 65535));
    // Odd columns carry a visible colour at partial alpha, even ones a different colour at alpha
    // 0. That second colour must not leak into an average, though its pixels still lower the mean
    // alpha.
    for (int y = 0; y < 128; ++y)
        for (int x = 128; x < 256; ++x)
            img.SetPixel(x, y, (x & 1) ? MakePixel64(40000, 500, 60000, 30000) : MakePixel64(7, 7, 7, 0));
}

// Reference for DiscAverage64. Colour sums are weighted by alpha and divided by the total alpha,
// while alpha is divided by the number of disc pixels inside the image, transparent ones included.
// Divisions truncate, and a disc without any alpha gives 0.
uint64_t BruteAverage64(const CImageTile64& img, int cx, int cy, int r)
{
    uint64_t alpha = 0, count = 0, sum[3] = {};
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r)
                continue;
            if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height())
                continue;
            const uint64_t p = img.GetPixel(x, y);
            const uint64_t a = Channel64(p, 3);
            alpha += a;
            ++count;
            for (int k = 0; k < 3; ++k)
                sum[k] += a * Channel64(p, k);
        }
    if (!alpha || !count)
        return 0;
    return MakePixel64(sum[0] / alpha, sum[1] / alpha, sum[2] / alpha, alpha / count);
}

} // namespace

TEST(DiscAverage, ColourAverageIsAlphaWeighted)
{
    CImageTile64 img;
    MakeColourFixture(img);
    struct Case {
        int cx, cy, r;
    } cases[] = {{20, 20, 5}, {128, 60, 10}, {200, 127, 30}, {0, 0, 7}, {299, 199, 4}, {260, 50, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(DiscAverage64(img, c.cx, c.cy, c.r), BruteAverage64(img, c.cx, c.cy, c.r))
            << c.cx << "," << c.cy << " r " << c.r;

    // Straddling the two tiles: opaque grey-blue and half-transparent colour.
    const uint64_t mixed = DiscAverage64(img, 128, 60, 10);
    // The third channel is 3000 in the uniform tile and 60000 in the visible columns of the next,
    // so a mix of both must lie strictly between.
    EXPECT_GT(Channel64(mixed, 2), 3000u);
    EXPECT_LT(Channel64(mixed, 2), 60000u);

    // The pixel is opaque, so the 0 expected next comes from the zero radius and not from missing
    // colour.
    img.SetPixel(50, 50, MakePixel64(9, 9, 9, 65535));
    EXPECT_EQ(DiscAverage64(img, 50, 50, 0), 0u);
    EXPECT_EQ(DiscAverage64(img, -100, 50, 20), 0u);
    EXPECT_EQ(DiscAverage64(img, 280, 180, 5), 0u); // only transparent pixels
}

TEST(DiscAverage, CoverageAverageCountsOnlyPixelsInside)
{
    CImageTile16 img;
    ASSERT_TRUE(img.Resize(130, 130));
    img.FillTile(0, 0, 1000);
    // Column 128 keeps 0, so the radius-1 disc at (128, 60) below averages (1000 + 0 + 0 + 0 +
    // 3000) / 5 = 800.
    for (int y = 0; y < 130; ++y)
        img.SetPixel(129, y, 3000);
    // Only the quarter of the disc inside the image counts.
    EXPECT_EQ(DiscAverage16(img, 0, 0, 2), 1000);
    // Across the tile seam: 1000 from the uniform tile at column 127, 0 three
    // times in column 128 and 3000 at column 129.
    EXPECT_EQ(DiscAverage16(img, 128, 60, 1), 800);
    EXPECT_EQ(DiscAverage16(img, 10, 10, 0), 0);
    EXPECT_EQ(DiscAverage16(img, 500, 10, 3), 0);
}

TEST(DiscAverage, TileOrFillLookups)
{
    CImageTile64 img;
    MakeColourFixture(img);
    // The odd start value proves that the lookup writes the output: the fill colour for a tile
    // without pixels, 0 for a position outside the image.
    uint64_t v = 123;
    EXPECT_EQ(GetTileOrFill64(img, 5, 5, v), nullptr);
    EXPECT_EQ(v, MakePixel64(1000, 2000, 3000, 65535));
    EXPECT_EQ(GetTileOrFill64(img, 130, 5, v), img.GetTile(1, 0));
    EXPECT_NE(img.GetTile(1, 0), nullptr);
    v = 123;
    EXPECT_EQ(GetTileOrFill64(img, -1, 5, v), nullptr);
    EXPECT_EQ(v, 0u);
    v = 123;
    EXPECT_EQ(GetTileOrFill64(img, 300, 5, v), nullptr);
    EXPECT_EQ(v, 0u);

    CImageTile16 cov;
    ASSERT_TRUE(cov.Resize(200, 200));
    cov.FillTile(1, 1, 77);
    uint16_t c = 1;
    EXPECT_EQ(GetTileOrFill16(cov, 150, 150, c), nullptr);
    EXPECT_EQ(c, 77);
    EXPECT_EQ(GetTileOrFill16(cov, 150, -150, c), nullptr);
    EXPECT_EQ(c, 0);
}

TEST(Falloff, GaussAndTable)
{
    for (double x : {0.0, 0.25, 0.5, 1.0, 2.0})
        EXPECT_DOUBLE_EQ(Gauss(x, 1.0), std::exp(-x * x / 0.14609203798392983)) << x;
    // Only the ratio of distance to radius matters: 0.5 / 2 equals 0.25 / 1.
    EXPECT_DOUBLE_EQ(Gauss(0.5, 2.0), Gauss(0.25, 1.0));

    EXPECT_EQ(FalloffTableSize(1.0), 24);
    auto t = MakeFalloffTable(1.0, 255, 1.0);
    // A failed build returns null, so this must hold before the entries are read.
    ASSERT_TRUE(t);
    EXPECT_EQ(t[0], 255);
    // Entries are spaced by squared distance, which is why index 1 stands for distance sqrt(0.25)
    // = 0.5 at this radius. Values are truncated to integers.
    EXPECT_EQ(t[1], int(255 * Gauss(std::sqrt(0.25), 1.0)));
    EXPECT_EQ(t[4], 0);
    // Strength may stay level but must not rise with distance.
    for (int i = 1; i < 24; ++i)
        EXPECT_LE(t[i], t[i - 1]);

    // Tiny radii use one entry per unit; hardness is held to 1 .. 100.
    auto tiny = MakeFalloffTable(0.2, 1000, 1.0);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(FalloffTableSize(0.2), 20);
    // Gauss(1, 1) is about 0.00106, so a peak of 1000 truncates to 1 here.
    EXPECT_EQ(tiny[1], int(1000 * Gauss(1.0, 1.0)));
    auto soft = MakeFalloffTable(10.0, 65535, 0.3);
    auto one = MakeFalloffTable(10.0, 65535, 1.0);
    auto hard = MakeFalloffTable(10.0, 65535, 500.0);
    auto hundred = MakeFalloffTable(10.0, 65535, 100.0);
    for (int i = 0; i < FalloffTableSize(10.0); ++i) {
        EXPECT_EQ(soft[i], one[i]);
        EXPECT_EQ(hard[i], hundred[i]);
    }
    // A hard edge stays at full strength well past the middle of the radius.
    EXPECT_EQ(hundred[20], 65535);
    // A radius that is not a number or is negative yields no table.
    EXPECT_EQ(MakeFalloffTable(std::nan(""), 255, 1.0), nullptr);
    EXPECT_EQ(MakeFalloffTable(-3.0, 255, 1.0), nullptr);
}

TEST(LinearMapper, PiecewiseMapBothWays)
{
    CLinearMapper m;
    // Without points the map is the identity, and the track length of 200 plays no part.
    EXPECT_DOUBLE_EQ(m.PosToValue(37, 200), 37);
    EXPECT_DOUBLE_EQ(m.ValueToPos(37, 200), 37);
    m.AddPoint(0, 0.5);
    m.AddPoint(0.4, 10);
    m.AddPoint(0.6, 50);
    m.AddPoint(0.85, 100);
    m.AddPoint(1, 300);
    // Position 100 of 200 is 0.5, halfway between the points at 0.4 and 0.6, so the value is
    // halfway from 10 to 50.
    EXPECT_DOUBLE_EQ(m.PosToValue(100, 200), 30);
    EXPECT_DOUBLE_EQ(m.ValueToPos(30, 200), 100);
    // Input past either end is held at the end point: 250 / 200 = 1.25 gives the last value, 300,
    // and a value of 0.1, below the first one, gives position 0.
    EXPECT_DOUBLE_EQ(m.PosToValue(250, 200), 300);
    EXPECT_DOUBLE_EQ(m.PosToValue(-5, 200), 0.5);
    EXPECT_DOUBLE_EQ(m.ValueToPos(0.1, 200), 0);
    EXPECT_DOUBLE_EQ(m.ValueToPos(1000, 200), 200);
    // The round trip works because the values rise strictly from point to point; the tolerance
    // absorbs rounding.
    for (double pos = 0; pos <= 200; pos += 7.5)
        EXPECT_NEAR(m.ValueToPos(m.PosToValue(pos, 200), 200), pos, 1e-9) << pos;

    // Breakpoints past the end of the track put values beyond it.
    CLinearMapper size;
    const double p[] = {0, 0.5, 0.75, 1.0, 1.5, 2.0}, v[] = {0, 25, 50, 100, 500, 2000};
    for (int i = 0; i < 6; ++i)
        size.AddPoint(p[i], v[i]);
    EXPECT_DOUBLE_EQ(size.PosToValue(100, 100), 100);
    // Value 500 belongs to the point at 1.5, so on a track of length 100 its position is 150, not
    // held to the track's end.
    EXPECT_DOUBLE_EQ(size.ValueToPos(500, 100), 150);
}
