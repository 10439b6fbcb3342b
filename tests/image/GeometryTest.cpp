#include "image/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace reru {
namespace {

using Points = std::vector<NPOINT>;

TEST(Vector2, RotateTurnsPositiveXTowardsPositiveY)
{
    NPOINT v(1, 0);
    v.Rotate(std::numbers::pi / 2);
    EXPECT_NEAR(v.x, 0, 1e-15);
    EXPECT_DOUBLE_EQ(v.y, 1);

    NPOINT w(2, 3);
    w.Rotate(std::numbers::pi);
    EXPECT_NEAR(w.x, -2, 1e-14);
    EXPECT_NEAR(w.y, -3, 1e-14);

    // Rotating a point list about its own axis keeps lengths.
    NPOINT u(3, 4);
    u.Rotate(0.7);
    EXPECT_NEAR(u.Length(), 5, 1e-14);
}

TEST(Vector2, SetLengthCases)
{
    struct Case {
        NPOINT in;
        double len;
        NPOINT want;
    };
    const Case cases[] = {
        {{3, 4}, 5, {3, 4}},     // already that long: exactly unchanged
        {{0, 0}, 5, {0, 0}},     // no direction to stretch along
        {{3, 4}, 0, {0, 0}},
        {{3, 4}, 1, {0.6, 0.8}}, // unit length divides by the length
        {{3, 4}, 10, {6, 8}},
        {{3, 4}, -10, {6, 8}},   // the factor is a square root: direction is kept
        {{-6, 0}, 2, {-2, 0}},
    };
    for (const Case& c : cases) {
        NPOINT v = c.in;
        v.SetLength(c.len);
        EXPECT_EQ(v.x, c.want.x) << c.in.x << "," << c.in.y << " len " << c.len;
        EXPECT_EQ(v.y, c.want.y) << c.in.x << "," << c.in.y << " len " << c.len;
    }
}

TEST(Vector2, NormalizeLengthAndArithmetic)
{
    NPOINT zero;
    zero.Normalize();
    EXPECT_EQ(zero, NPOINT(0, 0));
    EXPECT_EQ(zero.Length(), 0);

    NPOINT v(0, -7);
    v.Normalize();
    EXPECT_EQ(v, NPOINT(0, -1));
    EXPECT_EQ(NPOINT(3, 4).Length(), 5);

    NPOINT m(2, 3);
    m *= NPOINT(-1, 4);
    EXPECT_EQ(m, NPOINT(-2, 12));
    m *= 0.5;
    EXPECT_EQ(m, NPOINT(-1, 6));
    m.Offset(1, -1);
    EXPECT_EQ(m, NPOINT(0, 5));
    EXPECT_EQ(NPOINT(1, 2) + NPOINT(3, 4), NPOINT(4, 6));
    EXPECT_EQ(NPOINT(1, 2) - NPOINT(3, 5), NPOINT(-2, -3));

    EXPECT_EQ(IPOINT(3, -4), IPOINT(3, -4));
    EXPECT_EQ(IPOINT().x, 0);
}

TSegment Seg(double x1, double y1, double x2, double y2)
{
    TSegment s;
    SetSegment(s, x1, y1, x2, y2);
    return s;
}

TEST(Geometry, SegmentRecord)
{
    TSegment s = Seg(1, 2, 3, 4);
    EXPECT_EQ(s.x1, 1);
    EXPECT_EQ(s.y2, 4);
    SetSegmentPoints(s, NPOINT(5, 6), NPOINT(7, 8));
    EXPECT_EQ(s.x1, 5);
    EXPECT_EQ(s.y1, 6);
    EXPECT_EQ(s.x2, 7);
    EXPECT_EQ(s.y2, 8);
    ClearSegment(s);
    EXPECT_EQ(s.x1, 0);
    EXPECT_EQ(s.y1, 0);
    EXPECT_EQ(s.x2, 0);
    EXPECT_EQ(s.y2, 0);
}

TEST(Geometry, LineIntersectionEveryBranch)
{
    struct Case {
        const char* what;
        TSegment a;
        TSegment b;
        bool found;
        NPOINT at;
    };
    const Case cases[] = {
        {"horizontal x vertical", Seg(0, 0, 10, 0), Seg(5, -5, 5, 5), true, {5, 0}},
        {"horizontal x horizontal", Seg(0, 0, 10, 0), Seg(0, 5, 10, 5), false, {}},
        {"horizontal x slanted", Seg(0, 4, 10, 4), Seg(0, 0, 8, 8), true, {4, 4}},
        {"vertical x horizontal", Seg(3, 0, 3, 9), Seg(-1, 2, 7, 2), true, {3, 2}},
        {"vertical x vertical", Seg(3, 0, 3, 9), Seg(4, 0, 4, 9), false, {}},
        {"vertical x slanted", Seg(6, 0, 6, 1), Seg(0, 0, 2, 1), true, {6, 3}},
        {"slanted x horizontal", Seg(0, 0, 2, 4), Seg(-9, 8, 9, 8), true, {4, 8}},
        {"slanted x vertical", Seg(0, 0, 2, 4), Seg(-1, -9, -1, 9), true, {-1, -2}},
        {"slanted x slanted", Seg(0, 0, 10, 10), Seg(0, 10, 10, 0), true, {5, 5}},
        {"parallel slanted", Seg(0, 0, 10, 10), Seg(0, 1, 10, 11), false, {}},
        // Coinciding ends count as horizontal through their y.
        {"point x vertical", Seg(2, 7, 2, 7), Seg(9, 0, 9, 1), true, {9, 7}},
    };
    for (const Case& c : cases) {
        NPOINT p(-99, -99);
        EXPECT_EQ(LineIntersection(c.a, c.b, p), c.found) << c.what;
        if (c.found) {
            EXPECT_DOUBLE_EQ(p.x, c.at.x) << c.what;
            EXPECT_DOUBLE_EQ(p.y, c.at.y) << c.what;
        }
    }
}

TEST(Geometry, PointOnLine)
{
    NPOINT p;
    PointOnLineAtY(Seg(0, 0, 4, 2), 3, p);
    EXPECT_EQ(p, NPOINT(6, 3));
    PointOnLineAtX(Seg(1, 1, 3, 5), 4, p);
    EXPECT_EQ(p, NPOINT(4, 7));
}

TEST(Geometry, PointToLineCases)
{
    struct Case {
        const char* what;
        TSegment s;
        NPOINT p;
        double dist;
        NPOINT foot;
    };
    const Case cases[] = {
        {"horizontal, point beyond the end", Seg(0, 2, 10, 2), {20, -3}, 5, {20, 2}},
        {"vertical", Seg(4, 0, 4, 1), {1, 9}, 3, {4, 9}},
        {"ends coincide", Seg(3, 3, 3, 3), {100, -50}, 0, {3, 3}},
        {"diagonal", Seg(0, 0, 10, 10), {10, 0}, std::sqrt(50.0), {5, 5}},
        {"point on the line", Seg(0, 0, 10, 5), {4, 2}, 0, {4, 2}},
    };
    for (const Case& c : cases) {
        double d = -1, fx = -1, fy = -1;
        PointToLine(c.s, c.p, d, fx, fy);
        EXPECT_NEAR(d, c.dist, 1e-12) << c.what;
        EXPECT_NEAR(fx, c.foot.x, 1e-12) << c.what;
        EXPECT_NEAR(fy, c.foot.y, 1e-12) << c.what;
    }
}

TEST(Geometry, ProjectsOntoSegmentIncludesEnds)
{
    const TSegment s = Seg(0, 0, 10, 0);
    EXPECT_TRUE(ProjectsOntoSegment(s, NPOINT(5, 7)));
    EXPECT_TRUE(ProjectsOntoSegment(s, NPOINT(0, -3)));
    EXPECT_TRUE(ProjectsOntoSegment(s, NPOINT(10, 3)));
    EXPECT_TRUE(ProjectsOntoSegment(s, NPOINT(10, 0)));
    EXPECT_FALSE(ProjectsOntoSegment(s, NPOINT(-0.001, 3)));
    EXPECT_FALSE(ProjectsOntoSegment(s, NPOINT(10.5, 0)));
    EXPECT_TRUE(ProjectsOntoSegment(Seg(0, 0, 10, 10), NPOINT(10, 0)));
    EXPECT_FALSE(ProjectsOntoSegment(Seg(0, 0, 10, 10), NPOINT(11, 10)));
}

TEST(Geometry, NearestVertexTiesGoToTheLaterPoint)
{
    int index = -5;
    EXPECT_EQ(NearestVertex({}, 3, 4, index), 0);
    EXPECT_EQ(index, 0);

    const Points pts = {{0, 0}, {10, 0}, {4, 4}, {0, 10}};
    EXPECT_DOUBLE_EQ(NearestVertex(pts, 5, 5, index), std::sqrt(2.0));
    EXPECT_EQ(index, 2);
    // (0,0) and (10,0) both lie sqrt(34) away from (5,-3); (4,4) lies further.
    EXPECT_EQ(NearestVertex(pts, 5, -3, index), std::sqrt(34.0));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(NearestVertex({{7, 7}}, 7, 8, index), 1);
    EXPECT_EQ(index, 0);
}

TEST(Geometry, NearestEdgeOpenAndClosed)
{
    int index = 99;
    double fx = -1, fy = -1;
    // Beyond the end of an open polyline's only edge: no edge qualifies.
    EXPECT_EQ(NearestEdge({{0, 0}, {10, 0}}, false, 15, 3, index, fx, fy), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(NearestEdge({}, true, 1, 1, index, fx, fy), 0);
    EXPECT_EQ(index, -1);

    const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(NearestEdge(square, false, 1, 6, index, fx, fy), 4);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(fx, 1);
    EXPECT_EQ(fy, 10);
    // Closed: the edge back from the last point to the first takes part.
    EXPECT_EQ(NearestEdge(square, true, 1, 6, index, fx, fy), 1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(fx, 0);
    EXPECT_EQ(fy, 6);
    // Equally near edges: the first one found keeps the place.
    EXPECT_EQ(NearestEdge(square, true, 5, 5, index, fx, fy), 5);
    EXPECT_EQ(index, 0);
}

TEST(Geometry, NearestEdgeRepeatedPointDoesNotCaptureTheSearch)
{
    // Vector objects may hold a point twice in a row; that zero-length edge
    // lies at the point itself, not everywhere.
    const Points pts = {{0, 0}, {10, 0}, {10, 0}, {10, 10}};
    int index = -1;
    double fx = 0, fy = 0;
    EXPECT_EQ(NearestEdge(pts, false, 4, 1, index, fx, fy), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(NearestEdge(pts, false, 12, 5, index, fx, fy), 2);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(NearestEdge(pts, false, 13, -4, index, fx, fy), 5);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(fx, 10);
    EXPECT_EQ(fy, 0);
}

TEST(Geometry, PolygonOrientation)
{
    const Points clockwise = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Points counter(clockwise.rbegin(), clockwise.rend());
    EXPECT_EQ(PolygonOrientation(clockwise), -1);
    EXPECT_EQ(PolygonOrientation(counter), 1);
    EXPECT_EQ(PolygonOrientation({{0, 0}, {5, 5}, {10, 10}}), 0);
    EXPECT_EQ(PolygonOrientation({{0, 0}, {5, 5}}), 0);
    EXPECT_EQ(PolygonOrientation({{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}), -1);
    // A fan whose concave top has more reflex corners than the outline has
    // convex ones: still clockwise, as its area says.
    const Points fan = {{0, 0}, {10, 7}, {20, 12}, {30, 15}, {40, 16}, {50, 16},
                        {60, 15}, {70, 12}, {80, 7}, {100, 0}, {50, 90}};
    EXPECT_EQ(PolygonOrientation(fan), -1);
    EXPECT_EQ(PolygonOrientation(Points(fan.rbegin(), fan.rend())), 1);
}

TEST(Geometry, ConvexTestAndGeneralPolygonTestOnBordersAndNotches)
{
    const std::vector<NPOINT> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<NPOINT> squareBack = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    // A U open at the top: the notch (3 .. 7, 0 .. 7) is outside.
    const std::vector<NPOINT> u = {{0, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        double x, y;
        int convex;   // IsInsideConvexPolygon on the square, either direction
        bool general; // PointInOrOnPolygon on the U
    } cases[] = {
        {5, 5, 1, false},   // the notch
        {5, 8, 1, true},    // the bar under it
        {1, 1, 1, true},    // an arm
        {0, 5, 1, true},    // the left border
        {10, 10, 1, true},  // a corner
        {5, 7, 1, true},    // the notch's floor is border
        {3, 3, 1, true},    // the notch's wall is border
        {11, 5, -1, false}, // outside everything
        {5, -0.5, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInsideConvexPolygon(square, c.x, c.y), c.convex) << c.x << "," << c.y;
        EXPECT_EQ(IsInsideConvexPolygon(squareBack, c.x, c.y), c.convex) << c.x << "," << c.y;
        EXPECT_EQ(PointInOrOnPolygon(u, c.x, c.y), c.general) << c.x << "," << c.y;
    }
    // The convex test misses a point in an arm of the U, which is why
    // outlines are hit with the general test.
    EXPECT_EQ(IsInsideConvexPolygon(u, 1, 1), -1);
    EXPECT_EQ(IsInsideConvexPolygon({{0, 0}, {10, 0}}, 5, 0), 0);
    EXPECT_FALSE(PointInOrOnPolygon({{0, 0}, {10, 0}}, 5, 0));
}

} // namespace
} // namespace reru
