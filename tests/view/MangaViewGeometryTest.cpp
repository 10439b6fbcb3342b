/*
 * Checks the mapping between canvas and window points, and the functions for centring, visible
 * areas, axis constraints and scroll bars that go with it. A canvas point is measured from the
 * canvas centre, scaled by the zoom and shifted by the scroll, while mirror and turn act about the
 * window centre. Tests set this transform directly on the view's info object and then query the
 * view, without a repaint in between. Expected values are worked out by hand for simple
 * transforms, and random ones are checked by mapping a point there and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/view/ViewTestSupport.h"

namespace {

using reru::NPOINT;
using reru::NRECT;
constexpr double kPi = 3.141592653589793;

void ExpectNear(const NPOINT& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

TEST(MangaViewGeometry, CanvasToScreenThroughZoomMirrorAndRotation)
{
    vt::ViewFixture f(1000, 800, 400, 300);
    reru::CMangaViewInfo* info = f.view.GetInfo();
    info->SetZoom(2);
    // The point lies 10 canvas pixels right of the canvas centre, so at zoom 2 it shows 20 window
    // pixels right of (200, 150).
    ExpectNear(f.view.CanvasToScreen(510, 400), 220, 150);
    info->SetMirror(true);
    ExpectNear(f.view.CanvasToScreen(510, 400), 180, 150);
    info->SetMirror(false);
    info->SetAngle(kPi / 2);
    // A positive angle turns anticlockwise on the window: the offset (20, 0) becomes (0, -20),
    // since y grows downwards.
    ExpectNear(f.view.CanvasToScreen(510, 400), 200, 130);
    ExpectNear(f.view.ScreenToCanvas(200, 130), 510, 400);
}

TEST(MangaViewGeometry, ScreenToCanvasInvertsCanvasToScreenForAnyTransform)
{
    vt::ViewFixture f(1000, 800, 401, 300);
    reru::CMangaViewInfo* info = f.view.GetInfo();
    // The fixed seed makes the generator give the same numbers on each run, and the loop index in
    // the message identifies a failing round.
    std::mt19937 random(27);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 500; ++i) {
        // The factor of 0.5 to 1.5 gives zooms between the listed levels; SetZoom clamps whatever
        // leaves the range.
        info->SetZoom(info->ZoomLevel(int(unit(random) * 25)) * (0.5 + unit(random)));
        info->SetAngle(unit(random) * 2 * kPi * (i % 3 == 0 ? 0 : 1));
        info->SetMirror(i % 2 == 1);
        info->SetScroll((unit(random) - 0.5) * 5000, (unit(random) - 0.5) * 5000);
        const double cx = (unit(random) - 0.25) * 2000;
        const double cy = (unit(random) - 0.25) * 1600;
        const NPOINT s = f.view.CanvasToScreen(cx, cy);
        const NPOINT back = f.view.ScreenToCanvas(s.x, s.y);
        // The tolerance grows with the coordinate, because rounding errors do so as well.
        ASSERT_NEAR(back.x, cx, 1e-7 * (1 + std::fabs(cx))) << i;
        ASSERT_NEAR(back.y, cy, 1e-7 * (1 + std::fabs(cy))) << i;
    }
}

TEST(MangaViewGeometry, PinnedCanvasPointShowsAtTheWindowPoint)
{
    struct Case {
        double zoom;
        double angle;
        bool mirrored;
    };
    const Case cases[] = {{1, 0, false}, {3, 0, true}, {0.25, 0.7, false}, {6, 4.0, true}};
    for (const Case& c : cases) {
        vt::ViewFixture f(1000, 800, 400, 300);
        reru::CMangaViewInfo* info = f.view.GetInfo();
        info->SetZoom(c.zoom);
        info->SetAngle(c.angle);
        info->SetMirror(c.mirrored);
        f.view.PinCanvasPoint(123.5, 456.25, 37, 250);
        ExpectNear(f.view.CanvasToScreen(123.5, 456.25), 37, 250, 1e-7);
    }
}

TEST(MangaViewGeometry, CentringDependsOnlyOnZoomAndScroll)
{
    vt::ViewFixture f(1000, 800, 400, 300);
    reru::CMangaViewInfo* info = f.view.GetInfo();
    info->SetZoom(2);
    // Scroll is (canvas centre - point) x zoom: (500 - 100) x 2 = 800 and (400 - 700) x 2 = -600.
    f.view.CenterOn(100, 700);
    EXPECT_EQ(info->GetScrollX(), 800.0);
    EXPECT_EQ(info->GetScrollY(), -600.0);
    info->SetAngle(1.0);
    info->SetMirror(true);
    ExpectNear(f.view.CenterToCanvas(), 100, 700);
    f.view.CenterCanvas();
    EXPECT_EQ(info->GetScrollX(), 0.0);
    EXPECT_EQ(info->GetScrollY(), 0.0);
    ExpectNear(f.view.CenterToCanvas(), 500, 400);
}

TEST(MangaViewGeometry, VisibleCanvasRect)
{
    struct Case {
        double zoom;
        double angle;
        double scrollX;
        NRECT expected;
    };
    // The unclipped area is the window size divided by the zoom, around the canvas point at the
    // centre. In the last case that point is x = 500 - 600 = -100, so the area runs from -300 to
    // 100 and only 0 to 100 is left.
    const Case cases[] = {
        // The window's own area at zoom 2.
        {2, 0, 0, NRECT(400, 325, 200, 150)},
        // Larger than the canvas: clipped at the top left, capped in size.
        {0.25, 0, 0, NRECT(0, 0, 1000, 800)},
        // Rotated a quarter turn: the box of the turned area.
        {2, kPi / 2, 0, NRECT(425, 300, 150, 200)},
        // Scrolled right past the canvas edge.
        {1, 0, 600, NRECT(0, 250, 100, 300)},
    };
    for (const Case& c : cases) {
        vt::ViewFixture f(1000, 800, 400, 300);
        f.view.GetInfo()->SetZoom(c.zoom);
        f.view.GetInfo()->SetAngle(c.angle);
        f.view.GetInfo()->SetScroll(c.scrollX, 0);
        const NRECT r = f.view.VisibleCanvasRect();
        EXPECT_EQ(r, c.expected) << c.zoom << " " << c.angle << " " << r.x << "," << r.y << " " << r.width << "x"
                                 << r.height;
    }
}

TEST(MangaViewGeometry, CanvasRectToScreen)
{
    vt::ViewFixture f(1000, 800, 400, 300);
    f.view.GetInfo()->SetZoom(2);
    // Centre (510, 400) shows at (220, 150).
    EXPECT_EQ(f.view.CanvasRectToScreen(500, 390, 20, 20, false, 2), NRECT(199, 129, 42, 42));
    // When the rectangle may be turned, the result is a square that holds it at any angle: the
    // longer side 30 x zoom 2 x sqrt 2 plus the margin 2 is 86.85, cut to 86.
    const int n = int(std::trunc(30 * 2 * std::sqrt(2.0) + 2));
    const NRECT r = f.view.CanvasRectToScreen(495, 390, 30, 20, true, 2);
    EXPECT_EQ(r, NRECT(220 - n / 2, 150 - n / 2, n, n));
}

TEST(MangaViewGeometry, ConstrainToAxisActsOnlyWhileShiftIsDown)
{
    vt::ViewFixture f(1000, 800, 400, 300);
    int x = 130;
    int y = 107;
    f.view.ConstrainToAxis(100, 100, x, y);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 107);
    // This variant is the counterpart that acts while Shift is up: the drag (30, 7) is mostly
    // horizontal, so y goes back to 100.
    reru::ConstrainToAxisUnshifted(100, 100, x, y);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 100);
    {
        // The held key lasts for this block only, so the calls above it run with Shift up.
        vt::ShiftHeld shift;
        struct Case {
            int x, y, outX, outY;
        };
        // Nearer the horizontal line, nearer the vertical one, and a tie (vertical).
        const Case cases[] = {{130, 107, 130, 100}, {104, 160, 100, 160}, {110, 110, 100, 110}};
        for (const Case& c : cases) {
            int cx = c.x;
            int cy = c.y;
            f.view.ConstrainToAxis(100, 100, cx, cy);
            EXPECT_EQ(cx, c.outX) << c.x << "," << c.y;
            EXPECT_EQ(cy, c.outY) << c.x << "," << c.y;
        }
        int ux = 130;
        int uy = 107;
        reru::ConstrainToAxisUnshifted(100, 100, ux, uy);
        EXPECT_EQ(ux, 130);
        EXPECT_EQ(uy, 107);

        // Turned by 30 degrees the test is made on the window: a canvas-
        // horizontal drag is mostly horizontal there and is put onto the
        // window's horizontal line, which runs at 30 degrees on the canvas.
        f.view.GetInfo()->SetAngle(kPi / 6);
        int rx = 530;
        int ry = 400;
        f.view.ConstrainToAxis(500, 400, rx, ry);
        // On the window the drag (30, 0) becomes about (25.98, -15) and then (25.98, 0) on the
        // horizontal line. Turned back that is (22.5, 12.99) on the canvas, and the sums 522.5 and
        // 412.99 are cut to whole numbers.
        EXPECT_EQ(rx, 522);
        EXPECT_EQ(ry, 412);
    }
}

TEST(MangaViewGeometry, ScrollBarsFollowTheUnrotatedScroll)
{
    vt::ViewFixture f(1000, 800, 400, 301);
    vt::FakeScrollBar h;
    vt::FakeScrollBar v;
    f.view.GetInfo()->SetZoom(2);
    f.view.GetInfo()->SetScroll(-100, 50);
    f.view.SetupScrollBars();
    // No bars are attached yet, so the first setup has nothing to show.
    EXPECT_FALSE(h.shown);
    f.view.SetScrollBars(&h, &v);
    f.view.SetupScrollBars();
    // Twice the window plus the zoomed canvas: 2 x 400 + 2000 = 2800 and 2 x 301 + 1600 = 2202.
    EXPECT_EQ(h.max, 2800);
    EXPECT_EQ(v.max, 2202);
    EXPECT_EQ(h.min, 0);
    EXPECT_EQ(h.page, 400);
    EXPECT_EQ(v.page, 301);
    EXPECT_EQ(h.smallChange, 16);
    EXPECT_EQ(h.largeChange, 32);
    EXPECT_TRUE(h.shown && v.shown);
    // Position is window + half the zoomed canvas - scroll - half the window, so a bar moves
    // against the scroll. Half of the odd height 301 counts as 150.
    EXPECT_EQ(h.position, 400 + 1000 + 100 - 200);
    EXPECT_EQ(v.position, 301 + 800 - 50 - 150);
    // Rotation does not move the bars; an unchanged position is not written again.
    const int writes = h.writes;
    f.view.GetInfo()->SetAngle(1.0);
    f.view.UpdateScrollBars();
    EXPECT_EQ(h.writes, writes);

    h.position = 1000;
    v.position = 900;
    f.view.ScrollFromBars();
    // Reading the bars solves the same formula for the scroll, so the update that follows must
    // leave the positions at 1000 and 900.
    EXPECT_EQ(f.view.GetInfo()->GetScrollX(), 400 + 1000 - 1000 - 200);
    EXPECT_EQ(f.view.GetInfo()->GetScrollY(), 301 + 800 - 900 - 150);
    f.view.UpdateScrollBars();
    EXPECT_EQ(h.position, 1000);
    EXPECT_EQ(v.position, 900);

    // With one bar missing nothing is touched.
    f.view.SetScrollBars(&h, nullptr);
    f.view.GetInfo()->SetScroll(0, 0);
    f.view.UpdateScrollBars();
    EXPECT_EQ(h.position, 1000);
}

} // namespace
