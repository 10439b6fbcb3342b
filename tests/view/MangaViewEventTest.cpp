/*
 * Drives the view's commands for zooming, turning, mirroring, centring and resizing, and compares
 * canvas points before and after them. With the 1000 by 800 canvas in a 400 by 300 window, zoom 1
 * and no scroll show canvas point (500, 400) at the window centre (200, 150). The event object
 * changes the transform held in the view's info object and has the target repaint, so the tests
 * read both. Fixtures are built inside each test, so no transform carries over from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/view/ViewTestSupport.h"

namespace {

using reru::NPOINT;
constexpr double kPi = 3.141592653589793;

// The zoom step has to change the scroll too, so that the canvas point under (70, 230) is still
// there afterwards, also on a turned or mirrored view.
TEST(MangaViewEvent, ZoomAtThePointerKeepsTheCanvasPointUnderIt)
{
    struct Case {
        double angle;
        bool mirrored;
        bool in;
    };
    const Case cases[] = {{0, false, true}, {0, false, false}, {0.6, false, true}, {2.0, true, true}, {0, true, false}};
    for (const Case& c : cases) {
        vt::ViewFixture f(1000, 800, 400, 300);
        vt::FakeTarget target(400, 300);
        reru::CMangaViewInfo* info = f.view.GetInfo();
        info->SetAngle(c.angle);
        info->SetMirror(c.mirrored);
        const NPOINT before = f.view.ScreenToCanvas(70, 230);
        if (c.in)
            f.view.GetViewEvent()->ZoomInAt(&target, 70, 230);
        else
            f.view.GetViewEvent()->ZoomOutAt(&target, 70, 230);
        // The view starts at zoom 1, whose neighbours in the zoom list are 1.5 and 0.665.
        EXPECT_EQ(info->Zoom(), c.in ? 1.5 : 0.665);
        const NPOINT after = f.view.ScreenToCanvas(70, 230);
        EXPECT_NEAR(after.x, before.x, 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9);
        EXPECT_FALSE(target.repaints.empty());
    }
}

TEST(MangaViewEvent, ZoomCenterSettingZoomsAboutTheViewCentre)
{
    vt::ViewFixture f(1000, 800, 400, 300);
    // With this setting on, the pointer position (10, 10) has no influence and the window centre
    // keeps its canvas point.
    f.system.SetZoomCenter(true);
    vt::FakeTarget target(400, 300);
    f.view.GetInfo()->SetScroll(40, -30);
    const NPOINT centre = f.view.CenterToCanvas();
    f.view.GetViewEvent()->ZoomInAt(&target, 10, 10);
    const NPOINT after = f.view.CenterToCanvas();
    EXPECT_NEAR(after.x, centre.x, 1e-9);
    EXPECT_NEAR(after.y, centre.y, 1e-9);
}

TEST(MangaViewEvent, ZoomAboutACentreBeyondTheCanvasRecentresOnItsNearestPoint)
{
    vt::ViewFixture f(1000, 800, 400, 300);
    vt::FakeTarget target(400, 300);
    // The canvas point at the centre is canvas size / 2 - scroll / zoom, here (500 + 3000, 400 -
    // 2000) = (3500, -1600). The nearest point of the canvas is its top right corner (1000, 0),
    // which the zoom step brings to the centre.
    f.view.GetInfo()->SetScroll(-3000, 2000);
    ASSERT_GT(f.view.CenterToCanvas().x, 1000);
    f.view.GetViewEvent()->ZoomIn(&target);
    const NPOINT c = f.view.CenterToCanvas();
    EXPECT_NEAR(c.x, 1000, 1e-9);
    EXPECT_NEAR(c.y, 0, 1e-9);
    f.view.GetViewEvent()->SetZoom(&target, 3);
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 3.0);
    EXPECT_NEAR(f.view.CenterToCanvas().x, 1000, 1e-9);
}

TEST(MangaViewEvent, RotationAndMirrorTurnAboutTheViewCentre)
{
    vt::ViewFixture f(1000, 800, 400, 300);
    vt::FakeTarget target(400, 300);
    reru::CMangaViewEvent* event = f.view.GetViewEvent();
    f.view.GetInfo()->SetZoom(2);
    f.view.GetInfo()->SetScroll(33, -12);
    const NPOINT centre = f.view.CenterToCanvas();
    event->SetAngle(&target, kPi / 6, false);
    event->RotateBy(&target, -kPi / 3);
    // pi/6 - pi/3 gives -pi/6, which is stored folded into one turn as 2 pi - pi/6.
    EXPECT_NEAR(f.view.GetInfo()->GetAngle(), 2 * kPi - kPi / 6, 1e-12);
    event->ToggleMirror(&target);
    EXPECT_TRUE(f.view.GetInfo()->IsMirrored());
    EXPECT_NEAR(f.view.CenterToCanvas().x, centre.x, 1e-9);
    EXPECT_NEAR(f.view.CenterToCanvas().y, centre.y, 1e-9);
    event->ResetRotation(&target);
    EXPECT_EQ(f.view.GetInfo()->GetAngle(), 0.0);
    EXPECT_FALSE(f.view.GetInfo()->IsMirrored());
    EXPECT_EQ(f.view.MarginOriginX(), reru::CMangaView::kInvalidMarginOrigin);
    EXPECT_NEAR(f.view.CenterToCanvas().x, centre.x, 1e-9);
    EXPECT_NEAR(f.view.CenterToCanvas().y, centre.y, 1e-9);
}

TEST(MangaViewEvent, RefusesSizesAndValuesThatMakeNoView)
{
    vt::ViewFixture f(1000, 800, 400, 300);
    vt::FakeTarget target(400, 300);
    reru::CMangaViewEvent* event = f.view.GetViewEvent();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    event->SetZoom(&target, 2);
    event->SetAngle(&target, 1.0, true);
    const std::size_t repaints = target.repaints.size();
    event->SetZoom(&target, nan);
    event->SetAngle(&target, std::numeric_limits<double>::infinity(), true);
    event->CenterOn(&target, nan, 5);
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 2.0);
    EXPECT_EQ(f.view.GetInfo()->GetAngle(), 1.0);
    EXPECT_EQ(f.view.GetInfo()->GetScrollX(), 0.0);
    EXPECT_EQ(target.repaints.size(), repaints + 1);  // only the re-centring redraws

    // One side of zero or less is enough for a refusal, which must leave both the view size and
    // the screen image as they were.
    for (auto [w, h] : {std::pair{0, 300}, std::pair{400, -1}, std::pair{-5, -5}}) {
        EXPECT_FALSE(event->Resize(w, h));
        EXPECT_EQ(f.view.ViewWidth(), 400);
        EXPECT_EQ(f.view.ViewHeight(), 300);
        EXPECT_EQ(f.view.GetScreen()->Width(), 400);
    }
}

TEST(MangaViewEvent, ResizeSetsUpTheScrollBars)
{
    vt::ViewFixture f(1000, 800, 400, 300);
    vt::FakeScrollBar h;
    vt::FakeScrollBar v;
    f.view.SetScrollBars(&h, &v);
    ASSERT_TRUE(f.view.GetViewEvent()->Resize(500, 200));
    EXPECT_EQ(h.page, 500);
    EXPECT_EQ(v.page, 200);
    // The range is twice the window plus the zoomed canvas: 2 x 500 + 1000 = 2000.
    EXPECT_EQ(h.max, 2000);
    EXPECT_TRUE(h.shown);
}

} // namespace
