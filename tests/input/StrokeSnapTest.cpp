/*
 * Tests how drawing guides move stroke points. Axis, parallel and perspective guides wait until
 * the stroke has gone far enough or ends, take one decision for it and then also move the points
 * drawn before. Radial, vanishing, concentric and curve guides are tried on single points through
 * SnapSample. The tests write the guide's settings into the shared align object and read the
 * outcome back from it: perpendicular, axis, lastCurveIndex or pick3D. The mouse press position
 * anchors the snapped line, so it must be set before samples are fed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "document/MangaVector.h"
#include "document/VectorDrawOption.h"
#include "objects/scene3d/Objects3DList.h"
#include "tests/input/StrokeTestSupport.h"

using namespace reru;

namespace {

constexpr double kPi = std::numbers::pi;

// A stroke fixture with one guide switched on. The press is written directly, as no button event
// is sent, and it matches the first sample of the strokes that start at (50, 50).
struct SnapFixture : it::StrokeFixture {
    explicit SnapFixture(int kind)
    {
        align.SetSnapMode(kind);
        event.GetMouse()->press = CVector2<double>(50, 50);
    }
    // The stroke's points back in canvas pixels.
    const std::vector<TStrokePoint>& Points() { return Stroke().GetPoints(); }
};

TEST(StrokeSnap, AParallelStrokeFarFromTheAngleIsDrawnAcrossIt)
{
    // The guide runs at 0 degrees; the stroke leaves at 70 degrees (dot 0.34).
    SnapFixture f(SnapParallel);
    f.align.angle = 0.0;
    // cos 70° is 0.34, too little agreement with the level guide, so the stroke is taken to run
    // across it.
    const double a = 70.0 * kPi / 180.0;
    for (int i = 0; i < 6; ++i)
        f.Sample(50 + 5 * i * std::cos(a), 50 + 5 * i * std::sin(a), 1.0);
    ASSERT_TRUE(f.Brush().snapDecided);
    EXPECT_EQ(f.align.perpendicular, 1);
    // The stored direction is that of the hand's movement, not of the line the points are moved
    // to.
    EXPECT_NEAR(f.Brush().strokeDirection.x, std::cos(a), 0.05);
    // Every point, those before the decision too, lies on the vertical line
    // through the press point, at its distance from it.
    for (const TStrokePoint& p : f.Points())
        EXPECT_NEAR(p.x, 50.0, 1e-9);
    // Shows that the points spread along the line instead of collapsing onto the press: the last
    // raw sample is 25 pixels away from it.
    EXPECT_GT(f.Points().back().y, 60.0);
}

TEST(StrokeSnap, AParallelStrokeNearTheAngleFollowsIt)
{
    SnapFixture f(SnapParallel);
    f.align.angle = kPi / 4;
    const double a = 30.0 * kPi / 180.0; // dot with 45 degrees: 0.97
    for (int i = 0; i < 6; ++i)
        f.Sample(50 + 5 * i * std::cos(a), 50 + 5 * i * std::sin(a), 1.0);
    ASSERT_TRUE(f.Brush().snapDecided);
    EXPECT_EQ(f.align.perpendicular, 0);
    // Equal offsets in x and y from (50, 50) mean that the point is on the 45 degree line.
    for (const TStrokePoint& p : f.Points())
        EXPECT_NEAR(p.x - 50.0, p.y - 50.0, 1e-9);
}

TEST(StrokeSnap, TheDecisionRedrawsTheStartUnlessTheBrushBuildsUp)
{
    const struct {
        int kind;
        // Whether paint is found next to the press point after the decision. The pen draws the
        // early part again on the guide; the air brush, whose paint builds up, does not.
        bool startShown;
    } cases[] = {{BrushPen, true}, {BrushAir, false}};
    for (const auto& c : cases) {
        SnapFixture f(SnapParallel);
        f.pen.SetKind(c.kind);
        f.pen.SetSize(6.0);
        f.align.angle = 0.0;
        const double a = 70.0 * kPi / 180.0;
        for (int i = 0; i < 7; ++i)
            f.Sample(50 + 5 * i * std::cos(a), 50 + 5 * i * std::sin(a), 1.0);
        ASSERT_TRUE(f.Brush().snapDecided);
        EXPECT_EQ((f.Layer().GetTile32().GetPixel(50, 51) >> 24) != 0, c.startShown) << c.kind;
        EXPECT_NE(f.Layer().GetTile32().GetPixel(50, 66) >> 24, 0u) << c.kind;
        // Nothing is left off the guide.
        EXPECT_EQ(f.Layer().GetTile32().GetPixel(55, 60) >> 24, 0u) << c.kind;
    }
}

TEST(StrokeSnap, AnExactDiagonalWithTheAxisGuideBecomesVertical)
{
    SnapFixture f(SnapAxis);
    // Equal steps in x and y are a tie, and the tie goes to the vertical axis, value 1.
    for (int i = 0; i < 6; ++i)
        f.Sample(50 + 4 * i, 50 + 4 * i, 1.0);
    ASSERT_TRUE(f.Brush().snapDecided);
    EXPECT_EQ(f.align.axis, 1);
    for (const TStrokePoint& p : f.Points())
        EXPECT_DOUBLE_EQ(p.x, 50.0);
}

TEST(StrokeSnap, AMostlyLevelStrokeWithTheAxisGuideBecomesHorizontal)
{
    SnapFixture f(SnapAxis);
    for (int i = 0; i < 6; ++i)
        f.Sample(50 + 5 * i, 50 + 2 * i, 1.0);
    // The stroke goes 25 across and 10 down, so the level axis, value 0, wins.
    EXPECT_EQ(f.align.axis, 0);
    for (const TStrokePoint& p : f.Points())
        EXPECT_DOUBLE_EQ(p.y, 50.0);
}

TEST(StrokeSnap, TheDecisionWaitsForFifteenViewPixelsOrTheStrokeEnd)
{
    SnapFixture f(SnapAxis);
    // 12 pixels at zoom 1: not yet.
    for (int i = 0; i < 5; ++i)
        f.Sample(50 + 3 * i, 50 + 1 * i, 1.0);
    EXPECT_FALSE(f.Brush().snapDecided);
    // Set to the wrong answer on purpose. The stroke goes 12 across and 4 down, so a 0 after End
    // can only come from a decision taken there.
    f.align.axis = 1;
    EXPECT_GT(f.Points().back().y, 50.0) << "undecided samples are left where they are";
    f.End(62, 54);
    EXPECT_EQ(f.align.axis, 0) << "the end took the decision";
    EXPECT_EQ(f.Undo().GetCount(), 1);
}

TEST(StrokeSnap, RadialAndVanishingGuidesKeepEachSamplesDistanceOnTheRayThroughThePress)
{
    const int kinds[] = {SnapRadial, SnapVanishing};
    for (int kind : kinds) {
        SnapFixture f(kind);
        // Both centre fields get the same point, so one set of expected numbers serves both kinds.
        f.align.centre = IPOINT(10, 20);
        f.align.vanishingPoint = IPOINT(10, 20);
        f.event.GetMouse()->press = CVector2<double>(40, 60); // direction (3, 4) / 5
        TStrokePoint p;
        // The sample is 13 to the right of the centre. It keeps that distance but moves onto the
        // ray through the press, whose direction is (30, 40) / 50 = (0.6, 0.8).
        p.x = 10 + 13;
        p.y = 20;
        f.Brush().SnapSample(p);
        EXPECT_NEAR(p.x, 10 + 13 * 0.6, 1e-9) << kind;
        EXPECT_NEAR(p.y, 20 + 13 * 0.8, 1e-9) << kind;
    }
}

TEST(StrokeSnap, ConcentricSamplesLandOnTheCircle)
{
    SnapFixture f(SnapConcentric);
    f.align.centre = IPOINT(100, 50);
    f.align.radius = 30;
    // Distances from the centre are 50, 10 and about 14.1, so points come from outside and inside
    // the circle of radius 30. Snapping changes the distance and keeps the angle.
    const double samples[][2] = {{150, 50}, {100, 60}, {90, 40}};
    for (const auto& s : samples) {
        TStrokePoint p;
        p.x = s[0];
        p.y = s[1];
        const double before = std::atan2(s[1] - 50, s[0] - 100);
        f.Brush().SnapSample(p);
        EXPECT_NEAR(std::hypot(p.x - 100, p.y - 50), 30.0, 1e-9);
        EXPECT_NEAR(std::atan2(p.y - 50, p.x - 100), before, 1e-9);
    }
}

TEST(StrokeSnap, TheCurveGuideFollowsNearbyPointsAcrossTheSeamOfAClosedCurve)
{
    SnapFixture f(SnapCurve);
    // 40 points on a circle drawn in the window; at zoom 1 without scrolling
    // window and canvas pixels are the same here.
    const NPOINT origin = f.view.CanvasToScreen(0, 0);
    for (int i = 0; i < 40; ++i) {
        const double a = i * 2 * kPi / 40;
        f.align.curveScreen.emplace_back(origin.x + 100 + 40 * std::cos(a), origin.y + 50 + 40 * std::sin(a));
    }
    TStrokePoint p;
    p.x = 141;
    p.y = 51;
    f.Brush().SnapSample(p);
    EXPECT_EQ(f.align.lastCurveIndex, 0);
    EXPECT_NEAR(p.x, 140.0, 1e-6);

    // From index 0 a point near index 20 is out of reach on an open curve...
    f.align.lastCurveIndex = 2;
    p.x = 60;
    p.y = 50;
    f.Brush().SnapSample(p);
    // (60, 50) is the place of index 20, but the search looks at nearby indices. From 2 it gets 8
    // points further, to 10, the closest to 20 within its reach.
    EXPECT_EQ(f.align.lastCurveIndex, 10);
    // ...and on a closed one index 38 is two points from index 0.
    f.align.curveClosed = 1;
    f.align.lastCurveIndex = 0;
    const double a38 = 38 * 2 * kPi / 40;
    p.x = 100 + 41 * std::cos(a38);
    p.y = 50 + 41 * std::sin(a38);
    f.Brush().SnapSample(p);
    // Going backwards across the seam, 38 is two steps before 0, which is well within reach.
    EXPECT_EQ(f.align.lastCurveIndex, 38);
    f.align.curveClosed = 0;
    f.align.lastCurveIndex = 0;
    f.Brush().SnapSample(p);
    EXPECT_EQ(f.align.lastCurveIndex, 0) << "an open curve does not wrap";

    // The stroke end forgets where the curve was followed.
    f.Sample(141, 51, 1.0);
    f.End(141, 51);
    // -1 stands for no position on the curve, so the next stroke is not held near the place where
    // this one stopped.
    EXPECT_EQ(f.align.lastCurveIndex, -1);
}

TEST(StrokeSnap, WithoutASceneThePerspectiveGuideLeavesSamplesWhereTheyAre)
{
    SnapFixture f(SnapPerspective3D);
    for (int i = 0; i < 6; ++i)
        f.Sample(50 + 5 * i, 50 + 3 * i, 1.0);
    // The decision counts as taken although no vanishing point was found, and the points keep
    // their raw positions: 50 + 3 * 5 = 65.
    EXPECT_TRUE(f.Brush().snapDecided);
    EXPECT_EQ(f.align.pick3D.found, -1);
    EXPECT_DOUBLE_EQ(f.Points().back().y, 65.0);
}

TEST(StrokeSnap, APerspectiveStrokeFollowsTheRayFromTheScenesVanishingPoint)
{
    SnapFixture f(SnapPerspective3D);
    // Remembered because the vector layer is added for the guide alone; the stroke has to go to
    // the original layer, which is made current again before the samples.
    const int paint = f.engine.GetLayers().ActiveIndex();
    int index = 0;
    CMangaLayer* layer = f.engine.AddVectorLayer(index, false);
    ASSERT_NE(layer, nullptr);
    CMangaVector* guide = f.engine.InsertVector(layer, 0);
    guide->Set3D(L"3D");
    guide->GetObjects3D()->AddBox(CObject3D::DefaultColor());
    // Drawn once as the canvas does at zoom 1, the box's depth edges leave
    // their vanishing point above the middle of the guide's box.
    CImage32 target(200, 100);
    TVectorDrawOption option;
    option.handles = true;
    // The vanishing points come out of this drawing with handles and are then mapped to the
    // canvas, so both calls must come before the first sample.
    ASSERT_TRUE(guide->Render(target, option));
    guide->GetScene3D().MapGuides(guide->GetSceneClipOffset(), 1.0, guide->GetSceneOrigin());
    f.engine.SetCurrentLayer(paint);

    // A stroke from (50, 50) heading roughly for the vanishing point.
    for (int i = 0; i < 6; ++i)
        f.Sample(50 + 5 * i, 50 - 4 * i, 1.0);
    ASSERT_TRUE(f.Brush().snapDecided);
    EXPECT_EQ(f.align.pick3D.found, 0);
    const int vp = f.align.pick3D.vanishingPoint;
    const std::vector<CVector2<double>>& points = guide->GetScene3D().GetVanishingPoints();
    // The range is asserted because the value is used as an index just below.
    ASSERT_GE(vp, 0);
    ASSERT_LT(vp, int(points.size()));
    const CVector2<double> v = points[size_t(vp)];
    EXPECT_NEAR(v.x, 320.0, 1e-6);
    EXPECT_LT(v.y, 0.0);
    // Every point lies on the ray from it through the press point.
    for (const TStrokePoint& p : f.Points()) {
        // The cross product divided by the distance from the press to the vanishing point is the
        // point's distance from the line through both, in pixels.
        const double cross = (p.x - v.x) * (50 - v.y) - (p.y - v.y) * (50 - v.x);
        EXPECT_NEAR(cross / std::hypot(50 - v.x, 50 - v.y), 0.0, 1e-6) << p.x << "," << p.y;
    }
}

TEST(StrokeSnap, OrientAngleTurnsAnAngleThatPointsAlongTheVector)
{
    const struct {
        // The angle is turned by half a circle if its direction has a positive dot product with
        // (dx, dy). For (1, 1) and 90 degrees the direction is (0, 1) and the dot product 1, so it
        // becomes 270 degrees, without wrapping. Zero or negative leaves it alone.
        double dx, dy, angle, expected;
    } cases[] = {
        {1, 0, 0.0, kPi},
        {-1, 0, 0.0, 0.0},
        {0, 1, 0.0, 0.0}, // at right angles: dot 0
        {1, 1, kPi / 2, kPi / 2 + kPi},
    };
    for (const auto& c : cases) {
        double angle = c.angle;
        CMangaEventBrush::OrientAngle(c.dx, c.dy, angle);
        EXPECT_NEAR(angle, c.expected, 1e-12) << c.dx << "," << c.dy;
    }
}

TEST(StrokeSnap, SnappingNeedsAGuideAndFreehand)
{
    SnapFixture f(SnapNone);
    EXPECT_FALSE(f.Brush().SnapActive());
    f.align.SetSnapMode(SnapAxis);
    EXPECT_TRUE(f.Brush().SnapActive());
    // The axis guide is still set here; a brush shape other than freehand is enough to stop
    // snapping.
    f.control.brushShapeMode = BrushShapeLine;
    EXPECT_FALSE(f.Brush().SnapActive());
}

TEST(StrokeSnap, SnappingSwitchesTheStabiliserAndAveragingOff)
{
    SnapFixture f(SnapAxis);
    f.control.correction = 6;
    // PrepareStroke copies the settings into the stroke, so it is called again after each change.
    // With a guide on, the correction of 6 is ignored and the average count is 0.
    f.Brush().PrepareStroke(false);
    EXPECT_EQ(f.Stroke().GetAverageCount(), 0u);
    EXPECT_FALSE(f.Stroke().GetNeighbourAverage());
    f.align.SetSnapMode(SnapNone);
    f.Brush().PrepareStroke(false);
    EXPECT_EQ(f.Stroke().GetAverageCount(), 6u);
    EXPECT_TRUE(f.Stroke().GetNeighbourAverage());
    EXPECT_EQ(f.Stroke().GetMinInterval(), 25u);
    EXPECT_DOUBLE_EQ(f.Stroke().GetMinDistance(), 1.0);
    f.pen.correction = 2; // the brush's own window wins
    f.tool.SetDot();
    f.Brush().PrepareStroke(true);
    EXPECT_EQ(f.Stroke().GetAverageCount(), 2u);
    EXPECT_EQ(f.Stroke().GetMinInterval(), 0u);
    EXPECT_DOUBLE_EQ(f.Stroke().GetMinDistance(), 0.0);
    EXPECT_FALSE(f.Stroke().GetKeepRepeats());
}

TEST(StrokeSnap, NearestCurvePointLooksWithinAHundredViewPixels)
{
    SnapFixture f(SnapCurve);
    f.align.curveScreen = {{10, 10}, {50, 50}, {190, 90}};
    CMangaEventMouse* mouse = f.event.GetMouse();
    // The curve points are in window pixels and the mouse in canvas pixels, so the canvas position
    // of the window's corner is added to the mouse.
    const NPOINT origin = f.view.ScreenToCanvas(0, 0);
    mouse->current = CVector2<double>(origin.x + 60, origin.y + 50);
    double distance = 0;
    EXPECT_EQ(f.Brush().NearestCurvePoint(distance), 1);
    EXPECT_NEAR(distance, 10.0, 1e-9);
    mouse->current = CVector2<double>(origin.x + 190, origin.y - 20);
    EXPECT_EQ(f.Brush().NearestCurvePoint(distance), -1) << "110 pixels away";
    mouse->current = CVector2<double>(origin.x + 60, origin.y + 50);
    // The mouse is back where point 1 was found, so the -1 comes from edit mode alone.
    f.align.SetEditMode(true);
    EXPECT_EQ(f.Brush().NearestCurvePoint(distance), -1);
}

TEST(StrokeSnap, AnEllipseCurveHasThirtyThreePointsInTheDraggedRectangle)
{
    SnapFixture f(SnapCurve);
    CMangaEventMouse* mouse = f.event.GetMouse();
    mouse->press = CVector2<double>(20, 10);
    mouse->current = CVector2<double>(60, 30);
    ASSERT_TRUE(f.event.MakeEllipseCurve(true));
    // 32 steps round the ellipse and a last point that falls on the first again. The centre is
    // (40, 20) with radii 20 and 10; index 0 is at the bottom and index 8, a quarter turn on, at
    // the right.
    ASSERT_EQ(f.align.curve.size(), 33u);
    EXPECT_DOUBLE_EQ(f.align.curve[0].x, 40.0);
    EXPECT_DOUBLE_EQ(f.align.curve[0].y, 30.0);
    EXPECT_NEAR(f.align.curve[8].x, 60.0, 1e-9);
    EXPECT_NEAR(f.align.curve[8].y, 20.0, 1e-9);
    EXPECT_NEAR(f.align.curve[32].x, f.align.curve[0].x, 1e-9);
    EXPECT_NEAR(f.align.curve[32].y, f.align.curve[0].y, 1e-9);

    // |rx| x |ry| = 3 x 3: too small when a size is required.
    mouse->current = CVector2<double>(26, 16);
    // The refused call also empties the curve made before, while the same small drag is accepted
    // when no size is required.
    EXPECT_FALSE(f.event.MakeEllipseCurve(true));
    EXPECT_TRUE(f.align.curve.empty());
    EXPECT_TRUE(f.event.MakeEllipseCurve(false));
    EXPECT_EQ(f.align.curve.size(), 33u);
}

TEST(StrokeSnap, ACurveControlPointIsHitWithCtrlOnAnOpenCurve)
{
    SnapFixture f(SnapCurve);
    const NPOINT origin = f.view.ScreenToCanvas(0, 0);
    f.align.curve = {{origin.x + 20, origin.y + 20}, {origin.x + 80, origin.y + 40}};
    CMangaEventMouse* mouse = f.event.GetMouse();
    // 5 across and 4 down from the second point is about 6.4 pixels, close enough for a hit,
    // whereas the 8 pixels tried below are not.
    mouse->current = CVector2<double>(origin.x + 85, origin.y + 44);
    EXPECT_EQ(f.event.HoverCurveControlPoint(), -1) << "Ctrl not held";
    f.event.GetKeyState()->KeyDown(plat::kVkControl);
    EXPECT_EQ(f.event.HoverCurveControlPoint(), 1);
    mouse->current = CVector2<double>(origin.x + 88, origin.y + 40);
    EXPECT_EQ(f.event.HoverCurveControlPoint(), -1) << "8 pixels is too far";
    mouse->current = CVector2<double>(origin.x + 21, origin.y + 20);
    EXPECT_EQ(f.event.HoverCurveControlPoint(), 0);
    // Ctrl is still down and the mouse still on the first point, so closing the curve is what ends
    // the hit.
    f.align.curveClosed = 1;
    EXPECT_EQ(f.event.HoverCurveControlPoint(), -1);
}

} // namespace
