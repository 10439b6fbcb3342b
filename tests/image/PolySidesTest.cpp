/*
 * Checks the list of polygon sides: the slope and direction worked out for each side, where a side
 * crosses a scan line, and which sides are copied for a band of rows. Sides are added first, and
 * Prepare must run before slopes or crossings are used. The last test covers the defaults and the
 * quality limits of the fill settings.
 */
#include "image/PolySides.h"

#include <gtest/gtest.h>

#include <vector>

namespace reru {
namespace {

TEST(PolySides, CrossingsAnchorAtTheUpperEndAndSkipHorizontalEdges)
{
    // Each side keeps pointers to its two end points, so this vector must stay alive and must not
    // grow while the sides are used.
    const std::vector<CVector2<double>> p = {{0, 0}, {10, 10}, {0, 10}, {10, 0}, {0, 5}, {10, 5}};
    CPolySides sides;
    sides.AddSide(&p[0], &p[1]); // down-right
    sides.AddSide(&p[2], &p[3]); // up-right
    sides.AddSide(&p[4], &p[5]); // horizontal
    sides.Prepare();
    // CrossX tests slightly below the row it is given, by this same small amount, so the expected
    // crossings are computed from e.
    const double e = 5.0 + 0.00123456789;

    double x = -1;
    ASSERT_TRUE(sides.CrossX(0, 5, x));
    EXPECT_DOUBLE_EQ(x, 5.00123456789);
    EXPECT_FALSE(sides.CrossX(0, 10, x)); // 10.00123456789 is past the end

    // Anchored at (10, 0) with slope -1: -1 x (e - 0) + 10.
    ASSERT_TRUE(sides.CrossX(1, 5, x));
    EXPECT_EQ(x, -1.0 * (e - 0.0) + 10.0);
    EXPECT_NEAR(x, 4.99876543211, 1e-12);

    // The first value lands on the horizontal side's own height once the small shift is added, and
    // even there no crossing is reported.
    for (double y : {4.99876543211, 5.0, 4.0})
        EXPECT_FALSE(sides.CrossX(2, y, x)) << y;
}

TEST(PolySides, PrepareGivesSlopeDirectionAndFlatness)
{
    const std::vector<CVector2<double>> p = {{0, 0}, {10, 2}, {3, 8}, {1, 0}, {4, 4}, {9, 4}};
    CPolySides sides;
    EXPECT_TRUE(sides.AddSide(&p[0], &p[1]));
    sides.AddSide(&p[2], &p[3]);
    sides.AddSide(&p[4], &p[5]);
    EXPECT_EQ(sides.GetSide(0).slope, 0.0); // not prepared yet
    sides.Prepare();
    ASSERT_EQ(sides.GetCount(), 3);
    // The slope is the change in x per row, (10 - 0) / (2 - 0) = 5. Side 1 runs upwards and gives
    // -2 / -8 = 0.25, and the horizontal side 2 gets 0 in place of a division by zero.
    EXPECT_DOUBLE_EQ(sides.GetSide(0).slope, 5.0);
    EXPECT_EQ(sides.GetSide(0).flat, 1);
    EXPECT_EQ(sides.GetSide(0).down, 1);
    EXPECT_DOUBLE_EQ(sides.GetSide(1).slope, 0.25);
    EXPECT_EQ(sides.GetSide(1).flat, 0);
    EXPECT_EQ(sides.GetSide(1).down, 0);
    EXPECT_EQ(sides.GetSide(2).slope, 0.0);
    sides.Clear();
    EXPECT_EQ(sides.GetCount(), 0);
}

TEST(PolySides, CopyBandTakesEdgesMeetingTheBandWhicheverWayTheyRun)
{
    const std::vector<CVector2<double>> p = {{0, 30}, {5, 40}, {0, 40}, {5, 30}, {0, 33}, {5, 50},
                                             {0, 0},  {9, 99}, {0, 99}, {9, 0},  {0, 0},  {1, 16}};
    CPolySides sides;
    for (size_t i = 0; i < p.size(); i += 2)
        sides.AddSide(&p[i], &p[i + 1]);
    CPolySides band;
    const CVector2<double> keep[2] = {{0, 0}, {1, 1}};
    band.AddSide(&keep[0], &keep[1]);
    // The band is 16 rows from row 16. A side starting at 30 meets it, while the one from 33 to 50
    // lies below and is left out.
    sides.CopyBand(band, 16, 16);
    ASSERT_EQ(band.GetCount(), 1 + 5);
    EXPECT_EQ(band.GetSide(0).from, &keep[0]); // not cleared first
    EXPECT_EQ(band.GetSide(1).from, &p[0]);    // 30 -> 40
    EXPECT_EQ(band.GetSide(2).from, &p[2]);    // 40 -> 30
    EXPECT_EQ(band.GetSide(3).from, &p[6]);    // spans the band downwards
    EXPECT_EQ(band.GetSide(4).from, &p[8]);    // and upwards
    EXPECT_EQ(band.GetSide(5).from, &p[10]);   // ends exactly on the band's top
}

TEST(FillPolygonInfo, DefaultsAndQualityClamp)
{
    CFillPolygonInfo info;
    EXPECT_EQ(info.Quality(), 1);
    EXPECT_EQ(info.exactEnds, 0);
    EXPECT_EQ(info.multiSample, 0);
    EXPECT_TRUE(info.bounds.IsZero());
    // Pairs of the value set and the value kept: anything below 1 becomes 1, and 9 becomes 4.
    const int cases[][2] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {4, 4}, {9, 4}};
    for (const auto& c : cases) {
        info.SetQuality(c[0]);
        EXPECT_EQ(info.Quality(), c[1]) << c[0];
    }
}

} // namespace
} // namespace reru
