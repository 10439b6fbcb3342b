#include "image/BezierPath.h"

#include "image/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace reru {
namespace {

using Points = std::vector<NPOINT>;

void ExpectCubic(const CBezier* b, double p0, double p1, double p2, double p3, const char* what)
{
    ASSERT_NE(b, nullptr) << what;
    EXPECT_EQ(b->p0, p0) << what;
    EXPECT_EQ(b->p1, p1) << what;
    EXPECT_EQ(b->p2, p2) << what;
    EXPECT_EQ(b->p3, p3) << what;
}

// A straight horizontal segment of the given length, as a script's line.
CBezierPath Line(double length)
{
    CBezierPath p;
    p.LineTo(length, 0);
    return p;
}

TEST(BezierPath, BuildingOperationsStartAtTheCurrentPoint)
{
    CBezierPath p;
    p.Clear();
    p.SetCurrentPoint(10, 20);
    p.LineTo(30, 20);
    p.CurveTo(31, 21, 32, 22, 33, 23);
    p.CurveToV(40, 41, 42, 43);
    p.CurveToY(50, 51, 52, 53);
    p.MoveTo(7, 8);
    ASSERT_EQ(p.SegmentCount(), 5);
    ExpectCubic(p.SegmentX(0), 10, 10, 30, 30, "line x");
    ExpectCubic(p.SegmentY(0), 20, 20, 20, 20, "line y");
    ExpectCubic(p.SegmentX(1), 30, 31, 32, 33, "curve x");
    ExpectCubic(p.SegmentY(1), 20, 21, 22, 23, "curve y");
    ExpectCubic(p.SegmentX(2), 33, 33, 40, 42, "v-curve x");
    ExpectCubic(p.SegmentY(2), 23, 23, 41, 43, "v-curve y");
    ExpectCubic(p.SegmentX(3), 42, 50, 52, 52, "y-curve x");
    ExpectCubic(p.SegmentY(3), 43, 51, 53, 53, "y-curve y");
    ExpectCubic(p.SegmentX(4), 7, 7, 7, 7, "move x");
    ExpectCubic(p.SegmentY(4), 8, 8, 8, 8, "move y");
    EXPECT_EQ(p.GetCurrentPoint(), NPOINT(7, 8));
    EXPECT_FALSE(p.SegmentX(1)->IsLine());
    EXPECT_TRUE(p.SegmentX(0)->IsLine() && p.SegmentY(0)->IsLine());

    Points poly;
    CBezierPath line;
    line.SetCurrentPoint(10, 20);
    line.LineTo(30, 20);
    line.ToPolyline(poly);
    EXPECT_EQ(poly, (Points{{10, 20}, {30, 20}}));
}

TEST(BezierPath, ClearKeepsCurrentPointAndClipRect)
{
    CBezierPath p;
    p.SetClipRect(NRECT(0, 0, 50, 60));
    p.MoveTo(1, 2);
    p.LineTo(3, 4);
    p.SetMode(1);
    p.Clear();
    EXPECT_EQ(p.SegmentCount(), 0);
    EXPECT_EQ(p.GetMode(), 0);
    EXPECT_FALSE(p.HasSubpaths());
    EXPECT_EQ(p.GetCurrentPoint(), NPOINT(3, 4));
    EXPECT_EQ(p.GetClipRect(), NRECT(0, 0, 50, 60));
    p.LineTo(5, 4);
    ExpectCubic(p.SegmentX(0), 3, 3, 5, 5, "after clear");
}

TEST(BezierPath, OutOfRangeSegmentsAnswerEmpty)
{
    CBezierPath p = Line(10);
    for (int i : {-1, 1, 1000}) {
        EXPECT_EQ(p.SegmentX(i), nullptr);
        EXPECT_EQ(p.SegmentY(i), nullptr);
        EXPECT_EQ(p.SegmentLength(i, 5), 0);
        EXPECT_TRUE(p.SegmentBounds(i).IsZero());
        double x = -7, y = -7;
        EXPECT_FALSE(p.PointAt(i, 0.5, x, y));
        EXPECT_FALSE(p.OffsetPointAt(i, 0.5, 1, x, y));
        EXPECT_EQ(x, -7);
        EXPECT_EQ(y, -7);
        Points poly;
        p.FlattenSegment(i, poly);
        EXPECT_TRUE(poly.empty());
    }
}

TEST(BezierPath, MoveOnEmptyPathFlattensToItsPointTwice)
{
    CBezierPath p;
    p.MoveTo(5, 5);
    Points poly;
    p.ToPolyline(poly);
    EXPECT_EQ(poly, (Points{{5, 5}, {5, 5}}));
}

TEST(BezierPath, ToPolygonsSplitsAtMoves)
{
    CBezierPath p;
    p.MoveTo(0, 0);
    p.LineTo(10, 0);
    p.LineTo(10, 10);
    p.MoveTo(20, 20);
    p.LineTo(30, 20);
    EXPECT_TRUE(p.HasSubpaths());

    std::vector<Points> set = {{{1, 1}}};
    p.ToPolygons(set);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_TRUE(set[0].empty());
    EXPECT_EQ(set[1], (Points{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(set[2], (Points{{20, 20}, {30, 20}}));

    // The polyline appends to what is already there.
    Points poly = {{-1, -1}};
    CBezierPath q;
    q.LineTo(4, 0);
    q.ToPolyline(poly);
    EXPECT_EQ(poly, (Points{{-1, -1}, {4, 0}}));
}

// A caller with a work bound gets false once the points made pass it, and keeps what was made;
// a bound that is met exactly is no failure.
TEST(BezierPath, FlatteningStopsPastItsPointBound)
{
    CBezierPath p;
    p.MoveTo(0, 0);
    for (int i = 1; i <= 100; ++i)
        p.LineTo(i, i % 2);
    std::vector<Points> set;
    EXPECT_TRUE(p.ToPolygons(set, 101));
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[1].size(), 101u);
    EXPECT_FALSE(p.ToPolygons(set, 50));
    EXPECT_EQ(set[1].size(), 51u);

    Points poly = {{-1, -1}};
    EXPECT_TRUE(p.ToPolyline(poly, 101));
    poly.assign(5, NPOINT(0, 0));
    EXPECT_FALSE(p.ToPolyline(poly, 10));
    EXPECT_EQ(poly.size(), 5u + 11u);

    // One curve whose ends lie in the clip and whose control points lie 1e27 away would alone
    // make millions of points; the bound holds inside it, plainly and clipped.
    for (bool clipped : {false, true}) {
        CBezierPath far;
        far.MoveTo(0, 0);
        far.CurveTo(1e27, 0, -1e27, 0, 100, 100);
        far.SetMode(1);
        if (clipped)
            far.SetClipRect(NRECT(0, 0, 500, 500));
        EXPECT_FALSE(far.ToPolygons(set, 1000)) << clipped;
        EXPECT_EQ(set.back().size(), 1001u) << clipped;
        Points line;
        EXPECT_FALSE(far.ToPolyline(line, 1000)) << clipped;
        EXPECT_EQ(line.size(), 1001u) << clipped;
    }
}

TEST(BezierPath, SplineSegmentsWithoutFlagsStayInOnePolygon)
{
    CBezierPath p;
    p.Resize(2);
    *p.SegmentX(0) = CBezier{0, 0, 5, 5};
    *p.SegmentY(0) = CBezier{0, 0, 0, 0};
    *p.SegmentX(1) = CBezier{5, 5, 9, 9};
    *p.SegmentY(1) = CBezier{0, 0, 3, 3};
    std::vector<Points> set;
    p.ToPolygons(set);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0], (Points{{0, 0}, {5, 0}, {9, 3}}));
    EXPECT_FALSE(p.HasSubpaths());
}

TEST(BezierPath, Length)
{
    CBezierPath p;
    p.LineTo(6, 8);
    EXPECT_EQ(p.SegmentLength(0, 0), 0);
    for (int n : {1, 5, 16, 100})
        EXPECT_NEAR(p.SegmentLength(0, n), 10, 1e-12) << n;

    // A quarter-circle-like curve: more chords approach the arc from below.
    CBezierPath q;
    const double k = 0.5522847498307936 * 100;
    q.SetCurrentPoint(100, 0);
    q.CurveTo(100, k, k, 100, 0, 100);
    const double l4 = q.SegmentLength(0, 4);
    const double l64 = q.SegmentLength(0, 64);
    EXPECT_LT(l4, l64);
    EXPECT_NEAR(l64, 50 * std::numbers::pi, 0.05);
}

TEST(BezierPath, SampleCounts)
{
    struct Case {
        double length;
        int flatten;
        int stroke;
    };
    const Case cases[] = {
        {3.9, 5, 1}, {10, 5, 3}, {20, 5, 4}, {30, 5, 6}, {31, 5, 3}, {40, 5, 4}, {45, 4, 4}, {105, 10, 10},
    };
    for (const Case& c : cases) {
        CBezierPath p = Line(c.length);
        EXPECT_EQ(p.FlattenStepCount(0), c.flatten) << c.length;
        EXPECT_EQ(p.StrokeStepCount(0, 3), c.stroke) << c.length;
        p.SetMode(1);
        EXPECT_EQ(p.FlattenStepCount(0), 3 * c.flatten) << c.length;
        EXPECT_EQ(p.StrokeStepCount(0, 3), 3 * c.stroke) << c.length;
    }
    EXPECT_EQ(Line(10).StrokeStepCount(0, 7), 7);
}

TEST(BezierPath, FlattenCurveSamplesBelowTheEnd)
{
    // Five steps of 0.2 add up to exactly 1, so the last sample is at 0.8;
    // ten steps of 0.1 fall just short of 1 and give one more sample.
    CBezierPath shortCurve;
    shortCurve.CurveTo(0, 10, 30, 10, 30, 0);
    ASSERT_EQ(shortCurve.FlattenStepCount(0), 5);
    Points poly;
    shortCurve.FlattenSegment(0, poly);
    ASSERT_EQ(poly.size(), 5u);
    EXPECT_EQ(poly[0], NPOINT(0, 0));
    EXPECT_EQ(poly[4].x, shortCurve.SegmentX(0)->Evaluate(0.8));

    CBezierPath longCurve;
    longCurve.CurveTo(0, 20, 100, 20, 100, 0);
    ASSERT_EQ(longCurve.FlattenStepCount(0), 10);
    poly.clear();
    longCurve.FlattenSegment(0, poly);
    ASSERT_EQ(poly.size(), 11u);
    EXPECT_NEAR(poly[10].x, 100, 1e-9);

    // A following segment does not repeat its start.
    CBezierPath two;
    two.CurveTo(0, 10, 30, 10, 30, 0);
    two.LineTo(40, 0);
    poly.clear();
    two.ToPolyline(poly);
    ASSERT_EQ(poly.size(), 6u);
    EXPECT_EQ(poly.back(), NPOINT(40, 0));
}

TEST(BezierPath, AClipLimitsSamplesToWhatReachesIt)
{
    // A control point a billion pixels away: unclipped, the step count is the maximum.
    CBezierPath far;
    far.SetMode(1);
    far.SetCurrentPoint(10, 10);
    far.CurveTo(1e9, 1e9, -1e9, 1e9, 90, 10);
    ASSERT_EQ(far.FlattenStepCount(0), 3 * kMaxSegmentSamples);
    far.SetClipRect(NRECT(0, 0, 100, 100));
    Points poly;
    far.FlattenSegment(0, poly);
    EXPECT_LT(poly.size(), 20000u);
    EXPECT_EQ(poly.front(), NPOINT(10, 10));
    EXPECT_NEAR(poly.back().x, 90, 1e-6);
    EXPECT_NEAR(poly.back().y, 10, 1e-6);
    // Where the curve is inside the clip it is sampled as finely as a short curve would be.
    int inside = 0;
    for (size_t i = 1; i < poly.size(); ++i) {
        const NPOINT& a = poly[i - 1];
        const NPOINT& b = poly[i];
        const auto in = [](const NPOINT& q) { return q.x >= 0 && q.x <= 100 && q.y >= 0 && q.y <= 100; };
        if (!in(a) || !in(b))
            continue;
        ++inside;
        EXPECT_LT(std::hypot(b.x - a.x, b.y - a.y), 10.0) << a.x << ", " << a.y;
    }
    EXPECT_GT(inside, 1);

    // A segment inside the clip flattens exactly as without one.
    CBezierPath near;
    near.CurveTo(0, 20, 100, 20, 100, 0);
    Points plain;
    near.FlattenSegment(0, plain);
    near.SetClipRect(NRECT(-10, -10, 200, 200));
    Points clipped;
    near.FlattenSegment(0, clipped);
    EXPECT_EQ(clipped, plain);
}

TEST(BezierPath, NearestPoint)
{
    CBezierPath empty;
    int seg = 9;
    double t = 9;
    EXPECT_EQ(empty.NearestPoint(3, 4, seg, t), 0);
    EXPECT_EQ(seg, 0);
    EXPECT_EQ(t, 0);

    CBezierPath p;
    p.CurveTo(100.0 / 3, 0, 200.0 / 3, 0, 100, 0);  // x = 100 t
    p.CurveTo(100, 100.0 / 3, 100, 200.0 / 3, 100, 100);
    EXPECT_NEAR(p.NearestPoint(50, 10, seg, t), 10, 1e-9);
    EXPECT_EQ(seg, 0);
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_NEAR(p.NearestPoint(130, 25.3, seg, t), 30, 0.02);
    EXPECT_EQ(seg, 1);
    EXPECT_NEAR(t, 0.253, 0.005);

    // A segment of length 0 has no fine pass; the coarse result stands.
    CBezierPath dot;
    dot.MoveTo(4, 4);
    EXPECT_NEAR(dot.NearestPoint(7, 8, seg, t), 5, 1e-12);
    EXPECT_EQ(seg, 0);
    EXPECT_GT(t, 0);  // one of the coarse samples, not the fine pass's t = 0
}

TEST(BezierPath, OffsetPointAt)
{
    CBezierPath p;
    p.LineTo(10, 0);
    p.LineTo(10, 10);
    double x = 0, y = 0;
    ASSERT_TRUE(p.OffsetPointAt(0, 0.5, 2, x, y));
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);  // +90 degrees from +x is +y (down the canvas)
    // The joint takes the following segment's start and normal.
    ASSERT_TRUE(p.OffsetPointAt(0, 1, 2, x, y));
    EXPECT_NEAR(x, 8, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    // The path's very end: the line has zero slope there, and the normal
    // still points to the same side as along the rest of the line.
    ASSERT_TRUE(p.OffsetPointAt(1, 1, 2, x, y));
    EXPECT_NEAR(x, 8, 1e-12);
    EXPECT_NEAR(y, 10, 1e-12);
    ASSERT_TRUE(p.OffsetPointAt(1, 0.5, 2, x, y));
    EXPECT_NEAR(x, 8, 1e-12);
    EXPECT_NEAR(y, 5, 1e-12);
}

TEST(BezierPath, TransformsActOnEveryControlValue)
{
    CBezierPath p;
    p.SetCurrentPoint(10, 10);
    p.CurveTo(20, 10, 30, 20, 30, 30);
    p.LineTo(10, 30);
    p.MoveCenter();
    double sx = 0, sy = 0;
    for (int i = 0; i < p.SegmentCount(); ++i) {
        const CBezier& x = *p.SegmentX(i);
        const CBezier& y = *p.SegmentY(i);
        sx += x.p0 + x.p1 + x.p2 + x.p3;
        sy += y.p0 + y.p1 + y.p2 + y.p3;
    }
    EXPECT_NEAR(sx, 0, 1e-12);
    EXPECT_NEAR(sy, 0, 1e-12);
    // The eight x values average 21.25 and the y values 23.75.
    ExpectCubic(p.SegmentX(1), 8.75, 8.75, -11.25, -11.25, "moved x");
    ExpectCubic(p.SegmentY(1), 6.25, 6.25, 6.25, 6.25, "moved y");

    p.Rotate(std::numbers::pi / 2);
    EXPECT_NEAR(p.SegmentX(1)->p0, -6.25, 1e-12);
    EXPECT_NEAR(p.SegmentY(1)->p0, 8.75, 1e-12);
    p.Scale(2, -1);
    p.Translate(1, 2);
    EXPECT_NEAR(p.SegmentX(1)->p0, -11.5, 1e-12);
    EXPECT_NEAR(p.SegmentY(1)->p0, -6.75, 1e-12);
    // Transforms leave the current point alone.
    EXPECT_EQ(p.GetCurrentPoint(), NPOINT(10, 30));

    CBezierPath empty;
    empty.MoveCenter();
    EXPECT_EQ(empty.SegmentCount(), 0);
}

TEST(BezierPath, SegmentBoundsTruncatesControlPoints)
{
    CBezierPath p;
    p.SetCurrentPoint(-1.5, 2.7);
    p.CurveTo(4.9, 0.2, 3, 9.99, 1, 1);
    EXPECT_EQ(p.SegmentBounds(0), NRECT(-1, 0, 6, 10));
}

TEST(BezierPath, CopyKeepsTheTargetsMode)
{
    CBezierPath a;
    a.SetClipRect(NRECT(0, 0, 8, 8));
    a.MoveTo(1, 1);
    a.LineTo(2, 3);
    a.SetMode(1);
    CBezierPath b;
    b = a;
    EXPECT_EQ(b.GetMode(), 0);
    EXPECT_EQ(b.SegmentCount(), 2);
    EXPECT_TRUE(b.HasSubpaths());
    EXPECT_EQ(b.GetCurrentPoint(), NPOINT(2, 3));
    EXPECT_EQ(b.GetClipRect(), NRECT(0, 0, 8, 8));
}

TEST(BezierPath, AbsurdCoordinatesStayBounded)
{
    CBezierPath p;
    p.CurveTo(1e300, 1e300, -1e300, 1e300, 1e300, -1e300);
    EXPECT_LE(p.FlattenStepCount(0), kMaxSegmentSamples);
    EXPECT_LE(p.StrokeStepCount(0, 3), kMaxSegmentSamples);
    const NRECT b = p.SegmentBounds(0);
    EXPECT_LE(b.x, 0);

    CBezierPath q;
    q.CurveTo(0, 1e7, 1e7, 1e7, 1e7, 0);
    Points poly;
    q.ToPolyline(poly);
    EXPECT_GT(poly.size(), 1000u);
    EXPECT_LE(poly.size(), static_cast<size_t>(kMaxSegmentSamples) + 2);
}

} // namespace
} // namespace reru
