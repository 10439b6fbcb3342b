/*
 * Builds outlines with CShape and bands with CShape2 and compares their points, in order, with
 * coordinates worked out by hand. The y axis points down, so a positive angle turns +x towards +y
 * and the listed rectangles run clockwise on the canvas. One shape object is often reused within a
 * test, which also checks that a setter replaces the earlier outline. Exact comparison serves
 * where the arithmetic is exact, and a tolerance where sines, cosines or roots come in.
 */
#include "image/Shape.h"

#include "image/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace reru {
namespace {

using Points = std::vector<NPOINT>;
constexpr double kPi = std::numbers::pi;

// Order and starting point count, not just the set of points. The size check leaves this helper on
// a mismatch, before the loop could read past the shorter list; the calling test itself goes on.
void ExpectNear(const Points& got, const Points& want, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
    }
}

// Twice the signed area; positive for clockwise on the canvas.
double Area2(const Points& p)
{
    // The modulo joins the last point to the first, so the path need not repeat its start. The
    // square (0, 0), (10, 0), (10, 10), (0, 10) gives 200, and an empty path gives 0.
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const NPOINT& q = p[(i + 1) % p.size()];
        a += p[i].x * q.y - q.x * p[i].y;
    }
    return a;
}

TEST(Shape, RectanglesAboutTheirCentre)
{
    CShape s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s.GetBounds().IsZero());
    s.SetRect(10, 20, 8, 4, 0);
    EXPECT_EQ(s.GetPoints(), (Points{{6, 18}, {14, 18}, {14, 22}, {6, 22}}));

    // The same corners sit at the even indices, with the edge midpoints between them.
    s.SetRect8(10, 20, 8, 4, 0);
    EXPECT_EQ(s.GetPoints(), (Points{{6, 18}, {10, 18}, {14, 18}, {14, 20}, {14, 22}, {10, 22}, {6, 22}, {6, 20}}));

    // A quarter turn towards +y: the top-left corner swings to the top right.
    s.SetRect(10, 20, 8, 4, kPi / 2);
    // The turn maps an offset (dx, dy) to (-dy, dx): the corner at (-4, -2) goes to (2, -4), which
    // is (12, 16) on the canvas.
    ExpectNear(s.GetPoints(), {{12, 16}, {12, 24}, {8, 24}, {8, 16}});
}

TEST(Shape, RoundRect)
{
    CShape s;
    // The last argument is a share of half the shorter side: 1 gives radius 100 here, and 0.5 on a
    // 100 x 40 shape gives 10. Each of the four corners adds one point more than its arc steps.
    s.SetRoundRect(0, 0, 200, 200, 0, 1);
    // r = 100 and trunc(100 pi / 16) = 19 arc steps: the shape is a circle.
    ASSERT_EQ(s.GetPoints().size(), 4u * 20);
    for (const NPOINT& p : s.GetPoints())
        EXPECT_NEAR(p.Length(), 100, 1e-9);
    EXPECT_NEAR(s.GetPoints()[0].x, 0, 1e-12);
    EXPECT_NEAR(s.GetPoints()[0].y, -100, 1e-12);
    EXPECT_EQ(PolygonOrientation(s.GetPoints()), -1);

    // No radius: every arc collapses onto its corner, 16 steps still taken.
    s.SetRoundRect(50, 50, 40, 20, 0, 0);
    ASSERT_EQ(s.GetPoints().size(), 4u * 17);
    for (int i = 1; i < 17; ++i)
        EXPECT_EQ(s.GetPoints()[i], NPOINT(70, 40)) << i;

    // Arc points lie on circles of radius r about the inset corners.
    s.SetRoundRect(0, 0, 100, 40, 0, 0.5);  // r = 10
    // This refers to the points inside s, which is why the turned outline below is built in a
    // second shape.
    const Points& p = s.GetPoints();
    ASSERT_EQ(p.size(), 4u * 17);
    const NPOINT centres[] = {{40, -10}, {40, 10}, {-40, 10}, {-40, -10}};
    // The loop stops at 15 because index 17 + i already belongs to the next side at i = 16, and
    // for the last side it would lie past the end.
    for (int side = 0; side < 4; ++side)
        for (int i = 1; i < 16; ++i)
            EXPECT_NEAR((p[side * 17 + 1 + i] - centres[side]).Length(), 10, 1e-9) << side << " " << i;

    // The angle turns the finished outline about the centre.
    CShape turned;
    turned.SetRoundRect(0, 0, 100, 40, kPi, 0.5);
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(turned.GetPoints()[i].x, -p[i].x, 1e-9);
        EXPECT_NEAR(turned.GetPoints()[i].y, -p[i].y, 1e-9);
    }
}

