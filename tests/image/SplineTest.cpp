#include "image/Spline.h"

#include "image/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace reru {
namespace {

using Points = std::vector<NPOINT>;
constexpr double kPi = std::numbers::pi;

void ExpectCubic(const CBezier* b, double p0, double p1, double p2, double p3, const char* what)
{
    ASSERT_NE(b, nullptr) << what;
    EXPECT_NEAR(b->p0, p0, 1e-12) << what;
    EXPECT_NEAR(b->p1, p1, 1e-12) << what;
    EXPECT_NEAR(b->p2, p2, 1e-12) << what;
    EXPECT_NEAR(b->p3, p3, 1e-12) << what;
}

TEST(Spline, CatmullRomStepCount)
{
    const struct {
        double length;
        int steps;
    } cases[] = {{0.5, 1}, {1.9, 1}, {2, 5}, {15, 5}, {16, 8}, {30, 15}, {31, 6}, {100, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(CatmullRomStepCount(c.length), c.steps) << c.length;
    EXPECT_LE(CatmullRomStepCount(1e300), kMaxSegmentSamples);
}

TEST(Spline, CatmullRomPathOfTwoPoints)
{
    Points out = {{9, 9}};
    CatmullRomPath({{0, 0}, {100, 0}}, out);
    ASSERT_EQ(out.size(), 21u);
    EXPECT_EQ(out[0], NPOINT(0, 0));
    // x(t) = -100 t^3 + 150 t^2 + 50 t at t = 0.05
    EXPECT_EQ(out[1].x, 2.8625);
    EXPECT_EQ(out[20], NPOINT(100, 0));
    for (size_t i = 1; i < out.size(); ++i) {
        EXPECT_GT(out[i].x, out[i - 1].x) << i;
        EXPECT_EQ(out[i].y, 0) << i;
    }
}

TEST(Spline, CatmullRomPathDegenerateInput)
{
    Points out = {{1, 1}};
    CatmullRomPath({}, out);
    EXPECT_TRUE(out.empty());
    out = {{1, 1}};
    CatmullRomPath({{4, 4}}, out);
    EXPECT_TRUE(out.empty());
    // A piece of no length emits nothing; the last point still ends the output.
    CatmullRomPath({{5, 5}, {5, 5}}, out);
    EXPECT_EQ(out, (Points{{5, 5}}));
    CatmullRomPath({{5, 5}, {5, 5}, {15, 5}, {15, 5}}, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), NPOINT(5, 5));
    EXPECT_EQ(out.back(), NPOINT(15, 5));
}

TEST(Spline, CatmullRomPathPassesThroughEveryPoint)
{
    const Points pts = {{0, 0}, {40, 10}, {60, 50}, {20, 70}};
    Points out;
    CatmullRomPath(pts, out);
    for (const NPOINT& p : pts) {
        bool found = false;
        for (const NPOINT& q : out)
            found = found || (std::fabs(q.x - p.x) < 1e-9 && std::fabs(q.y - p.y) < 1e-9);
        EXPECT_TRUE(found) << p.x << "," << p.y;
    }
}

TEST(Spline, ExtendedPoint)
{
    EXPECT_EQ(ExtendedPoint({}, 3), NPOINT(0, 0));
    const Points two = {{1, 2}, {3, 4}};
    EXPECT_EQ(ExtendedPoint(two, -1), NPOINT(1, 2));
    EXPECT_EQ(ExtendedPoint(two, 2), NPOINT(3, 4));
    EXPECT_EQ(ExtendedPoint(two, 1), NPOINT(3, 4));

    const Points straight = {{0, 0}, {10, 0}, {20, 0}};
    NPOINT p = ExtendedPoint(straight, -1);
    EXPECT_NEAR(p.x, -2.5, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
    p = ExtendedPoint(straight, 3);
    EXPECT_NEAR(p.x, 22.5, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);

    // The end chord turns 90 degrees from the one before it, and the phantom
    // point turns 90 degrees further, a quarter chord beyond the end.
    const Points bend = {{0, 0}, {10, 0}, {10, 10}};
    p = ExtendedPoint(bend, 3);
    EXPECT_NEAR(p.x, 7.5, 1e-12);
    EXPECT_NEAR(p.y, 10, 1e-12);
}

TEST(Spline, TurnAngle)
{
    const struct {
        NPOINT a, b, c;
        double turn;
    } cases[] = {
        {{20, 0}, {10, 0}, {0, 0}, 0},
        {{10, 10}, {10, 0}, {0, 0}, kPi / 2},
        {{0, 0}, {10, 0}, {0, 0}, kPi},
        // Directions of 170 and -170 degrees are 20 degrees apart, not 340.
        {{10 + std::cos(-170 * kPi / 180), std::sin(-170 * kPi / 180)},
         {10, 0},
         {10 - std::cos(170 * kPi / 180), -std::sin(170 * kPi / 180)},
         20 * kPi / 180},
        {{5, 5}, {5, 5}, {5, 5}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TurnAngle(c.a, c.b, c.c), c.turn, 1e-12) << c.turn;
}

TEST(Spline, CatmullRomToBezierMatchesTheUniformSpline)
{
    const NPOINT p0(0, 0), p1(10, 5), p2(25, 0), p3(30, 20);
    CBezier x, y;
    CatmullRomToBezier(p0, p1, p2, p3, 1.0 / 6, x, y);
    EXPECT_EQ(x.p0, 10);
    EXPECT_EQ(x.p3, 25);
    EXPECT_EQ(y.p2, 0 - (20 - 5) / 6.0);
    for (double t : {0.0, 0.25, 0.5, 0.8, 1.0}) {
        const NPOINT c = CatmullRomPoint(p0, p1, p2, p3, t);
        EXPECT_NEAR(x.Evaluate(t), c.x, 1e-12) << t;
        EXPECT_NEAR(y.Evaluate(t), c.y, 1e-12) << t;
    }
}

TEST(Spline, OpenSpline)
{
    CBezierPath p;
    p.SetSpline({{3, 4}}, 1);
    EXPECT_EQ(p.SegmentCount(), 0);

    p.SetSpline({{0, 0}, {10, 5}}, 1);
    ASSERT_EQ(p.SegmentCount(), 1);
    ExpectCubic(p.SegmentX(0), 0, 0, 10, 10, "two points x");
    ExpectCubic(p.SegmentY(0), 0, 0, 5, 5, "two points y");

    // Inner control points at 0.6 x half the chord from each end.
    p.SetSpline({{0, 0}, {10, 0}, {20, 0}}, 1);
    ASSERT_EQ(p.SegmentCount(), 2);
    ExpectCubic(p.SegmentX(0), 0, 3, 7, 10, "collinear 0");
    ExpectCubic(p.SegmentX(1), 10, 13, 17, 20, "collinear 1");
    ExpectCubic(p.SegmentY(1), 0, 0, 0, 0, "collinear y");

    // Tangents follow the neighbours' chord, scaled to half this segment's chord.
    p.SetSpline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0.5);
    ASSERT_EQ(p.SegmentCount(), 3);
    const double k = 0.5 * 0.6 * 5 / std::sqrt(2.0);
    ExpectCubic(p.SegmentX(1), 10, 10 + k, 10 + k, 10, "middle x");
    ExpectCubic(p.SegmentY(1), 0, k, 10 - k, 10, "middle y");
}

TEST(Spline, CornerKeepingSpline)
{
    CBezierPath p;
    std::vector<bool> corners = {true};
    p.SetSplineCorners({{0, 0}, {10, 0}, {10, 10}}, 1, corners);
    ASSERT_EQ(p.SegmentCount(), 2);
    EXPECT_EQ(corners, std::vector<bool>(3, false));
    // 90 degrees at (10, 0): no tangent into or out of it.
    EXPECT_NEAR(p.SegmentX(0)->p2, 10, 1e-12);
    EXPECT_NEAR(p.SegmentY(0)->p2, 0, 1e-12);
    EXPECT_NEAR(p.SegmentX(1)->p1, 10, 1e-12);
    EXPECT_NEAR(p.SegmentY(1)->p1, 0, 1e-12);

    // Turning back by 120 degrees marks a corner.
    const double bx = 10 * std::cos(2 * kPi / 3), by = 10 * std::sin(2 * kPi / 3);
    p.SetSplineCorners({{0, 0}, {10, 0}, {20, 0}, {20 + bx, by}, {20 + 2 * bx, 2 * by}}, 1, corners);
    EXPECT_EQ(corners, (std::vector<bool>{false, false, true, false, false}));
    // The phantom neighbours repeat the end turns, so a list of three points
    // turning back marks its ends as well.
    p.SetSplineCorners({{0, 0}, {10, 0}, {10 + bx, by}}, 1, corners);
    EXPECT_EQ(corners, (std::vector<bool>{true, true, true}));

    // Gentle turns keep their tangents.
    p.SetSplineCorners({{0, 0}, {10, 0}, {20, 2}, {30, 6}}, 1, corners);
    EXPECT_EQ(corners, std::vector<bool>(4, false));
    EXPECT_GT(p.SegmentX(1)->p1, 10);
    EXPECT_GT(p.SegmentY(1)->p1, 0);

    // Too few points: nothing changes.
    p.SetSplineCorners({{1, 1}}, 1, corners);
    EXPECT_EQ(corners.size(), 4u);
    EXPECT_EQ(p.SegmentCount(), 3);
}

TEST(Spline, ClosedSpline)
{
    CBezierPath p;
    p.SetClosedSpline({{0, 0}, {10, 0}}, 1);
    EXPECT_EQ(p.SegmentCount(), 0);

    p.SetClosedSpline({{0, 0}, {10, 0}, {5, 10}}, 0);
    ASSERT_EQ(p.SegmentCount(), 3);
    ExpectCubic(p.SegmentX(2), 5, 5, 0, 0, "closing x");
    ExpectCubic(p.SegmentY(2), 10, 10, 0, 0, "closing y");

    const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    p.SetClosedSpline(square, 1);
    ASSERT_EQ(p.SegmentCount(), 4);
    // Point 0's neighbours wrap: tangent (10,0)-(0,10), scaled to 5, times 0.7.
    const double k = 0.7 * 5 / std::sqrt(2.0);
    ExpectCubic(p.SegmentX(0), 0, k, 10 - k, 10, "first x");
    ExpectCubic(p.SegmentY(0), 0, -k, -k, 0, "first y");
}

TEST(Spline, BuiltPathIsOneSubpath)
{
    // Flags left from an earlier path must not turn spline segments into moves.
    CBezierPath p;
    p.MoveTo(0, 0);
    p.LineTo(5, 5);
    p.SetSpline({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 1);
    EXPECT_EQ(p.SegmentCount(), 3);
    EXPECT_FALSE(p.HasSubpaths());
    std::vector<Points> set;
    p.ToPolygons(set);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].front(), NPOINT(0, 0));

    // A move appended afterwards starts a sub-path at its own index.
    p.MoveTo(50, 50);
    p.LineTo(60, 50);
    p.ToPolygons(set);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[1], (Points{{50, 50}, {60, 50}}));
}

} // namespace
} // namespace reru
