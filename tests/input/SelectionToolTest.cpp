// The selection tools driven through the mouse dispatcher: box drags with
// the keys' combine mode, a press on the selection that moves it, the
// polygon's click points and the lasso's drag.

#include <gtest/gtest.h>

#include <cmath>

#include "InputTestSupport.h"
#include "document/MangaSelect.h"
#include "platform/Keys.h"

using namespace reru;

namespace {

struct SelectFixture : it::EventFixture {
    SelectFixture() : it::EventFixture(200, 100)
    {
        // Swaps the recording mouse part for the real one, so that presses, moves and releases run
        // through the actual tool code.
        event.SetMousePart(std::make_unique<CMangaEventMouse>(&event));
        // The base fixture's pointer referred to the part just replaced. Clearing it keeps tests
        // from using it, and they go through M() instead.
        EventFixture::mouse = nullptr;
        // Without smoothed edges a box covers whole pixels, which lets the tests compare exact
        // counts.
        control.selectAntiAlias = 0;
    }
    CMangaEventMouse& M() { return *event.GetMouse(); }
    CMangaSelect& Select() { return *engine.GetSelects().ActiveItem(); }
    const CImageTile8& Mask() { return Select().GetImage(); }
    uint32_t Down(double x, double y, int button = 1) { return event.MouseDown(&window, button, x, y, 1.0, 0); }
    uint32_t Move(double x, double y) { return event.MouseMove(&window, 1, x, y, 1.0, 0); }
    uint32_t Up(double x, double y, int button = 1) { return event.MouseUp(&window, button, x, y, 1.0, 0); }
    // Moves to the halfway point before the end, so a tool sees a drag in progress and not just a
    // jump to the release.
    void Drag(double x0, double y0, double x1, double y1)
    {
        Down(x0, y0);
        Move((x0 + x1) / 2, (y0 + y1) / 2);
        Move(x1, y1);
        Up(x1, y1);
    }
    void Click(double x, double y, int button = 1)
    {
        Down(x, y, button);
        Up(x, y, button);
    }
    // A key held on the keyboard and seen by the window.
    void Hold(int key)
    {
        plat::SetKeyDown(key, true);
        event.KeyDown(&window, key);
    }
    void Release(int key)
    {
        plat::SetKeyDown(key, false);
        event.KeyUp(&window, key);
    }
    // Counts mask pixels at or above a threshold: 1 takes in the faintest selection, 128 only
    // pixels at least about half selected.
    int Count(uint8_t atLeast = 1)
    {
        int n = 0;
        for (int y = 0; y < Mask().Height(); ++y)
            for (int x = 0; x < Mask().Width(); ++x)
                n += Mask().GetPixel(x, y) >= atLeast;
        return n;
    }
};

TEST(SelectionTools, RectangleDragsReplaceAddAndSubtractByTheKeys)
{
    SelectFixture f;
    f.tool.SetSelectRect();
    f.Drag(20, 20, 60, 50);
    EXPECT_EQ(f.Select().GetType(), CMangaSelect::kRect);
    // The box takes in its start but not its end: x runs from 20 to 59 and y from 20 to 49, which
    // gives 1200 pixels.
    EXPECT_EQ(f.Count(), 40 * 30);
    EXPECT_EQ(f.Mask().GetPixel(20, 20), 255);
    EXPECT_EQ(f.Mask().GetPixel(59, 49), 255);
    EXPECT_EQ(f.Mask().GetPixel(60, 49), 0);

    f.Hold(plat::kVkShift);
    f.Drag(100, 20, 120, 40);
    f.Release(plat::kVkShift);
    // Two separate boxes no longer form one rectangle, so the type changes to pixels.
    EXPECT_EQ(f.Select().GetType(), CMangaSelect::kPixels);
    EXPECT_EQ(f.Count(), 40 * 30 + 20 * 20);

    f.Hold(plat::kVkControl);
    // The press lands on the existing selection, but with Control held it draws a box to subtract
    // and doesn't start a move. It removes 10 x 10, leaving 1500.
    f.Drag(20, 20, 30, 30);
    f.Release(plat::kVkControl);
    EXPECT_EQ(f.Count(), 40 * 30 + 20 * 20 - 100);
    EXPECT_FALSE(f.M().IsDragging());
}

TEST(SelectionTools, EllipseDragSelectsTheInscribedEllipse)
{
    SelectFixture f;
    f.tool.SetSelectEllipse();
    f.Drag(20, 10, 120, 70);
    EXPECT_EQ(f.Select().GetType(), CMangaSelect::kPixels);
    EXPECT_EQ(f.Mask().GetPixel(70, 40), 255);
    // The centre is (70, 40) with radii 50 and 30. Here (48 / 50)² + (28 / 30)² is about 1.79, so
    // this corner of the box is outside.
    EXPECT_EQ(f.Mask().GetPixel(22, 12), 0);
    // The ideal area is about 4712 pixels, and the tolerance of 60 allows for the stepped edge.
    EXPECT_NEAR(f.Count(128), M_PI * 50 * 30, 60);
}

TEST(SelectionTools, APressOnTheSelectionMovesItAndAClickThereDropsIt)
{
    SelectFixture f;
    f.tool.SetSelectRect();
    f.Drag(20, 20, 60, 50);
    // Pressed inside, released 15.4 right and 5.6 up: whole pixels, rounded.
    f.Down(30, 30);
    EXPECT_EQ(f.M().selectionDrag, 1);
    f.Move(40, 28);
    f.Move(45.4, 24.4);
    f.Up(45.4, 24.4);
    EXPECT_EQ(f.M().selectionDrag, 0);
    EXPECT_EQ(f.Count(), 40 * 30);
    // The shift of 15.4 and -5.6 rounds to 15 and -6, so the corner (20, 20) lands on (35, 14) and
    // the last pixel (59, 49) on (74, 43).
    EXPECT_EQ(f.Mask().GetPixel(35, 14), 255);
    EXPECT_EQ(f.Mask().GetPixel(34, 14), 0);
    EXPECT_EQ(f.Mask().GetPixel(35, 13), 0);
    EXPECT_EQ(f.Mask().GetPixel(74, 43), 255);

    // Pressed on the selection and released where it started: the rectangle
    // tool's click, which replaces the selection by nothing.
    f.Click(50, 30);
    EXPECT_FALSE(f.Mask().HasContent());

    // Outside the selection, or with a key held, the press draws a new box.
    f.Drag(10, 10, 30, 30);
    f.Hold(plat::kVkShift);
    // This point is inside the box just drawn. Without the key the press would move the selection.
    f.Down(15, 15);
    EXPECT_EQ(f.M().selectionDrag, 0);
    f.Move(50, 50);
    f.Up(50, 50);
    f.Release(plat::kVkShift);
    // Boxes of 400 and 1225 pixels share the 15 x 15 square from (15, 15) to (30, 30), which
    // counts once: 1400.
    EXPECT_EQ(f.Count(), 20 * 20 + 35 * 35 - 15 * 15);
}

TEST(SelectionTools, PolygonClickPointsAreSelectedAtTheDoubleClick)
{
    SelectFixture f;
    f.tool.SetSelectPolygon();
    f.Click(10.2, 10.4);
    f.Click(10.4, 10.2); // the same grid point: no new point
    f.Click(90.7, 10);
    f.Click(50, 50);
    f.Click(150, 90);
    // Five clicks give four points. Each is rounded to whole coordinates, so the first two both
    // become (10, 10) and 90.7 becomes 91.
    ASSERT_EQ(f.event.GetClickPoints().size(), 4u);
    EXPECT_EQ(f.event.GetClickPoints()[2], (CVector2<double>{50, 50}));
    EXPECT_EQ(f.event.GetClickPoints()[1], (CVector2<double>{91, 10}));
    // The secondary button takes the last point back.
    f.Click(150, 90, 2);
    ASSERT_EQ(f.event.GetClickPoints().size(), 3u);
    EXPECT_FALSE(f.Mask().HasContent()) << "nothing is selected before the double click";

    f.event.DoubleClick(&f.window);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
    EXPECT_TRUE(f.event.GetReleasePoints().empty());
    EXPECT_EQ(f.Select().GetType(), CMangaSelect::kPixels);
    // The remaining triangle is (10, 10), (91, 10), (50, 50). (50, 60) lies below its tip, and
    // (15, 40) lies left of the edge where x equals y.
    EXPECT_EQ(f.Mask().GetPixel(50, 20), 255);
    EXPECT_EQ(f.Mask().GetPixel(50, 60), 0);
    EXPECT_EQ(f.Mask().GetPixel(15, 40), 0);
    // The double click's second press adds no point.
    f.Down(60, 60);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
}

TEST(SelectionTools, TheLassoSelectsItsDragAndADoubleClickDropsTheSelection)
{
    SelectFixture f;
    f.tool.SetSelectLasso();
    f.Down(20, 20);
    for (int i = 0; i <= 10; ++i)
        f.Move(20 + 6 * i, 20);
    for (int i = 0; i <= 10; ++i)
        f.Move(80, 20 + 5 * i);
    for (int i = 0; i <= 10; ++i)
        f.Move(80 - 6 * i, 70);
    // The press and ten new positions on each of three sides make 31 distinct points. The other
    // moves repeat a corner.
    EXPECT_GT(f.event.GetClickPoints().size(), 30u);
    // Only three sides were drawn. The release closes the outline from (20, 70) back to (20, 20).
    f.Up(20, 70);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
    EXPECT_EQ(f.Mask().GetPixel(50, 45), 255);
    EXPECT_EQ(f.Mask().GetPixel(90, 45), 0);
    EXPECT_NEAR(f.Count(), 60 * 50, 150);

    f.event.DoubleClick(&f.window);
    EXPECT_FALSE(f.Mask().HasContent());
    EXPECT_EQ(f.Select().GetType(), CMangaSelect::kNone);
}

TEST(SelectionTools, DragRectangleWithFixedAspectAndFromTheCentre)
{
    SelectFixture f;
    f.tool.SetSelectRect();
    f.Down(40, 40);
    f.Move(50, 36);
    double x0 = 0, y0 = 0, w = 0, h = 0, sw = 0, sh = 0;
    // The first flag fixes the aspect and the second measures from the centre. Width and height
    // keep the drag's direction, 10 and -4, while the last two values are the sizes without sign.
    f.M().GetDragRect(false, false, x0, y0, w, h, sw, sh);
    EXPECT_DOUBLE_EQ(w, 10);
    EXPECT_DOUBLE_EQ(h, -4);
    EXPECT_DOUBLE_EQ(sw, 10);
    EXPECT_DOUBLE_EQ(sh, 4);
    f.M().GetDragRect(true, false, x0, y0, w, h, sw, sh);
    EXPECT_DOUBLE_EQ(w, 10);
    // The height takes the width's length but keeps its own upward direction.
    EXPECT_DOUBLE_EQ(h, -10);
    EXPECT_DOUBLE_EQ(sh, 10);
    f.M().GetDragRect(false, true, x0, y0, w, h, sw, sh);
    // The press point (40, 40) becomes the centre: the box reaches 10 and 4 to each side, so it
    // starts at (30, 36) and doubles to 20 x 8.
    EXPECT_DOUBLE_EQ(x0, 30);
    EXPECT_DOUBLE_EQ(y0, 36);
    EXPECT_DOUBLE_EQ(w, 20);
    EXPECT_DOUBLE_EQ(h, 8);
    // A zero side under a fixed aspect turns negative.
    f.Move(50, 40);
    f.M().GetDragRect(true, false, x0, y0, w, h, sw, sh);
    EXPECT_DOUBLE_EQ(h, -10);
    f.Up(50, 40);
}

} // namespace
