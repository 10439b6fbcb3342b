// The cursor code the window shows: by tool, layer, keys, what lies under
// the pointer and the engine's busy state, the later rules over the earlier.

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "document/MangaAlign.h"
#include "document/MangaSelect.h"
#include "view/MangaViewFloating.h"

using namespace reru;

namespace {

// A 300 x 200 page at zoom 1 with a 32-bit layer of grey pixels; the real
// mouse part, so that the pointer is where the moves put it.
struct CursorFixture : it::EventFixture {
    CursorFixture() : it::EventFixture(300, 200)
    {
        UseRealMouse();
        brush->mayDraw = false;
        Layer()->GetTile32().FillRectValue(0, 0, 300, 200, 0xFF808080u);
        tool.SetBrush();
        view.Redraw(&window);
        // (50, 50) lies inside the square that SelectAll marks, so a test that selects starts with
        // the pointer over the selection.
        Point(50, 50);
    }
    // The busy flag is set on the class and not on one engine, so it would outlive this fixture
    // and change the codes of later tests.
    ~CursorFixture() { CMangaEngine::SetBusy(false); }
    CMangaLayer* Layer() { return engine.GetCurrentLayer(); }
    void Point(double x, double y) { event.MouseMove(&window, 1, x, y, 1.0, 0); }
    // Asks the dispatcher afresh each time, so a test can change a tool, key or layer and read the
    // new code without a redraw or a pointer move.
    int32_t Code() const { return event.CursorCode(); }
    // Builds the layer directly in the engine's list. It becomes current last, once it has its
    // engine, size and kind.
    void AddLayer(int kind)
    {
        int index = 0;
        CMangaLayer* layer = engine.GetLayers().Add(index);
        layer->SetEngine(&engine);
        layer->SetSize(300, 200);
        layer->SetType(kind);
        engine.SetCurrentLayer(index);
    }
    // Marks just the top left 100 x 100 pixels, whatever the page size: (50, 50) is inside the
    // selection and (150, 50) outside.
    void SelectAll()
    {
        engine.GetSelects().ActiveItem()->GetImage().FillRectValue(0, 0, 100, 100, 255);
    }
};

constexpr int kAlt = plat::kVkMenu;
constexpr int kCtrl = plat::kVkControl;
constexpr int kShift = plat::kVkShift;
constexpr int kSpace = plat::kVkSpace;

TEST(CursorCode, BrushesByLayerKindKeysAndTheirOwnModes)
{
    CursorFixture f;
    EXPECT_EQ(f.Code(), 1) << "BRUSH";
    f.tool.SetEraser();
    EXPECT_EQ(f.Code(), 10);
    f.tool.SetStamp();
    EXPECT_EQ(f.Code(), 22);
    f.Hold(kAlt);
    EXPECT_EQ(f.Code(), 23) << "Alt with the stamp picks its source";
    f.Let(kAlt);
    f.control.stampMode = 1;
    EXPECT_EQ(f.Code(), 58);
    f.tool.SetBrush();
    f.Hold(kAlt);
    EXPECT_EQ(f.Code(), 19) << "Alt with the brush picks a colour";
    f.Let(kAlt);

    // A vector layer takes no brush: no entry. The selection pen paints the
    // mask there all the same.
    f.AddLayer(CMangaLayer::kVector);
    EXPECT_EQ(f.Code(), 21);
    f.tool.SetSelectPen();
    f.system.SetSelectPenMode(true);
    EXPECT_EQ(f.Code(), 1);
    // The pen paints or erases the mask, and shows the same codes as the brush (1) and the eraser
    // (10) do on a raster layer.
    f.system.SetSelectPenErase(1);
    EXPECT_EQ(f.Code(), 10);
}

TEST(CursorCode, BrushesRefuseWhereTheyCannotPaint)
{
    CursorFixture f;
    // Outside the selection.
    f.SelectAll();
    f.Point(150, 50);
    EXPECT_EQ(f.Code(), 27);
    f.Point(50, 50);
    EXPECT_EQ(f.Code(), 1);
    // Alpha protection over a transparent pixel.
    f.Layer()->SetProtectAlpha(true);
    // The value 0 has no alpha, while the grey around it is opaque. Protection therefore refuses
    // at this one pixel and not over the whole layer.
    f.Layer()->GetTile32().SetPixel(60, 50, 0);
    f.Point(60, 50);
    EXPECT_EQ(f.Code(), 27);
    // The pointer still rests on the transparent pixel, so protection has to go before the ruler
    // and shape codes are read.
    f.Layer()->SetProtectAlpha(false);
    // A snap ruler in use, and a straight line or shape stroke.
    f.align.SetSnapMode(SnapParallel);
    // The ruler and the line shape do not refuse the brush; they only swap its plain code 1 for 29
    // and 32.
    EXPECT_EQ(f.Code(), 29);
    f.align.SetSnapMode(SnapNone);
    f.control.brushShapeMode = BrushShapeLine;
    EXPECT_EQ(f.Code(), 32);
    f.control.brushShapeMode = BrushShapeFreehand;
    // A locked layer may not be changed.
    f.Layer()->SetLocked(true);
    // In this test 27 stands for a place that takes no ink and 21 for a layer that takes none
    // anywhere.
    EXPECT_EQ(f.Code(), 21);
}

TEST(CursorCode, NavigationPickersAndOtherTools)
{
    CursorFixture f;
    struct Case {
        void (*pick)(CMangaTool&);
        int32_t code;
    };
    // The pointer stays at (50, 50) over opaque grey with nothing selected. Some codes depend on
    // that: the move tool gives 2 here, but 33 over a selection and 21 on an empty layer.
    for (const Case& c : {Case{[](CMangaTool& t) { t.SetHandMove(); }, 3},
                          Case{[](CMangaTool& t) { t.SetHandRot(); }, 59},
                          Case{[](CMangaTool& t) { t.SetRuler(); }, 20},
                          Case{[](CMangaTool& t) {
                                   t.kind = ToolViewKind;
                                   // View variants 3 and 4 give 6 and 7, the codes that Space with
                                   // Ctrl and Space with Ctrl and Alt give for zooming in and out.
                                   t.viewVariant = 3;
                               },
                               6},
                          Case{[](CMangaTool& t) {
                                   t.kind = ToolViewKind;
                                   t.viewVariant = 4;
                               },
                               7},
                          Case{[](CMangaTool& t) { t.SetSpoit(); }, 19},
                          Case{[](CMangaTool& t) { t.SetGrad(); }, 30},
                          Case{[](CMangaTool& t) { t.SetFillRect(); }, 8},
                          Case{[](CMangaTool& t) { t.SetBucket(); }, 18},
                          Case{[](CMangaTool& t) { t.SetMove(); }, 2},
                          Case{[](CMangaTool& t) { t.SetSelectRect(); }, 12},
                          Case{[](CMangaTool& t) { t.SetSelectEllipse(); }, 43},
                          Case{[](CMangaTool& t) { t.SetSelectPolygon(); }, 40},
                          Case{[](CMangaTool& t) { t.SetSelectLasso(); }, 37},
                          Case{[](CMangaTool& t) { t.SetSelectMagic(); }, 15},
                          Case{[](CMangaTool& t) { t.SetText(); }, 21},
                          Case{[](CMangaTool& t) { t.SetDivide(); }, 21}}) {
        c.pick(f.tool);
        EXPECT_EQ(f.Code(), c.code) << c.code;
    }
    // Off the canvas the eyedropper and the magic wand find nothing.
    f.view.GetInfo()->SetZoom(0.5);
    // At half zoom the page takes up 150 x 100 window pixels. Centred, it leaves a margin around
    // it, and (5, 5) falls in that margin.
    f.view.CenterCanvas();
    f.Point(5, 5);
    f.tool.SetSpoit();
    EXPECT_EQ(f.Code(), 21);
    f.tool.SetSelectMagic();
    EXPECT_EQ(f.Code(), 21);
}

TEST(CursorCode, SelectionToolsShowTheirModeAndTheMoveOverTheSelection)
{
    CursorFixture f;
    f.tool.SetSelectRect();
    f.Hold(kShift);
    // The rectangle has 12 plain, 13 with Shift to add and 14 with Ctrl to take away. The lasso
    // follows the same pattern from 37, so Ctrl gives 39.
    EXPECT_EQ(f.Code(), 13);
    f.Let(kShift);
    f.Hold(kCtrl);
    EXPECT_EQ(f.Code(), 14);
    f.Let(kCtrl);
    f.SelectAll();
    EXPECT_EQ(f.Code(), 28) << "over the selection a drag moves it";
    f.tool.SetSelectLasso();
    f.Hold(kCtrl);
    // The pointer is still over the selection, yet Ctrl shows the lasso's own mode and not the
    // move code 28.
    EXPECT_EQ(f.Code(), 39);
    f.Let(kCtrl);

    // The move tool over the selection lifts it; with Ctrl it copies.
    f.tool.SetMove();
    EXPECT_EQ(f.Code(), 33);
    f.Hold(kCtrl);
    EXPECT_EQ(f.Code(), 34);
    f.Let(kCtrl);
    f.Point(150, 50);
    // Outside the selection the move tool falls back to its plain code, because the layer would
    // move and not the selected pixels.
    EXPECT_EQ(f.Code(), 2);
    f.Layer()->SetGroup(3);
    EXPECT_EQ(f.Code(), 26) << "a linked layer moves its group";
    // The link is undone first, so that the group code 26 cannot stand in for the answer about an
    // empty layer.
    f.Layer()->SetGroup(-1);
    f.Layer()->GetTile32().Clear();
    EXPECT_EQ(f.Code(), 21) << "nothing to move";
}

TEST(CursorCode, KeysAndTheBusyEngineOverruleEveryTool)
{
    CursorFixture f;
    f.Hold(kSpace);
    f.Hold(kCtrl);
    EXPECT_EQ(f.Code(), 6) << "zoom in";
    f.Hold(kAlt);
    EXPECT_EQ(f.Code(), 7) << "zoom out";
    f.Let(kAlt);
    f.Let(kCtrl);
    // With Alt and Ctrl released, Space alone scrolls and shows the same code as the hand tool.
    EXPECT_EQ(f.Code(), 3);
    f.Let(kSpace);
    f.Hold('A');
    EXPECT_EQ(f.Code(), 35) << "layer pick";
    f.Let('A');
    f.Hold(kAlt);
    f.Hold(kCtrl);
    // The same two keys gave 7 while Space was down. Without Space they no longer zoom.
    EXPECT_EQ(f.Code(), 8) << "brush-size drag";
    f.Let(kCtrl);
    f.Let(kAlt);

    // A floating transform with nothing under the pointer refuses, but Space scrolls.
    f.view.GetFloating()->BeginFreeTransform();
    // The codes below mean something only while a transform is running, so the test stops here if
    // none began.
    ASSERT_TRUE(f.view.GetFloating()->IsActive());
    // The hit is written by hand and not found by moving the pointer, which keeps these checks
    // independent of where the handles lie.
    f.event.GetFloatingHandleState().lastHit = TFloatingHandleState::kNothing;
    EXPECT_EQ(f.Code(), 21);
    f.event.GetFloatingHandleState().lastHit = TFloatingHandleState::kOutside;
    EXPECT_EQ(f.Code(), 4);
    f.event.GetFloatingHandleState().lastHit = TFloatingHandleState::kHandle;
    f.event.GetFloatingHandleState().handle = 3;
    EXPECT_EQ(f.Code(), 55);
    f.event.GetFloatingHandleState().lastHit = TFloatingHandleState::kNothing;
    f.Hold(kSpace);
    EXPECT_EQ(f.Code(), 3);
    f.Let(kSpace);
    // The transform must end before the busy checks, so that the code 36 below comes from the busy
    // flag alone.
    f.view.GetFloating()->Cancel();

    CMangaEngine::SetBusy(true);
    // Each lambda has a type of its own. The unary plus turns them into plain function pointers,
    // which gives the braced list a single element type.
    for (void (*pick)(CMangaTool&) :
         {+[](CMangaTool& t) { t.SetBrush(); }, +[](CMangaTool& t) { t.SetHandMove(); },
          +[](CMangaTool& t) { t.SetSelectRect(); }, +[](CMangaTool& t) { t.SetMove(); },
          +[](CMangaTool& t) { t.SetText(); }, +[](CMangaTool& t) { t.SetObject(); }}) {
        pick(f.tool);
        EXPECT_EQ(f.Code(), 36);
    }
}

TEST(CursorCode, TheCurveRulersButtonsAndPointsAndNoLayerAtAll)
{
    CursorFixture f;
    f.align.SetSnapMode(SnapCurve);
    f.align.curve = {{60, 100}, {80, 105}, {100, 100}};
    // The window has to show the new curve before the rectangles of its buttons and handles are
    // read from the align object below.
    f.view.Redraw(&f.window);
    f.Point(80, 103);
    EXPECT_EQ(f.Code(), 29) << "near the curve the brush follows it";
    f.Point(290, 10);
    EXPECT_EQ(f.Code(), 27) << "far from it the brush cannot draw";
    const NRECT rotate = f.align.guideImages[CMangaAlign::kButtonRotate].rect;
    // The rectangles are given by their corner, so an offset of 5 puts the pointer inside the
    // button and not on its edge.
    f.Point(rotate.x + 5, rotate.y + 5);
    EXPECT_EQ(f.Code(), 4);
    const NRECT off = f.align.guideImages[CMangaAlign::kButtonSnapOff].rect;
    f.Point(off.x + 5, off.y + 5);
    EXPECT_EQ(f.Code(), 0);
    const NRECT handle = f.align.guideRects[2];
    f.Point(handle.x + 5, handle.y + 5);
    EXPECT_EQ(f.Code(), 0);
    f.Hold(kCtrl);
    // One pixel off the curve's middle point at (80, 105), so the hit need not be exact. Ctrl is
    // what makes a curve point draggable.
    f.Point(81, 106);
    EXPECT_EQ(f.Code(), 52) << "a curve point to drag";
    f.Let(kCtrl);

    f.engine.Reset(300, 200); // no layer left
    EXPECT_EQ(f.Code(), 0);
}

} // namespace