TEST(Shape, EllipsePointCountsAndPlacement)
{
    // Small sizes still get 32 points, and a zero size is not treated as an empty shape.
    const struct {
        double w, h;
        size_t count;
    } cases[] = {{10, 10, 32}, {100, 100, 39}, {2000, 100, 512}, {0, 0, 32}};
    CShape s;
    for (const auto& c : cases) {
        s.SetEllipse(5, 6, c.w, c.h, 0.3);
        EXPECT_EQ(s.GetPoints().size(), c.count) << c.w << "x" << c.h;
    }
    s.SetEllipse(5, 6, 40, 20, kPi / 2);
    for (const NPOINT& p : s.GetPoints()) {
        // Turned a quarter: the long axis runs along y.
        const double u = (p.y - 6) / 20, v = (p.x - 5) / 10;
        EXPECT_NEAR(u * u + v * v, 1, 1e-12);
    }
    EXPECT_NEAR(s.GetPoints()[0].x, 5, 1e-12);
    EXPECT_NEAR(s.GetPoints()[0].y, 26, 1e-12);
}

TEST(Shape, Star)
{
    CShape s;
    // Radius 8 with ratio 0.5 puts the inner points at 4. Five tips make ten points, 36 degrees
    // apart, starting straight up.
    s.SetStar(10, 10, 8, 0.5, 5);
    const Points& p = s.GetPoints();
    ASSERT_EQ(p.size(), 10u);
    EXPECT_NEAR(p[0].x, 10, 1e-12);
    EXPECT_NEAR(p[0].y, 2, 1e-12);
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR((p[i] - NPOINT(10, 10)).Length(), i % 2 ? 4 : 8, 1e-12) << i;
        // atan2 answers within -pi to pi, so the expected angle is folded into the same range:
        // point 8 lies at 198 degrees and is compared as -162.
        EXPECT_NEAR(std::atan2(p[i].y - 10, p[i].x - 10), std::remainder(-kPi / 2 + i * kPi / 5, 2 * kPi), 1e-12)
            << i;
    }
    // The shape still holds ten points here, so a refused star has to clear them.
    s.SetStar(0, 0, 1, 1, 0);
    EXPECT_TRUE(s.IsEmpty());
    s.SetStar(0, 0, 1, 1, 2000000000);  // 2 x tips would overflow
    EXPECT_TRUE(s.IsEmpty());
}

TEST(Shape, LineShapes)
{
    CShape s;
    s.SetTaperedLine(0, 0, 2, 10, 0, 1);
    EXPECT_EQ(s.GetPoints(), (Points{{0, 2}, {0, -2}, {10, -1}, {10, 1}}));
    s.SetWedge(0, 0, 0, 10, 3);
    EXPECT_EQ(s.GetPoints(), (Points{{-3, 0}, {3, 0}, {0, 10}}));

    // A middle section that would run past an end is moved, not shortened: centre 0.1 with span
    // 0.4 would start at -0.1 and becomes 0 to 0.4.
    const struct {
        double centre, span, u0, u1;
    } spindles[] = {{0.5, 0.4, 0.3, 0.7}, {0.1, 0.4, 0, 0.4}, {0.9, 0.4, 0.6, 1}};
    for (const auto& c : spindles) {
        s.SetSpindle(0, 0, 10, 0, 1, c.centre, c.span);
        ExpectNear(s.GetPoints(), {{0, 0}, {10 * c.u0, 1}, {10 * c.u1, 1}, {10, 0}, {10 * c.u1, -1}, {10 * c.u0, -1}});
    }
}

