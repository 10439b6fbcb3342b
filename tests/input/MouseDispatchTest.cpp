// The mouse tool dispatcher: which presses start a drag, stroke samples from
// the mouse, the zoom, rotate and brush-size drags, the zoom tools, the
// colour pick and the release rules.

#include <gtest/gtest.h>

#include <cmath>

#include "InputTestSupport.h"
#include "document/MangaAlign.h"
#include "view/MangaViewEvent.h"

using namespace reru;

namespace {

// The event with the real mouse part and a recording brush part.
struct MouseFixture : it::EventFixture {
    // Replaces the recording mouse part with a real one that is given the same event to work on,
    // while the brush part goes on recording. The brush is the starting tool; tests that need
    // another select it afterwards.
    explicit MouseFixture(int w = 200, int h = 100) : it::EventFixture(w, h)
    {
        event.SetMousePart(std::make_unique<CMangaEventMouse>(&event));
        // The event now owns a different mouse part, so the base's pointer to the recording one is
        // cleared rather than left to be used by mistake.
        EventFixture::mouse = nullptr;
        tool.SetBrush();
    }
    // Asks the event for its current mouse part, since the base's own pointer is null here.
    CMangaEventMouse& M() { return *event.GetMouse(); }
    uint32_t Down(double x, double y, int button = 1) { return event.MouseDown(&window, button, x, y, 1.0, 0); }
    uint32_t Move(double x, double y) { return event.MouseMove(&window, 1, x, y, 1.0, 0); }
    // Move and Up use button 1 throughout; a test with the secondary button has to call the
    // event's MouseUp itself.
    uint32_t Up(double x, double y) { return event.MouseUp(&window, 1, x, y, 1.0, 0); }
    double Zoom() const { return view.GetInfo()->Zoom(); }
};

TEST(MouseDispatch, PressesOutsideTheViewAreIgnored)
{
    struct Case {
        double x, y;
        bool taken;
    };
    // The view is 200 x 100: its last pixel column is 199.
    for (Case c : {Case{0, 0, true}, Case{199.5, 99.5, true}, Case{200, 50, false}, Case{-0.5, 50, false},
             Case{50, 100, false}, Case{50, -1, false}, Case{std::nan(""), 10, false}}) {
        // The accepted range includes 0 and excludes the width and height, so 199.5 is taken and
        // 200 is not. The value -0.5 must be refused before any cut to a whole number, which would
        // make it 0, and NaN must be refused although comparisons such as x < 0 and x >= 200 are
        // both false for it.
        MouseFixture f;
        f.tool.SetHandMove();
        f.Down(c.x, c.y);
        EXPECT_EQ(f.M().IsDragging(), c.taken) << c.x << ", " << c.y;
        EXPECT_TRUE(f.M().IsPressed()) << "the press is noted before the bounds test";
    }
}

TEST(MouseDispatch, ReleaseWithoutAcceptedPressOnlyResets)
{
    MouseFixture f;
    f.event.GetClickPoints().push_back({5, 5});
    // Lies beyond the 200-pixel width, so the press is noted but not accepted. The release then
    // returns 0, yet it still drops the click points and the pressed state.
    f.Down(250, 10);
    EXPECT_EQ(f.Up(250, 10), 0u);
    EXPECT_TRUE(f.event.GetClickPoints().empty()) << "the event's reset runs";
    EXPECT_FALSE(f.M().IsPressed());
}

TEST(MouseDispatch, MouseStrokeSamplesAtFullPressureAndEndsOnce)
{
    MouseFixture f;
    f.Down(10, 10);
    f.Move(30, 10);
    f.Move(60, 20);
    f.Up(60, 20);
    ASSERT_GE(f.brush->samples.size(), 3u);
    for (const TStrokePoint& p : f.brush->samples)
        EXPECT_EQ(p.pressure, 1.0);
    EXPECT_EQ(f.brush->samples.front().x, 10.0);
    // One end for the whole drag, placed at the release point; the moves add samples but do not
    // end the stroke.
    ASSERT_EQ(f.brush->ends.size(), 1u);
    EXPECT_EQ(f.brush->ends[0].x, 60.0);
    EXPECT_FALSE(f.M().IsDragging());

    // Not a freehand brush: no stroke.
    MouseFixture g;
    // The brush tool is still selected and only the shape mode differs, so it is the shape that
    // keeps samples and ends from reaching the brush part.
    g.control.brushShapeMode = BrushShapeLine;
    g.Down(10, 10);
    g.Move(40, 10);
    g.Up(40, 10);
    EXPECT_TRUE(g.brush->samples.empty());
    EXPECT_TRUE(g.brush->ends.empty());
}

// Both limits are strict and measured from the last step. From y 100, 160 is 60 away and does
// nothing, while 161 steps in and becomes the new origin. From there 191 is 30 away and does
// nothing, 192 steps in again, and going back to 161 is 31 the other way and steps out.
TEST(MouseDispatch, SteppedZoomDragNeedsSixtyPixelsThenThirty)
{
    MouseFixture f(400, 400);
    f.system.SetDragZoomType(0);
    f.brush->mayDraw = false; // the zoom keys keep strokes from starting
    f.event.SetTemporaryMode(6);
    f.Down(200, 100);
    const double start = f.Zoom();
    f.Move(200, 160); // exactly 60: no step
    EXPECT_EQ(f.Zoom(), start);
    EXPECT_EQ(f.Move(200, 161) & 0x200014u, 0x200014u);
    const double first = f.Zoom();
    EXPECT_GT(first, start);
    // The press point moves along with each step, which is why the next distance is counted from
    // 161 and not from 100.
    EXPECT_EQ(f.M().pressScreen.y, 161);
    f.Move(200, 191); // 30 from the last step: no step
    EXPECT_EQ(f.Zoom(), first);
    f.Move(200, 192);
    EXPECT_GT(f.Zoom(), first);
    const double second = f.Zoom();
    // Back up past 30: a step out.
    f.Move(200, 192 - 31);
    EXPECT_LT(f.Zoom(), second);
    f.Up(200, 161);
    // The release clears the mark of a step taken, so the next drag begins with the long first
    // distance again.
    EXPECT_EQ(f.M().zoomStepped, 0);
}

TEST(MouseDispatch, ZoomDragFollowsTheAxisAndInversionSettings)
{
    struct Case {
        int dir;
        bool reverse;
        double dx, dy;
        int change; // +1 in, -1 out, 0 none
    };
    // Direction 0 reads vertical motion and 1 horizontal, and motion along the other axis is
    // ignored. The inversion flips the vertical drag but not the horizontal one: with it, 61 down
    // zooms out while 61 to the right still zooms in.
    for (Case c : {Case{0, false, 0, 61, 1}, Case{0, true, 0, 61, -1}, Case{1, false, 61, 0, 1},
             Case{1, true, 61, 0, 1}, Case{1, false, 0, 80, 0}, Case{0, false, -61, 0, 0}}) {
        MouseFixture f(400, 400);
        f.system.SetDragZoomDir(c.dir);
        f.system.SetReverseDragZoom(c.reverse);
        f.brush->mayDraw = false;
        f.event.SetTemporaryMode(6);
        f.Down(200, 100);
        const double start = f.Zoom();
        f.Move(200 + c.dx, 100 + c.dy);
        const int change = f.Zoom() > start ? 1 : f.Zoom() < start ? -1 : 0;
        EXPECT_EQ(change, c.change) << "dir " << c.dir << " reverse " << c.reverse;
    }
}

TEST(MouseDispatch, ContinuousZoomDragNeedsFifteenPixelsThenOne)
{
    MouseFixture f(400, 400);
    f.system.SetDragZoomType(1);
    f.brush->mayDraw = false;
    f.event.SetTemporaryMode(6);
    f.Down(200, 100);
    const NPOINT pressed = f.view.ScreenToCanvas(200, 100);
    f.Move(200, 115);
    EXPECT_EQ(f.Zoom(), 1.0);
    f.Move(200, 116);
    // The zoom is multiplied by 1 + 0.008 per pixel since the last step: 16 pixels give 1.128.
    EXPECT_NEAR(f.Zoom(), 1.0 + 16 * 0.008, 1e-9);
    // The press point stays under the press.
    const NPOINT after = f.view.ScreenToCanvas(200, 100);
    EXPECT_NEAR(after.x, pressed.x, 1.0);
    EXPECT_NEAR(after.y, pressed.y, 1.0);
    const double first = f.Zoom();
    f.Move(200, 117); // one pixel from the last step: not past the threshold of 1
    EXPECT_EQ(f.Zoom(), first);
    f.Move(200, 118);
    // The skipped pixel is not lost, because the distance still counts from y 116: two pixels give
    // a factor of 1.016 on top of 1.128.
    EXPECT_NEAR(f.Zoom(), first * (1.0 + 2 * 0.008), 1e-9);
}

// A zoom press that never passes the drag distance acts as a click: mode 6 steps in and mode 7
// steps out, and nothing changes until the release.
TEST(MouseDispatch, ZoomClickWithoutDragStepsAtTheRelease)
{
    for (int mode : {6, 7}) {
        MouseFixture f(400, 400);
        f.event.SetTemporaryMode(mode);
        f.Down(100, 100);
        const double start = f.Zoom();
        EXPECT_EQ(f.Up(100, 100) & 0x200014u, 0x200014u);
        if (mode == 6)
            EXPECT_GT(f.Zoom(), start);
        else
            EXPECT_LT(f.Zoom(), start);
    }
}

TEST(MouseDispatch, ZoomToolsZoomAboutTheViewCentre)
{
    MouseFixture f(400, 400);
    f.tool.SetHandMove();
    f.tool.SetSubKind(3); // zoom in
    const NPOINT centre = f.view.CenterToCanvas();
    // Pressed far from the centre on purpose. Zooming about the pointer would move the centre by
    // 60 canvas pixels in x: it is 180 screen pixels away, which is 180 canvas pixels at zoom 1
    // but 120 at zoom 1.5.
    f.Down(20, 30);
    f.Up(20, 30);
    EXPECT_EQ(f.Zoom(), 1.5);
    const NPOINT after = f.view.CenterToCanvas();
    EXPECT_NEAR(after.x, centre.x, 1.0);
    EXPECT_NEAR(after.y, centre.y, 1.0);

    f.tool.SetSubKind(4); // zoom out
    f.Down(20, 30);
    f.Up(20, 30);
    EXPECT_EQ(f.Zoom(), 1.0);
}

TEST(MouseDispatch, RotationDragSoonAfterTheResetDoesNotRotate)
{
    // Declared before the fixture, so that the reset by the double click and the later presses are
    // timed by the same clock.
    it::ManualClock clock;
    MouseFixture f(400, 400);
    f.tool.SetHandRot();
    f.view.GetInfo()->SetAngle(0.5);
    EXPECT_EQ(f.event.DoubleClick(&f.window) & 0x10u, 0x10u);
    EXPECT_EQ(f.view.GetInfo()->GetAngle(), 0.0);

    // The second press of the double click and its drag, 499 ms later.
    clock.now += 499;
    // The drag goes a quarter turn round the middle of the 400 x 400 view, so an angle still at 0
    // means that rotation was held back and not that the motion was too small.
    f.Down(300, 200);
    f.Move(200, 300);
    EXPECT_EQ(f.view.GetInfo()->GetAngle(), 0.0);
    f.Up(200, 300);

    // Now exactly 500 ms after the reset, the first moment at which the same drag rotates.
    clock.now += 1;
    f.Down(300, 200);
    f.Move(200, 300);
    EXPECT_NE(f.view.GetInfo()->GetAngle(), 0.0);
    f.Up(200, 300);
}

// The mode is 0 for none, 1 for moving and 2 for rotating. Shift and Ctrl are set through the
// platform alone, so HandMode reads the keyboard and not the keys the event saw go down.
TEST(MouseDispatch, HandModeByToolKeysAndTemporaryMode)
{
    MouseFixture f;
    EXPECT_EQ(f.M().HandMode(), 0);
    f.tool.SetHandMove();
    EXPECT_EQ(f.M().HandMode(), 0) << "only while dragging";
    f.M().dragging = 1;
    EXPECT_EQ(f.M().HandMode(), 1);
    plat::SetKeyDown(plat::kVkShift, true);
    EXPECT_EQ(f.M().HandMode(), 2);
    plat::SetKeyDown(plat::kVkShift, false);
    f.tool.SetHandRot();
    EXPECT_EQ(f.M().HandMode(), 2);
    // Ctrl switches the hand off even with the rotate tool chosen and a drag in progress.
    plat::SetKeyDown(plat::kVkControl, true);
    EXPECT_EQ(f.M().HandMode(), 0);
    plat::SetKeyDown(plat::kVkControl, false);
    // With the brush selected the tool no longer asks for a hand, so the modes that follow come
    // from the temporary flag and the event's temporary mode together.
    f.tool.SetBrush();
    f.M().temporaryHand = 1;
    f.event.SetTemporaryMode(1);
    EXPECT_EQ(f.M().HandMode(), 1);
    f.M().temporaryHand = 0;
    f.M().temporaryRotate = 1;
    f.event.SetTemporaryMode(2);
    EXPECT_EQ(f.M().HandMode(), 2);
    // Checked while the temporary rotation is still set, which shows that a selection drag takes
    // precedence over it.
    f.M().selectionDrag = 1;
    EXPECT_EQ(f.M().HandMode(), 0);
}

TEST(MouseDispatch, HandDragScrollsByThePointerMotion)
{
    MouseFixture f(400, 400);
    f.tool.SetHandMove();
    const NPOINT before = f.view.ScreenToCanvas(100, 100);
    f.Down(100, 100);
    f.Move(130, 90);
    f.Up(130, 90);
    // The canvas point that was under the press is now under the release.
    const NPOINT after = f.view.ScreenToCanvas(130, 90);
    EXPECT_NEAR(after.x, before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 1.0);
}

TEST(MouseDispatch, BrushSizeDragStepsByZoomAndSize)
{
    struct Case {
        double size, zoom;
        int dx;
        double expected;
    };
    // The same 8 pixels change size 100 by 2 and size 150 by 4, so larger brushes move faster, and
    // zoom 2 halves both changes. Dragging left shrinks the brush by the same amount.
    for (Case c : {Case{100, 1, 8, 102}, Case{150, 1, 8, 154}, Case{100, 2, 8, 101}, Case{150, 2, 8, 152},
             Case{100, 1, -8, 98}}) {
        MouseFixture f(400, 400);
        f.view.GetInfo()->SetZoom(c.zoom);
        CBrushInfo& brush = *f.control.GetBrushInfo();
        brush.size = c.size;
        brush.savedSize = c.size;
        f.brush->mayDraw = false; // the size keys keep strokes from starting
        f.event.SetTemporaryMode(3);
        f.Down(200, 200);
        EXPECT_EQ(f.Move(200 + c.dx, 200) & 0x4u, 0x4u);
        EXPECT_NEAR(brush.size, c.expected, 1e-9) << "size " << c.size << " zoom " << c.zoom;
        EXPECT_EQ(f.Up(200 + c.dx, 200) & 0x404u, 0x404u);
        EXPECT_NEAR(brush.size, c.expected, 1e-9) << "a drag keeps its size";
    }
    // A click without a drag puts the stored size back.
    MouseFixture f;
    CBrushInfo& brush = *f.control.GetBrushInfo();
    // The current and the stored size differ here, so a result of 25 can only come from the stored
    // one.
    brush.size = 40;
    brush.savedSize = 25;
    f.event.SetTemporaryMode(3);
    f.Down(50, 50);
    f.Up(50, 50);
    EXPECT_EQ(brush.size, 25);
    // The dot pen has no size drag.
    MouseFixture g;
    g.tool.SetDot();
    g.event.SetTemporaryMode(3);
    g.Down(50, 50);
    EXPECT_EQ(g.M().sizeDrag, 0);
}

TEST(MouseDispatch, ColourPickAtPressAndWithTheSecondaryButton)
{
    MouseFixture f;
    f.engine.GetCurrentLayer()->GetTile32().SetPixel(20, 20, 0xFF336699u);
    f.engine.GetCurrentLayer()->Update();
    f.control.SetForeColor(0xFF000000u);
    f.tool.SetSpoit();
    EXPECT_EQ(f.Down(20, 20) & 0x1000u, 0x1000u);
    f.Up(20, 20);
    // The alpha byte is masked off, so just the red, green and blue of the picked pixel are
    // compared.
    EXPECT_EQ(f.control.GetForeColor() & 0xFFFFFFu, 0x336699u);

    // The secondary button picks at the release only with the setting on and no points pending.
    for (bool setting : {false, true}) {
        MouseFixture g;
        g.engine.GetCurrentLayer()->GetTile32().SetPixel(20, 20, 0xFF336699u);
        g.engine.GetCurrentLayer()->Update();
        g.control.SetForeColor(0xFF000000u);
        g.system.SetRightSpoit(setting);
        g.tool.SetHandMove();
        g.Down(20, 20, 2);
        // The release must name button 2 itself, because the fixture's Up helper releases button
        // 1.
        const uint32_t mask = g.event.MouseUp(&g.window, 2, 20, 20, 1.0, 0);
        EXPECT_EQ((mask & 0x1000u) != 0, setting);
        EXPECT_EQ((g.control.GetForeColor() & 0xFFFFFFu) == 0x336699u, setting);
    }
}

TEST(MouseDispatch, StampSourceThenOffset)
{
    MouseFixture f;
    f.tool.SetStamp();
    // Mode 9 makes this press choose the source point; the offset is then left pending for the
    // next ordinary press.
    f.event.SetTemporaryMode(9);
    EXPECT_EQ(f.Down(50, 40) & 0x10000u, 0x10000u);
    f.Up(50, 40);
    EXPECT_EQ(f.M().stampOffsetPending, 1);
    f.event.SetTemporaryMode(0);
    f.Down(80, 10);
    f.Up(80, 10);
    EXPECT_EQ(f.M().stampOffsetPending, 0);
    // The offset is the source minus the press: 50 - 80 = -30 and 40 - 10 = 30.
    EXPECT_EQ(f.control.GetStampInfo().offsetX, -30);
    EXPECT_EQ(f.control.GetStampInfo().offsetY, 30);
}

TEST(MouseDispatch, DoubleClickOfAClickPointToolSwallowsTheSecondPress)
{
    MouseFixture f;
    f.tool.SetFillPolygon();
    f.event.DoubleClick(&f.window);
    EXPECT_EQ(f.M().doubleClicked, 1);
    // The press that belongs to the double click returns 0 and starts no drag, but it uses up the
    // mark, so exactly one press is swallowed.
    EXPECT_EQ(f.Down(30, 30), 0u);
    EXPECT_FALSE(f.M().IsDragging());
    EXPECT_EQ(f.M().doubleClicked, 0);
    // The next press is an ordinary one again.
    f.Down(30, 30);
    EXPECT_TRUE(f.M().IsDragging());
}

TEST(MouseDispatch, HitTestUsesSevenScreenPixels)
{
    MouseFixture f(400, 400);
    f.view.GetInfo()->SetZoom(2.0);
    // HitTest measures from the last pointer position, so the pointer has to be moved there first.
    f.Move(100, 100);
    const NPOINT c = f.view.ScreenToCanvas(100, 100);
    double d = 0;
    // Points are passed in canvas units but the distance comes back in screen pixels: at zoom 2 an
    // offset of 1.7 on the canvas is 3.4 on the screen. The limit is strict, so 6.9 hits and 7.0
    // misses.
    EXPECT_TRUE(f.M().HitTest(c.x + 3.4 / 2.0, c.y, d)); // 3.4 screen pixels away
    EXPECT_NEAR(d, 3.4, 1e-6);
    EXPECT_TRUE(f.M().HitTest(c.x, c.y + 6.9 / 2.0, d));
    EXPECT_FALSE(f.M().HitTest(c.x + 7.0 / 2.0, c.y, d));
}

TEST(MouseDispatch, PressSetsTheSnapRadiusFromItsCentre)
{
    MouseFixture f;
    f.align.centre = IPOINT(10, 10);
    // The press is inside the view and the document is shown at zoom 1, so the radius in canvas
    // pixels equals the distance on the screen.
    f.Down(40, 50);
    EXPECT_EQ(f.align.radius, 50); // 30, 40 -> 50
}

} // namespace
