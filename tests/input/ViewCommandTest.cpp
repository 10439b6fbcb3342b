/*
 * Drives the view commands of the event object (rotating, zooming, scrolling and redrawing) and
 * reads the result from the view. Each test sets a known angle, zoom or scroll first, since the
 * commands work from the current state. Return values are checked too: a refused rotation or zoom
 * returns 0 and leaves the view as it was. Where a command should hold a canvas point still, the
 * point is converted before and after and the two are compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputTestSupport.h"

using namespace reru;

namespace {

double Degrees(const CMangaView& view) { return view.GetInfo()->GetAngle() * 180.0 / M_PI; }

void SetDegrees(CMangaView& view, double degrees) { view.GetInfo()->SetAngle(degrees * M_PI / 180.0); }

// Direction 1 goes down and 0 goes up, and a mirrored view swaps them: 37 with step 30 goes down
// to 30, or to 60 when mirrored. An angle already on a multiple moves a whole step, so 30 goes to
// 0 or 60. At 359.6 the angle counts as having reached 360, so a step of 90 up ends at 90.
TEST(ViewCommand, RotateStepGoesToTheNeighbouringMultipleOfTheStep)
{
    struct Case {
        double from;
        int direction, step;
        bool mirrored;
        double to;
    };
    for (Case c : {Case{37, 1, 30, false, 30}, Case{37, 0, 30, false, 60}, Case{30, 1, 30, false, 0},
             Case{30, 0, 30, false, 60}, Case{-7, 0, 15, false, 0}, Case{0, 1, 30, false, 330},
             Case{37, 1, 30, true, 60}, Case{37, 0, 30, true, 30}, Case{359.6, 0, 90, false, 90}}) {
        it::EventFixture f;
        SetDegrees(f.view, c.from);
        f.view.GetInfo()->SetMirror(c.mirrored);
        EXPECT_EQ(f.event.RotateStep(&f.window, c.direction, c.step), 0x10u);
        EXPECT_NEAR(Degrees(f.view), c.to, 1e-9) << c.from << " dir " << c.direction << " step " << c.step;
    }
    it::EventFixture f;
    SetDegrees(f.view, 37);
    // A step of zero or less has no multiples to go to; it is refused and the angle stays at 37.
    EXPECT_EQ(f.event.RotateStep(&f.window, 1, 0), 0u);
    EXPECT_EQ(f.event.RotateStep(&f.window, 1, -30), 0u);
    EXPECT_NEAR(Degrees(f.view), 37, 1e-9);
}

// From 353 the next multiple of 15 is 360, which must be stored as 0. The comparison is exact
// because the tolerance used in the test above would let a tiny remainder through.
TEST(ViewCommand, RotateStepOfFullCircleIsExactlyZero)
{
    it::EventFixture f;
    SetDegrees(f.view, -7); // kept as 353
    f.event.RotateStep(&f.window, 0, 15);
    EXPECT_EQ(f.view.GetInfo()->GetAngle(), 0.0);
}

TEST(ViewCommand, ZoomStepsAboutTheCentreOrThePointer)
{
    it::EventFixture f(400, 400);
    EXPECT_EQ(f.event.ZoomIn(&f.window), 0x200014u);
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 1.5);
    EXPECT_EQ(f.event.ZoomOut(&f.window), 0x200014u);
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 1.0);
    EXPECT_EQ(f.event.SetZoomAt(&f.window, 3.0), 0x200014u);
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 3.0);
    // NaN must be turned away before it reaches the stored zoom, which stays at 3.
    EXPECT_EQ(f.event.SetZoomAt(&f.window, std::nan("")), 0u);
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 3.0);

    // About the pointer the mouse part last saw: its canvas point stays put.
    f.event.SetZoomAt(&f.window, 1.0);
    // No mouse move is sent, so the last pointer position is written by hand for the pointer
    // commands to use.
    f.mouse->prevScreen.Set(50, 60);
    const NPOINT before = f.view.ScreenToCanvas(50, 60);
    EXPECT_EQ(f.event.ZoomInAtPointer(&f.window), 0x200014u);
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 1.5);
    const NPOINT after = f.view.ScreenToCanvas(50, 60);
    EXPECT_NEAR(after.x, before.x, 0.5);
    EXPECT_NEAR(after.y, before.y, 0.5);
    EXPECT_EQ(f.event.ZoomOutAtPointer(&f.window), 0x200014u);
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 1.0);
}

TEST(ViewCommand, ScrollAndPercentZoomCentreOnACanvasPoint)
{
    it::EventFixture f(400, 400);
    f.view.Resize(100, 100);
    f.event.ScrollTo(&f.window, 300, 120);
    NPOINT c = f.view.CenterToCanvas();
    EXPECT_NEAR(c.x, 300, 1e-9);
    EXPECT_NEAR(c.y, 120, 1e-9);

    // The last argument is the percentage taken off the zoom: 50 leaves 1 x 0.5, and 100 would
    // leave 0, which is held at the lowest zoom level.
    f.event.ZoomByPercent(&f.window, 100, 50, 50); // half the zoom
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 0.5);
    c = f.view.CenterToCanvas();
    EXPECT_NEAR(c.x, 100, 1e-9);
    EXPECT_NEAR(c.y, 50, 1e-9);
    f.event.ZoomByPercent(&f.window, 100, 50, 100); // to nothing: the smallest zoom
    EXPECT_EQ(f.view.GetInfo()->Zoom(), f.view.GetInfo()->ZoomLevel(0));
}

TEST(ViewCommand, ZoomDragKeepsTheCanvasPointUnderThePointer)
{
    it::EventFixture f(400, 400);
    f.view.Resize(100, 100);
    // The canvas point is taken before the zoom changes, because the drag is told which point to
    // keep under the pointer.
    const NPOINT under = f.view.ScreenToCanvas(30, 70);
    f.event.ZoomDrag(&f.window, 30, 70, under.x, under.y, -50); // zoom x 1.4
    EXPECT_NEAR(f.view.GetInfo()->Zoom(), 1.4, 1e-12);
    const NPOINT now = f.view.ScreenToCanvas(30, 70);
    EXPECT_NEAR(now.x, under.x, 1.0);
    EXPECT_NEAR(now.y, under.y, 1.0);
}

TEST(ViewCommand, QuickRedrawRunsOnceUntilTheFinalRedraw)
{
    it::EventFixture f;
    f.event.QuickRedraw(&f.window);
    EXPECT_TRUE(f.event.IsQuickRedraw());
    // Counted after the first quick redraw, so an equal count shows that the second call painted
    // nothing. The final redraw ends that state and must paint again.
    const int repaints = f.window.repaints;
    f.event.QuickRedraw(&f.window);
    EXPECT_EQ(f.window.repaints, repaints);
    f.view.GetInfo()->SetScroll(2.5, 2.5); // at zoom 1 the scroll is left as it is
    f.event.FinalRedraw(&f.window);
    EXPECT_FALSE(f.event.IsQuickRedraw());
    EXPECT_GT(f.window.repaints, repaints);
    EXPECT_EQ(f.view.GetInfo()->GetScrollX(), 2.5);
}

} // namespace