TEST(Shape, ThickLine)
{
    CShape s;
    // Thickness 2 puts each side 1 away from the path. The outline goes out along one side and
    // back along the other, and the corner at (10, 0) becomes (9, 1) inside and (11, -1) outside.
    s.SetThickLine({{0, 0}, {10, 0}, {10, 10}}, 2);
    EXPECT_EQ(s.GetPoints(), (Points{{0, 1}, {9, 1}, {9, 10}, {11, 10}, {11, -1}, {0, -1}}));

    // Collinear: parallel offset edges have no intersection, the plain offset stands.
    s.SetThickLine({{0, 0}, {5, 0}, {10, 0}}, 4);
    EXPECT_EQ(s.GetPoints(), (Points{{0, 2}, {5, 2}, {10, 2}, {10, -2}, {5, -2}, {0, -2}}));

    s.SetThickLine({{3, 3}}, 4);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(Shape, ThickLineWithRepeatedPointHasNoSpike)
{
    // A point clicked twice makes a zero-length edge; the joint must stay by
    // the path instead of being thrown along the neighbouring edge.
    CShape s;
    s.SetThickLine({{0, 0}, {10, 0}, {10, 0}, {20, 1}}, 2);
    ASSERT_EQ(s.GetPoints().size(), 8u);
    for (const NPOINT& p : s.GetPoints()) {
        EXPECT_GE(p.x, -0.01);
        EXPECT_LE(p.x, 20.2);
        EXPECT_GE(p.y, -1.01);
        EXPECT_LE(p.y, 2.01);
    }
    // Four path points give eight outline points, so 2 and 5 are the two sides of the repeated
    // point.
    EXPECT_NEAR(s.GetPoints()[2].x, 10, 0.2);
    EXPECT_NEAR(s.GetPoints()[5].x, 10, 0.2);
}

TEST(Shape, ThickLoop)
{
    CShape s;
    // A loop must end on its first point; this path does not and yields nothing.
    s.SetThickLoop({{0, 0}, {10, 0}, {5, 5}}, 2);
    EXPECT_TRUE(s.IsEmpty());

    s.SetThickLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2);
    // The outer ring runs against the inner one, and both repeat their first point.
    EXPECT_EQ(s.GetPoints(), (Points{{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1},
                                     {-1, -1}, {-1, 11}, {11, 11}, {11, -1}, {-1, -1}}));
}

TEST(Shape, PointTransforms)
{
    CShape s;
    s.Resize(2);
    EXPECT_EQ(s.GetPoints(), (Points{{0, 0}, {0, 0}}));
    s.GetPoints() = {{1, 2}, {3, -4}};
    // Scales before it shifts: (1, 2) becomes (10 + 2 * 1, 20 - 1 * 2).
    s.Transform(10, 20, 2, -1);
    EXPECT_EQ(s.GetPoints(), (Points{{12, 18}, {16, 24}}));
    s.RotateAbout(12, 18, kPi / 2);
    ExpectNear(s.GetPoints(), {{12, 18}, {6, 22}});
    s.RotatePoints(kPi);
    ExpectNear(s.GetPoints(), {{-12, -18}, {-6, -22}});
    s.Close();
    EXPECT_EQ(s.GetPoints().size(), 3u);
    EXPECT_EQ(s.GetPoints()[2], s.GetPoints()[0]);
    s.Resize(0);
    s.Close();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(Shape2, InsideBandOfASquareEitherWinding)
{
    const Points cw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Points ccw(cw.rbegin(), cw.rend());
    CShape2 band;
    // With true the full width lies inside the path, which is kept as the second polygon; with
    // false half the width goes to each side.
    band.SetOutline(cw, 2, true);
    ASSERT_EQ(band.GetPolygons().size(), 2u);
    EXPECT_EQ(band.GetPolygons()[0], (Points{{2, 2}, {8, 2}, {8, 8}, {2, 8}}));
    EXPECT_EQ(band.GetPolygons()[1], cw);

    band.SetOutline(ccw, 2, true);
    EXPECT_EQ(band.GetPolygons()[0], (Points{{2, 8}, {8, 8}, {8, 2}, {2, 2}}));
    EXPECT_EQ(band.GetPolygons()[1], ccw);

    band.SetOutline(cw, 2, false);
    EXPECT_EQ(band.GetPolygons()[0], (Points{{1, 1}, {9, 1}, {9, 9}, {1, 9}}));
    EXPECT_EQ(band.GetPolygons()[1], (Points{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}));

    band.SetOutline({}, 2, true);
    ASSERT_EQ(band.GetPolygons().size(), 2u);
    EXPECT_TRUE(band.GetPolygons()[0].empty());
}

TEST(Shape2, InsideBandOfAConcaveOutline)
{
    // More reflex corners than convex ones along the concave top.
    const Points fan = {{0, 0}, {10, 7}, {20, 12}, {30, 15}, {40, 16}, {50, 16},
                        {60, 15}, {70, 12}, {80, 7}, {100, 0}, {50, 90}};
    for (bool reversed : {false, true}) {
        const Points path = reversed ? Points(fan.rbegin(), fan.rend()) : fan;
        CShape2 band;
        band.SetOutline(path, 2, true);
        const double outer = std::fabs(Area2(path));
        const double inner = std::fabs(Area2(band.GetPolygons()[0]));
        // A smaller area shows that the band went inwards, and more than half shows that it did
        // not collapse. Both values are doubled areas, and fabs drops the sign that reversing the
        // path flips.
        EXPECT_LT(inner, outer) << reversed;
        EXPECT_GT(inner, 0.5 * outer) << reversed;
    }
}

} // namespace
} // namespace reru
