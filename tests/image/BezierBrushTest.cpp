#include "image/BezierBrush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace reru {
namespace {

using Points = std::vector<NPOINT>;

CBezierBrush StraightStroke(double length)
{
    CBezierBrush b;
    b.LineTo(length, 0);
    return b;
}

TEST(BezierBrush, StraightSegmentOutline)
{
    CBezierBrush b = StraightStroke(10);
    Points out = {{7, 7}};
    ASSERT_EQ(b.MakeOutline(out, 2, 0, {1, 1}), 8);
    ASSERT_EQ(out.size(), 8u);
    // Down one side at -2 along the normal (the tangent turned towards +y),
    // then back along the other; the end samples stay on their own sides.
    const double sideY[] = {-2, -2, -2, -2, 2, 2, 2, 2};
    const double endX[] = {0, 10, 10, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(out[i].y, sideY[i], 1e-9) << i;
    EXPECT_NEAR(out[0].x, endX[0], 1e-9);
    EXPECT_NEAR(out[3].x, endX[1], 1e-9);
    EXPECT_NEAR(out[4].x, endX[2], 1e-9);
    EXPECT_NEAR(out[7].x, endX[3], 1e-9);
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(out[i].x, out[i - 1].x) << i;
}

TEST(BezierBrush, WidthFollowsPressure)
{
    struct Case {
        const char* what;
        std::vector<double> pressures;
        double minRatio;
        double startHalf;
        double endHalf;
    };
    const Case cases[] = {
        {"no pressure, no minimum", {0, 0}, 0, 0, 0},
        {"minimum ratio 1 ignores pressure", {0, 0.3}, 1, 2, 2},
        {"pressure rises along the segment", {0, 1}, 0, 0, 2},
        {"half minimum", {0, 1}, 0.5, 1, 2},
        {"pressure above 1 is clamped", {2, 2}, 0, 2, 2},
        {"pressure below 0 is clamped", {-1, -1}, 0.25, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        CBezierBrush b = StraightStroke(30);  // 6 steps per side
        Points out;
        ASSERT_EQ(b.MakeOutline(out, 2, c.minRatio, c.pressures), 14) << c.what;
        EXPECT_NEAR(out[0].y, -c.startHalf, 1e-9) << c.what;
        EXPECT_NEAR(out[6].y, -c.endHalf, 1e-9) << c.what;
        EXPECT_NEAR(out[7].y, c.endHalf, 1e-9) << c.what;
        EXPECT_NEAR(out[13].y, c.startHalf, 1e-9) << c.what;
        const double mid = (1 - c.minRatio) * 2 * std::clamp(0.5 * (c.pressures[0] + c.pressures[1]), 0.0, 1.0) +
                           c.minRatio * 2;
        EXPECT_NEAR(out[3].y, -mid, 1e-9) << c.what;
    }
}

TEST(BezierBrush, RejectsMismatchedInput)
{
    Points out = {{1, 2}};
    CBezierBrush empty;
    EXPECT_EQ(empty.MakeOutline(out, 2, 0, {1}), 0);
    CBezierBrush b = StraightStroke(10);
    EXPECT_EQ(b.MakeOutline(out, 2, 0, {1}), 0);
    EXPECT_EQ(b.MakeOutline(out, 2, 0, {1, 1, 1}), 0);
    EXPECT_EQ(out, (Points{{1, 2}}));
}

TEST(BezierBrush, JointsUseTheFollowingSegmentsNormal)
{
    CBezierBrush b;
    b.LineTo(10, 0);
    b.LineTo(10, 10);
    Points out;
    ASSERT_EQ(b.MakeOutline(out, 2, 0, {1, 1, 1}), 14);
    // Forward side: segment 0 gives 3 samples, then segment 1 starts at the joint.
    EXPECT_NEAR(out[3].x, 12, 1e-9);
    EXPECT_NEAR(out[3].y, 0, 1e-9);
    EXPECT_NEAR(out[6].x, 12, 1e-9);
    EXPECT_NEAR(out[6].y, 10, 1e-9);
    // Back side: segment 1's three samples, then segment 0 at t = 1, the joint.
    EXPECT_NEAR(out[7].x, 8, 1e-9);
    EXPECT_NEAR(out[7].y, 10, 1e-9);
    EXPECT_NEAR(out[10].x, 8, 1e-9);
    EXPECT_NEAR(out[10].y, 0, 1e-9);
    EXPECT_NEAR(out[13].x, 0, 1e-9);
    EXPECT_NEAR(out[13].y, 2, 1e-9);
}

TEST(BezierBrush, SegmentsOffTheClipAreaTakeOneStep)
{
    auto build = [] {
        CBezierBrush b;
        b.SetCurrentPoint(50, 50);
        b.LineTo(120, 50);   // length 70: 7 steps, on the canvas
        b.LineTo(200, 50);   // length 80: 8 steps, wholly right of x = 100
        b.LineTo(300, 50);   // length 100: 10 steps, off as well
        return b;
    };
    const std::vector<double> pressures = {1, 1, 1, 1};
    Points out;
    CBezierBrush open = build();
    EXPECT_EQ(open.MakeOutline(out, 3, 0, pressures), (7 + 8 + 10 + 1) * 2);

    CBezierBrush clipped = build();
    clipped.SetClipRect(NRECT(0, 0, 100, 100));
    EXPECT_EQ(clipped.MakeOutline(out, 3, 0, pressures), (7 + 1 + 1 + 1) * 2);
    EXPECT_NEAR(out[9].x, 300, 1e-9);
    EXPECT_NEAR(out[10].x, 300, 1e-9);

    // A clip area away from the origin (a target grown by the stroke's
    // reach) judges the segments where it lies.
    struct Case {
        NRECT clip;
        int steps;
    };
    for (const Case& c : {Case{NRECT(150, 0, 100, 100), 1 + 8 + 10 + 1}, Case{NRECT(-20, -20, 60, 60), 1 + 1 + 1 + 1},
                          Case{NRECT(-20, 40, 141, 20), 7 + 8 + 1 + 1}}) {
        CBezierBrush placed = build();
        placed.SetClipRect(c.clip);
        EXPECT_EQ(placed.MakeOutline(out, 3, 0, pressures), c.steps * 2) << c.clip.x << "," << c.clip.y;
    }
}

TEST(BezierBrush, FillModeTriplesTheSamples)
{
    CBezierBrush b = StraightStroke(10);
    b.SetMode(1);
    Points out;
    EXPECT_EQ(b.MakeOutline(out, 2, 0, {1, 1}), 20);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(std::fabs(out[i].y), 2, 1e-9) << i;
}

} // namespace
} // namespace reru
