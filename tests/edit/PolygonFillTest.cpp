/*
 * Checks polygon fills on 8-bit masks under the non-zero and even-odd rules, with hard and
 * smoothed edges. A test builds an outline as a list of points, sets the options in a fill info,
 * passes both with a value and an opacity to a fill, and then reads single pixels. The info is an
 * output too, since the fill reports its bounds there. Refused input must return 0 and leave the
 * mask empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "edit/PolygonNonZero.h"
#include "image/PolygonFillTile.h"

using namespace reru;

namespace {

using Points = std::vector<CVector2<double>>;

// A five-pointed star drawn as one continuous outline around (cx, cy).
Points Star(double cx, double cy, double r)
{
    Points p;
    for (int i = 0; i < 5; ++i) {
        // A step of 144 degrees joins every second tip, so the outline crosses itself and runs
        // twice round the centre. Non-zero fills that winding of 2, even-odd leaves it out. The
        // first tip points straight up, at (64, 14) for centre (64, 64) and radius 50.
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

CFillPolygonInfo Options(bool aa)
{
    CFillPolygonInfo info;
    info.quality = 1;
    info.exactEnds = aa ? 1 : 0;
    info.multiSample = aa ? 1 : 0;
    return info;
}

// An empty mask of the size.
struct Mask : CImageTile8 {
    explicit Mask(int w = 128, int h = 128) { Resize(w, h); }
};

// The loop runs over the size of a, so b must be at least as large.
bool SamePixels(const CImageTile8& a, const CImageTile8& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

} // namespace

TEST(PolygonNonZero, StarCentreIsFilledByNonZeroAndLeftByEvenOdd)
{
    for (bool aa : {false, true}) {
        Mask nonZero, evenOdd;
        CFillPolygonInfo a = Options(aa), b = Options(aa);
        EXPECT_EQ(FillPolygonNonZero(nonZero, Star(64, 64, 50), 255, 255, a), 1);
        EXPECT_TRUE(FillPolygonTile8(evenOdd, Star(64, 64, 50), 255, 255, b));
        EXPECT_EQ(nonZero.GetPixel(64, 64), 255) << aa;
        EXPECT_EQ(evenOdd.GetPixel(64, 64), 0) << aa;
        // A tip is covered by both.
        EXPECT_EQ(nonZero.GetPixel(64, 20), 255) << aa;
        EXPECT_EQ(evenOdd.GetPixel(64, 20), 255) << aa;
    }
}

TEST(PolygonNonZero, SquareFillsTheSamePixelsInEitherDirection)
{
    const Points cw = {{10.25, 10.5}, {50.75, 10.5}, {50.75, 40.25}, {10.25, 40.25}};
    // Reversing the points flips the sign of the winding; non-zero has to take both signs as
    // inside.
    const Points ccw = {cw[3], cw[2], cw[1], cw[0]};
    for (bool aa : {false, true}) {
        Mask a, b;
        CFillPolygonInfo ia = Options(aa), ib = Options(aa);
        FillPolygonNonZero(a, cw, 200, 255, ia);
        FillPolygonNonZero(b, ccw, 200, 255, ib);
        EXPECT_TRUE(SamePixels(a, b)) << aa;
        EXPECT_EQ(a.GetPixel(30, 30), 200);
        EXPECT_EQ(ia.bounds, ib.bounds);
    }
}

TEST(PolygonNonZero, HardSpansRunFromTheTruncatedStartToBeforeTheTruncatedEnd)
{
    Mask m;
    CFillPolygonInfo info = Options(false);
    // The ends 10.5 and 20.5 are truncated to 10 and 20 and the end is exclusive, so columns
    // 10..19 are painted. Rows 10..19 follow the same rule.
    FillPolygonNonZero(m, {{10.5, 10}, {20.5, 10}, {20.5, 20}, {10.5, 20}}, 255, 255, info);
    EXPECT_EQ(m.GetPixel(9, 15), 0);
    EXPECT_EQ(m.GetPixel(10, 15), 255);
    EXPECT_EQ(m.GetPixel(19, 15), 255);
    EXPECT_EQ(m.GetPixel(20, 15), 0);
    EXPECT_EQ(m.GetPixel(15, 9), 0);
    EXPECT_EQ(m.GetPixel(15, 10), 255);
    EXPECT_EQ(m.GetPixel(15, 19), 255);
    EXPECT_EQ(m.GetPixel(15, 20), 0);
}

TEST(PolygonNonZero, SubScanLinesGiveHalfCoverageToAHalfCoveredRow)
{
    Mask m;
    CFillPolygonInfo info;
    info.quality = 1;
    info.multiSample = 1;
    // The shape covers row 20 only from 20 to 20.5, so the row gets half of 255, cut to 127.
    FillPolygonNonZero(m, {{10, 10}, {30, 10}, {30, 20.5}, {10, 20.5}}, 255, 255, info);
    EXPECT_EQ(m.GetPixel(20, 19), 255);
    EXPECT_EQ(m.GetPixel(20, 20), 127);
    EXPECT_EQ(m.GetPixel(20, 21), 0);
}

TEST(PolygonNonZero, OverlapOfOutlinesRunningTheSameWayIsPaintedOnce)
{
    // Two rectangles as one outline, both clockwise, overlapping in 30..40.
    const Points twice = {{10, 10}, {40, 10}, {40, 30}, {30, 30}, {30, 10}, {60, 10}, {60, 30}, {10, 30}};
    Mask m;
    m.Fill(0);
    CFillPolygonInfo info = Options(false);
    // Opacity 128 makes double painting visible: one pass over 0 gives about 100, and a second
    // would raise the overlap to about 150.
    FillPolygonNonZero(m, twice, 200, 128, info);
    EXPECT_EQ(m.GetPixel(20, 20), m.GetPixel(35, 20));
    EXPECT_GT(m.GetPixel(35, 20), 0);
}

TEST(PolygonNonZero, RefusedInputsDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A polygon needs three points, and one NaN, infinite or huge coordinate refuses the whole of
    // it, even if its other points are usable.
    const std::vector<Points> refused = {
        {},
        {{1, 1}, {50, 50}},
        {{1, 1}, {50, nan}, {10, 40}},
        {{1, 1}, {inf, 5}, {10, 40}},
        {{1, 1}, {1e12, 5}, {10, 40}},
        {{1, -50}, {50, -50}, {10, -10}},  // wholly above
        {{1, 300}, {50, 300}, {10, 200}},  // wholly below
    };
    for (const Points& p : refused) {
        Mask m;
        CFillPolygonInfo info = Options(false);
        EXPECT_EQ(FillPolygonNonZero(m, p, 255, 255, info), 0) << p.size();
        EXPECT_FALSE(m.HasContent());
        EXPECT_EQ(info.bounds, NRECT());
    }
}

TEST(PolygonNonZero, TooManyCrossingsOnOneRowRefusesBeforeDrawingAnything)
{
    // A comb whose 150 teeth cross row 60 300 times; rows 0 .. 49 are a
    // plain block that a fill going row by row would draw first.
    Points comb = {{0, 0}, {200, 0}, {200, 50}};
    // The teeth run from right to left to keep the outline unbroken. Each one dips to y = 80 and
    // returns, so row 60 meets two edges per tooth, 2 * 150 = 300.
    for (int i = 150; i-- > 0;) {
        comb.push_back({i + 0.75, 50});
        comb.push_back({i + 0.5, 80});
        comb.push_back({i + 0.25, 50});
    }
    comb.push_back({0, 50});
    for (bool aa : {false, true}) {
        Mask m(256, 128);
        CFillPolygonInfo info = Options(aa);
        EXPECT_EQ(FillPolygonNonZero(m, comb, 255, 255, info), 0) << aa;
        EXPECT_FALSE(m.HasContent()) << aa;
    }
    // With fewer teeth the same shape fills.
    comb.erase(comb.begin() + 3, comb.begin() + 3 + 3 * 30);
    // The 90 points erased after the three block corners were the 30 rightmost teeth. The 120 left
    // cross a row 240 times, which is accepted, while 300 crossings are not.
    Mask m(256, 128);
    CFillPolygonInfo info = Options(false);
    EXPECT_EQ(FillPolygonNonZero(m, comb, 255, 255, info), 1);
    EXPECT_EQ(m.GetPixel(100, 10), 255);
}

TEST(PolygonsEvenOdd, FrameRingsFillTheBandAndLeaveTheInside)
{
    const std::vector<Points> rings = {{{20, 20}, {100, 20}, {100, 100}, {20, 100}},
                                       {{30, 30}, {90, 30}, {90, 90}, {30, 90}},
                                       {{5, 5}, {6, 6}}};  // too short, ignored
    Mask m;
    CFillPolygonInfo info = Options(false);
    // Crossings of all rings count together: (25, 60) is inside the outer ring only and is filled,
    // (60, 60) is inside two rings and is left out. The two-point ring is skipped without making
    // the call fail.
    EXPECT_EQ(FillPolygonsEvenOdd(m, rings, 255, 255, info), 1);
    EXPECT_EQ(m.GetPixel(25, 60), 255);
    EXPECT_EQ(m.GetPixel(60, 60), 0);
    EXPECT_EQ(m.GetPixel(10, 60), 0);
    EXPECT_EQ(m.GetPixel(5, 5), 0);

    Mask none;
    // With no ring of at least three points, or with the only one wholly above the mask, there is
    // nothing to draw and the result is 0.
    EXPECT_EQ(FillPolygonsEvenOdd(none, {{{1, 1}, {2, 2}}}, 255, 255, info), 0);
    EXPECT_EQ(FillPolygonsEvenOdd(none, {{{1, -50}, {50, -50}, {10, -10}}}, 255, 255, info), 0);
}
