#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BrushCanvas.h"
#include "brush/MangaBrush.h"
#include "brush/ScriptGlobals.h"
#include "image/CircleDabThread.h"
#include "image/Random.h"

namespace {

using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::FixedClock;
using brushtest::Pen;
using brushtest::Point;
using reru::NRECT;

// The opacity of the one dab a single pen-down sample draws, read back from the coverage.
int DabOpacity(double alpha, bool pressTrans, double pressure)
{
    Canvas32 c(64, 64, 0);
    Pen pen(reru::BrushPen, 10.0);
    pen.info.alpha = alpha;
    pen.info.pressTrans = pressTrans;
    pen.info.pressWidth = false;
    EXPECT_TRUE(Bind(pen.brush, c));
    pen.DrawAsMoves({Point(32, 32, pressure)});
    return c.density.work8.GetPixel(32, 32);
}

TEST(BrushWalker, DabOpacityIsTheBrushAlphaRoundedTheWalkersWay)
{
    EXPECT_EQ(DabOpacity(1.0, false, 1.0), 255);
    EXPECT_EQ(DabOpacity(0.5, false, 1.0), 127); // trunc(127.5 + 0.45)
    EXPECT_EQ(DabOpacity(0.5, true, 0.5), 63);   // trunc(127 x 0.5 + 0.45)
    EXPECT_EQ(DabOpacity(0.5, false, 0.5), 127); // pressure alone leaves it
    EXPECT_EQ(DabOpacity(1.0, true, 0.25), 64);  // trunc(63.75 + 0.45)
}

// Where the last dab that drew lies after walking a 3-pixel horizontal segment from x = 100.
double LastDrawnX(int kind, double radius, double length = 3.0)
{
    Canvas32 c(256, 64, 0);
    Pen pen(kind, 2.0 * radius);
    if (pen.info.UsesSoftScale())
        pen.settings.size = pen.info.size = 2.0 * radius / 1.4;
    EXPECT_TRUE(Bind(pen.brush, c));
    pen.SetPoints({Point(100, 30), Point(100 + length, 30)});
    NRECT dirty;
    pen.brush.StartTimer();
    EXPECT_TRUE(pen.brush.DrawSegment(pen.stroke, dirty, pen.settings, 0, 1));
    return pen.brush.lastDabX;
}

TEST(BrushWalker, SpacingFollowsTheRadiusAndTheRendererThresholdPicksTheDabs)
{
    // Radius 14.9 steps 20 % (2.98 px), so the second step already draws.
    EXPECT_NEAR(LastDrawnX(reru::BrushPen, 14.9), 102.98, 1e-9);
    // Radius 15 steps 2 % (0.3 px); the pen draws again once 10 % of the radius is covered, at
    // the fifth step (or the sixth, where the summed steps fall just short of 1.5 px). A
    // 2.9-pixel segment leaves no room for a third dab.
    const double x15 = LastDrawnX(reru::BrushPen, 15.0, 2.9);
    EXPECT_GE(x15, 101.5 - 1e-9);
    EXPECT_LE(x15, 101.8 + 1e-9);
    // The airbrush keeps 2 % below 15 (0.298 px) and draws from 15 % of the radius on: the
    // eighth step.
    EXPECT_NEAR(LastDrawnX(reru::BrushAir, 14.9), 100.0 + 8 * 0.298, 1e-9);
    // Below 15 % nothing after the first dab.
    EXPECT_NEAR(LastDrawnX(reru::BrushAir, 40.0), 100.0, 1e-9);
}

TEST(BrushWalker, ASinglePenDownSampleDrawsOneDab)
{
    // The airbrush unites every dab with its coverage, so a second dab would show.
    for (const bool smooth : {false, true}) {
        Canvas32 c(64, 64, 0);
        Pen pen(reru::BrushAir, 6.0);
        pen.stroke.SetSmooth(smooth);
        ASSERT_TRUE(Bind(pen.brush, c));
        pen.stroke.GetPoints() = {Point(32.5, 32.5)};
        pen.brush.StartTimer();
        NRECT dirty;
        EXPECT_TRUE(pen.brush.DrawLatestSegment(pen.stroke, dirty, pen.settings, true));
        EXPECT_FALSE(dirty.IsZero());

        reru::CImageTile16 once;
        once.Resize(64, 64);
        reru::TCircleInfo16 ci;
        ci.value = 65535;
        ci.opacity = 255 * 256;
        ci.softEdge = 1;
        ci.unionMode = 1;
        reru::FillCircleTile16(once, nullptr, 0, 0, 32.5, 32.5, 6.0 * 0.5 * 1.4, &ci);
        EXPECT_TRUE(brushtest::SamePixels(c.density.work16, once)) << "smooth " << smooth;
    }
}

TEST(BrushWalker, ScriptAndBitmapKindsWaitForThreePointsOrFourWithSmoothing)
{
    for (const int kind : {reru::BrushScript, reru::BrushBitmap, reru::BrushBitmapWatercolour}) {
        for (const bool smooth : {false, true}) {
            Canvas32 c(64, 64, 0);
            Pen pen(kind);
            pen.stroke.SetSmooth(smooth);
            ASSERT_TRUE(Bind(pen.brush, c));
            pen.brush.StartTimer();
            const int wait = smooth ? 4 : 3;
            for (int n = 1; n < wait; ++n) {
                pen.stroke.GetPoints().push_back(Point(10.0 * n, 10));
                pen.brush.firstDab = 0;
                NRECT dirty(1, 1, 1, 1);
                EXPECT_FALSE(pen.brush.DrawLatestSegment(pen.stroke, dirty, pen.settings, false));
                EXPECT_TRUE(dirty.IsZero());
                EXPECT_EQ(pen.brush.firstDab, 1) << kind << " " << n;
            }
        }
    }
}

TEST(BrushWalker, TheGridCoarsensFromDiameter250AndFollowsTheDirection)
{
    // Radius 125: the first dab (no direction yet) on an 11-sample grid, the second, 12.5 px to
    // the right, on 16 samples every fourth column.
    Canvas8 c(512, 320, 0);
    Pen pen(reru::BrushPen, 250.0);
    ASSERT_TRUE(Bind(pen.brush, c));
    pen.SetPoints({Point(150.25, 160.5), Point(170.25, 160.5)});
    NRECT dirty;
    pen.brush.StartTimer();
    ASSERT_TRUE(pen.brush.DrawSegment(pen.stroke, dirty, pen.settings, 0, 1));
    ASSERT_EQ(pen.brush.lastDabX, 162.75);

    const auto expected = [](reru::TSubSample second) {
        auto image = std::make_unique<reru::CImageTile8>();
        image->Resize(512, 320);
        reru::TCircleInfo8 ci;
        ci.value = 255;
        ci.keepLarger = 1;
        ci.subSample = {11, 1, 1};
        reru::FillCircleTile8(*image, nullptr, 0, 0, 150.25, 160.5, 125.0, &ci);
        ci.subSample = second;
        reru::FillCircleTile8(*image, nullptr, 0, 0, 162.75, 160.5, 125.0, &ci);
        return image;
    };
    EXPECT_TRUE(brushtest::SamePixels(c.density.work8, *expected({16, 4, 1})));
    // The fine grid of smaller dabs would have given other edge pixels.
    EXPECT_FALSE(brushtest::SamePixels(c.density.work8, *expected({25, 5, 1})));
}

TEST(BrushWalker, TheThirdPerMoveCallContinuesTheStroke)
{
    // A watercolour brush drawn with the pen renderer: the colour pick-up reads the layer under
    // point 0. Were the stroke restarted at the third call (from 0), the pick-up would read the
    // black dabs already drawn and the random table would be drawn again from the new clock.
    FixedClock clock(1000);
    Canvas32 c(128, 64, 0xFFFFFFFF);
    Pen pen(reru::BrushPen, 12.0);
    pen.info.SetWatercolour();
    pen.info.property.values[1] = 0; // no load colour: the paint is all canvas
    pen.settings.foreColor = 0xFF000000;
    ASSERT_TRUE(Bind(pen.brush, c));

    pen.DrawAsMoves({Point(20, 30), Point(22, 30)});
    EXPECT_EQ(pen.info.paint.Color32() & 0xFFFFFF, 0xFFFFFFu); // white picked at pen-down
    EXPECT_EQ(c.layer.GetPixel(20, 30), 0xFF000000u);
    const std::vector<int32_t> table = pen.brush.randomTable;

    clock.Set(5000);
    for (int i = 3; i <= 6; ++i) {
        pen.stroke.GetPoints().push_back(Point(20.0 + 15 * i, 30));
        NRECT dirty;
        EXPECT_TRUE(pen.brush.DrawLatestSegment(pen.stroke, dirty, pen.settings, false)) << i;
        EXPECT_EQ(pen.info.paint.Color32() & 0xFFFFFF, 0xFFFFFFu) << "picked again at call " << i;
    }
    EXPECT_EQ(pen.brush.randomTable, table);

    // The next pen-down starts a new stroke, even from a range that would look continued.
    pen.brush.StartTimer();
    pen.stroke.GetPoints().resize(1);
    const int before = pen.brush.lastEndIndex;
    NRECT dirty;
    pen.brush.DrawSegment(pen.stroke, dirty, pen.settings, before, before + 1);
    EXPECT_NE(pen.brush.randomTable, table);
    EXPECT_EQ(pen.info.paint.Color32() & 0xFFFFFF, 0u); // the black now under point 0
}

TEST(BrushWalker, RedrawsAndNewRangesStartAStroke)
{
    // Which calls begin a stroke, after a first call 0..2 of a four-point stroke without
    // StartTimer in between: a start sets firstDab, clears the last call's rectangle and
    // refills the random table.
    struct Case {
        int from, to;
        bool starts;
    };
    const Case cases[] = {
        {2, 3, false}, // continues
        {1, 3, true},  // before the last end: a redraw
        {0, 3, true},  // from the first point again
        {3, 4, false}, // a gap forward still continues the stroke
    };
    for (const Case& k : cases) {
        FixedClock clock(1);
        Canvas32 c(160, 64, 0);
        Pen pen(reru::BrushPen, 8.0);
        ASSERT_TRUE(Bind(pen.brush, c));
        pen.SetPoints({Point(10, 30), Point(40, 30), Point(70, 30), Point(100, 30), Point(130, 30)});
        NRECT dirty;
        ASSERT_TRUE(pen.DrawAll(dirty));
        pen.brush.DrawSegment(pen.stroke, dirty, pen.settings, 0, 2);
        ASSERT_EQ(pen.brush.firstDab, 0);
        ASSERT_FALSE(pen.brush.lastSegmentRect.IsZero());
        clock.Set(77);
        pen.brush.SetKind(19); // nothing draws, so firstDab shows whether the call started
        pen.brush.DrawSegment(pen.stroke, dirty, pen.settings, k.from, k.to);
        EXPECT_EQ(pen.brush.firstDab != 0, k.starts) << k.from << ".." << k.to;
        reru::srand(77);
        EXPECT_EQ(pen.brush.randomTable[0] == reru::rand(), k.starts) << k.from << ".." << k.to;
        EXPECT_EQ(pen.brush.lastEndIndex, k.to);
    }
}

TEST(BrushWalker, TheScriptStrokeCounterCountsPickUps)
{
    Canvas32 c(64, 64, 0);
    Pen pen(reru::BrushPen);
    pen.brush.SetKind(reru::BrushScript);
    ASSERT_TRUE(Bind(pen.brush, c));
    pen.SetPoints({Point(10, 10)});
    const int before = reru::ScriptGlobals().strokeCount;
    pen.brush.PickUpColor(pen.stroke, pen.settings);
    EXPECT_EQ(reru::ScriptGlobals().strokeCount, before + 1);
    EXPECT_EQ(pen.brush.lastDabX, 10.0);

    // An empty stroke picks up nothing.
    pen.stroke.GetPoints().clear();
    pen.brush.PickUpColor(pen.stroke, pen.settings);
    EXPECT_EQ(reru::ScriptGlobals().strokeCount, before + 1);
}

TEST(BrushWalker, PickUpAveragesTheCanvasUnderPointZero)
{
    // 32 bits: alpha-weighted colour; half the grid transparent halves the alpha.
    {
        Canvas32 c(64, 64, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                c.layer.SetPixel(x, y, x < 32 ? 0xFF204080 : 0x00FFFFFF);
        Pen pen(reru::BrushPen, 32.0);
        pen.info.SetWatercolour();
        pen.info.property.values[1] = 0;
        pen.settings.foreColor = 0xFF000000;
        ASSERT_TRUE(Bind(pen.brush, c));
        pen.SetPoints({Point(32.0, 32.0)});
        pen.brush.PickUpColor(pen.stroke, pen.settings);
        // The grid spans x 24 .. 40 in steps of 1: columns 24 .. 31 opaque (8 of 17).
        const double share = (8.0 * 17 * 255 / 289) / 255.0;
        EXPECT_NEAR(pen.info.paint.red, share * 0x20, 1e-9);
        EXPECT_NEAR(pen.info.paint.green, share * 0x40, 1e-9);
        EXPECT_NEAR(pen.info.paint.blue, share * 0x80, 1e-9);
    }
    // 8 bits: the plain mean of the ink values.
    {
        Canvas8 c(64, 64, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 32; x < 64; ++x)
                c.layer.SetPixel(x, y, 200);
        Pen pen(reru::BrushPen, 32.0);
        pen.info.SetWatercolour();
        pen.info.property.values[1] = 0;
        pen.settings.foreColor = 0xFFFFFFFF;
        ASSERT_TRUE(Bind(pen.brush, c));
        pen.SetPoints({Point(32.0, 32.0)});
        pen.brush.PickUpColor(pen.stroke, pen.settings);
        EXPECT_EQ(pen.info.paint.red, double(9 * 17 * 200 / 289));
    }
}

TEST(BrushWalker, DirtyAreaCompositingAndBoundsOfACall)
{
    Canvas32 c(128, 64, 0xFFFFFFFF);
    Pen pen(reru::BrushPen, 10.0);
    ASSERT_TRUE(Bind(pen.brush, c));
    pen.SetPoints({Point(20, 30), Point(84, 30)});
    NRECT dirty;
    ASSERT_TRUE(pen.DrawAll(dirty));
    // Dabs from x 20 to 83 (steps of 20 % of radius 5) and one on the last point, squares from
    // trunc(20 - 7) to trunc(84 - 7) + 14.
    EXPECT_EQ(dirty, NRECT(13, 23, 78, 14));
    EXPECT_EQ(pen.stroke.GetBounds(), dirty);
    EXPECT_EQ(pen.brush.lastSegmentRect, dirty);
    EXPECT_EQ(c.layer.GetPixel(40, 30), 0xFF000000u);
    EXPECT_EQ(c.layer.GetPixel(40, 40), 0xFFFFFFFFu);

    // A stroke without samples fails at once and changes nothing.
    Pen empty(reru::BrushPen);
    ASSERT_TRUE(Bind(empty.brush, c));
    EXPECT_FALSE(empty.DrawAll(dirty));
    EXPECT_TRUE(dirty.IsZero());
    EXPECT_TRUE(empty.stroke.GetBounds().IsZero());

    // A stroke without a brush draws nothing.
    reru::CBrushStroke orphan;
    orphan.GetPoints() = {Point(5, 5)};
    EXPECT_FALSE(empty.brush.DrawSegment(orphan, dirty, empty.settings, 0, 1));
    EXPECT_TRUE(dirty.IsZero());
}

TEST(BrushWalker, ShowBrushSizeDirtiesTheFullBrushOnTheFirstDab)
{
    Canvas32 c(128, 128, 0);
    Pen pen(reru::BrushPen, 20.0);
    pen.settings.showBrushSize = 1;
    ASSERT_TRUE(Bind(pen.brush, c));
    pen.SetPoints({Point(64, 64, 0.25)});
    NRECT dirty;
    ASSERT_TRUE(pen.DrawAll(dirty));
    // The dab itself has radius 2.5; the square uses radiusMax 10 + 8.
    EXPECT_EQ(dirty, NRECT(64 - 20, 64 - 20, 40, 40));
}

TEST(BrushWalker, AbsurdSamplesEndTheWalk)
{
    Canvas32 c(64, 64, 0);
    Pen pen(reru::BrushPen, 4.0);
    ASSERT_TRUE(Bind(pen.brush, c));
    pen.SetPoints({Point(10, 10), Point(1e300, 1e300), Point(std::nan(""), 5)});
    NRECT dirty;
    pen.DrawAll(dirty); // returns: no endless walk, no crash
    pen.info.size = pen.settings.size = std::nan("");
    pen.DrawAll(dirty);
    SUCCEED();
}

} // namespace

namespace {

// Columns of row y that carry coverage (the hard kinds gather it in 8 bits, the soft in 16).
std::vector<int> CoveredColumns(const Canvas32& c, int y)
{
    std::vector<int> out;
    for (int x = 0; x < c.density.work8.Width(); ++x)
        if (c.density.work8.GetPixel(x, y) != 0 || c.density.work16.GetPixel(x, y) != 0)
            out.push_back(x);
    return out;
}

} // namespace

// A stroke fed as a few long steps: the per-move calls hold the last points back, the end call
// draws on through them, and the coverage then runs from the first sample to the last one, with
// the curve or straight, and never behind the first sample. Radius 5 around x = 20 .. 200.
TEST(BrushWalker, TheStrokeEndReachesTheLastSampleAndTheStartStaysAtTheFirst)
{
    for (const bool smooth : {false, true}) {
        for (const double step : {20.0, 60.0, 90.0}) {
            Canvas32 c(256, 64, 0);
            Pen pen(reru::BrushPen, 10.0);
            pen.stroke.SetSmooth(smooth);
            ASSERT_TRUE(Bind(pen.brush, c));
            pen.stroke.GetPoints().clear();
            pen.brush.StartTimer();
            for (double x = 20.0; x <= 200.0; x += step) {
                pen.stroke.GetPoints().push_back(Point(x, 30));
                NRECT dirty;
                pen.brush.DrawLatestSegment(pen.stroke, dirty, pen.settings, false);
            }
            NRECT end;
            EXPECT_TRUE(pen.brush.DrawStrokeEnd(pen.stroke, end, pen.settings)) << smooth << " " << step;
            EXPECT_NEAR(pen.brush.lastDabX, 200.0, 0.5) << smooth << " " << step;
            const std::vector<int> covered = CoveredColumns(c, 30);
            ASSERT_FALSE(covered.empty());
            // The disc's edge pixels, one either way.
            EXPECT_GE(covered.front(), 14) << "behind the start, smooth " << smooth << ", step " << step;
            EXPECT_LE(covered.front(), 16) << smooth << " " << step;
            EXPECT_GE(covered.back(), 204) << "short of the end, smooth " << smooth << ", step " << step;
            EXPECT_LE(covered.back(), 206) << smooth << " " << step;
            EXPECT_EQ(int(covered.size()), covered.back() - covered.front() + 1) << "a gap";
            // Nothing is left to draw: a second end call adds no dab.
            NRECT again;
            EXPECT_FALSE(pen.brush.DrawStrokeEnd(pen.stroke, again, pen.settings));
        }
    }
}

// The kinds that end their own way are left alone by the end call.
TEST(BrushWalker, TheStrokeEndLeavesScriptAndDotPensAlone)
{
    for (const int kind : {reru::BrushScript, reru::BrushDotPen, reru::BrushDotEraser}) {
        Canvas32 c(64, 64, 0);
        Pen pen(kind);
        ASSERT_TRUE(Bind(pen.brush, c));
        pen.SetPoints({Point(10, 10), Point(30, 10), Point(50, 10)});
        NRECT dirty(1, 1, 1, 1);
        EXPECT_FALSE(pen.brush.DrawStrokeEnd(pen.stroke, dirty, pen.settings)) << kind;
        EXPECT_TRUE(dirty.IsZero()) << kind;
    }
}

// The airbrush walks a start of zero length in steps finer than a point, so its first calls of a
// stroke visit positions before point 0: those stay on point 0, and no spray lands behind it.
TEST(BrushWalker, TheFirstCallsOfAStrokeStayOnItsFirstPoint)
{
    for (const bool smooth : {false, true}) {
        Canvas32 c(256, 64, 0);
        Pen pen(reru::BrushAir, 10.0);
        pen.stroke.SetSmooth(smooth);
        ASSERT_TRUE(Bind(pen.brush, c));
        pen.DrawAsMoves({Point(100, 30, 0.2), Point(160, 30, 0.2), Point(220, 30, 0.2), Point(240, 30, 0.2)});
        const std::vector<int> covered = CoveredColumns(c, 30);
        ASSERT_FALSE(covered.empty()) << smooth;
        EXPECT_GE(covered.front(), 95) << "sprayed behind the start, smooth " << smooth;
    }
}
