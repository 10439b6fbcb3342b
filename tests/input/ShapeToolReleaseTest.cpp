// The shape tools driven through the mouse dispatcher: the filled boxes, the
// object tool's rectangle, the frame division line, the brush shapes and the
// gradient act at the release of a drag, with the tool settings and keys.

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "input/MangaEventBrush.h"
#include "document/LumbraData.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "edit/GradientFill.h"

using namespace reru;

namespace {

constexpr uint32_t kWhitePaper = 0xFFFFFFFFu;

// A white 200 x 100 page at zoom 1 with an undo history, the real mouse part
// and a black 6-pixel brush.
struct ShapeFixture : it::EventFixture {
    // Bind runs in the constructor body, when the data member already exists, so the dispatcher is
    // handed a complete document with its undo history.
    ShapeFixture()
    {
        event.Bind(&view, &tool, &data, &control);
        UseRealMouse();
        // The real brush part: its permissions decide whether a shape draws.
        event.SetBrushPart(std::make_unique<CMangaEventBrush>(&event));
        // The inherited pointer does not refer to the part installed above, so it is cleared.
        brush = nullptr;
        CMangaLayer* layer = engine.GetCurrentLayer();
        layer->GetTile32().Fill(kWhitePaper);
        layer->Update();
        // The backup is taken after the fill so that layer and working copy start equal. Taken
        // earlier, it would still hold the page as it was before the white paper.
        engine.TakeLayerBackup();
        control.GetBrushInfo()->size = 6.0;
        control.SetForeColor(0xFF000000u);
        control.SetBackColor(0xFF00FF00u);
        // Smoothing is off so that pixels can be compared with exact colours.
        control.fillAntiAlias = 0;
        system.SetRightSpoit(false);
    }
    CMangaEventMouse& M() { return *event.GetMouse(); }
    // Whitens the layer and then retakes the backup, in that order. The undo history is left
    // alone, so a test that counts steps has to clear it as well.
    void Repaper()
    {
        engine.GetCurrentLayer()->GetTile32().Fill(kWhitePaper);
        engine.GetCurrentLayer()->Update();
        engine.TakeLayerBackup();
    }
    uint32_t Pixel(int x, int y) { return engine.GetCurrentLayer()->GetTile32().GetPixel(x, y); }
    int UndoSteps() { return data.GetUndo()->GetCount(); }
    // Gives an empty string when there is no step to undo, so a missing step shows up as a failed
    // comparison and not as a null access.
    std::string LastLabel() { return data.GetUndo()->NextUndo() ? data.GetUndo()->NextUndo()->label : ""; }
    // Sends a press, a move to the midpoint, a move to the end and a release there. The four
    // returned masks are ORed, so a set bit says that some event of the drag raised it, not which
    // one.
    uint32_t Drag(double x0, double y0, double x1, double y1, int button = 1)
    {
        uint32_t mask = event.MouseDown(&window, button, x0, y0, 1.0, 0);
        mask |= event.MouseMove(&window, button, (x0 + x1) / 2, (y0 + y1) / 2, 1.0, 0);
        mask |= event.MouseMove(&window, button, x1, y1, 1.0, 0);
        return mask | event.MouseUp(&window, button, x1, y1, 1.0, 0);
    }
    // Converts the current layer itself instead of adding one, so the result is still the layer
    // the tools work on.
    CMangaLayer* MakeVectorLayer()
    {
        CMangaLayer* layer = engine.GetCurrentLayer();
        layer->SetType(CMangaLayer::kVector);
        return layer;
    }

    LumbraData data;
};

} // namespace

TEST(ShapeTools, FilledBoxesFillTheDragWithTheButtonsColour)
{
    ShapeFixture f;
    f.tool.SetFillRect();
    // Comparing with the whole constant demands all three bits; a non-zero test would pass with
    // one.
    EXPECT_EQ(f.Drag(10, 10, 40, 30) & 0x8081, 0x8081u);
    EXPECT_EQ(f.LastLabel(), "Fill (Rect)");
    EXPECT_EQ(f.Pixel(20, 20), 0xFF000000u);
    EXPECT_EQ(f.Pixel(45, 20), kWhitePaper);
    // Button 2 takes the back colour, set to 0xFF00FF00 by the fixture.
    f.Drag(60, 10, 80, 30, 2);
    EXPECT_EQ(f.Pixel(70, 20), 0xFF00FF00u);

    // A drag back to its start fills nothing.
    const int steps = f.UndoSteps();
    f.event.MouseDown(&f.window, 1, 120, 50, 1.0, 0);
    f.event.MouseMove(&f.window, 1, 130, 60, 1.0, 0);
    f.event.MouseMove(&f.window, 1, 120, 50, 1.0, 0);
    // The release mask is tested alone here, because the OR in Drag could not show that the
    // release itself raised none of these bits.
    EXPECT_EQ(f.event.MouseUp(&f.window, 1, 120, 50, 1.0, 0) & 0x8081, 0u);
    EXPECT_EQ(f.UndoSteps(), steps);

    f.tool.SetFillEllipse();
    f.Drag(100, 10, 160, 90);
    EXPECT_EQ(f.LastLabel(), "Fill (Ellipse)");
    EXPECT_EQ(f.Pixel(130, 50), 0xFF000000u);
    // (102, 12) is inside the dragged box but outside the ellipse with centre (130, 50) and radii
    // 30 and 40: (28/30)² + (38/40)² is about 1.77, above 1.
    EXPECT_EQ(f.Pixel(102, 12), kWhitePaper);

    f.tool.SetFrameRect();
    f.Drag(165, 10, 195, 90);
    EXPECT_EQ(f.LastLabel(), "Fill (RectFrame)");
    EXPECT_EQ(f.Pixel(180, 50), kWhitePaper);
}

TEST(ShapeTools, AFixedAspectMakesTheShorterSideAsLongKeepingItsSign)
{
    ShapeFixture f;
    f.tool.SetFillRect();
    f.control.fillAspect = 1;
    f.event.MouseDown(&f.window, 1, 50, 50, 1.0, 0);
    f.event.MouseMove(&f.window, 1, 60, 46, 1.0, 0);
    double x0 = 0, y0 = 0, w = 0, h = 0, sw = 0, sh = 0;
    // Read while the button is still down. The raw drag is 10 by -4; the fixed aspect stretches
    // the height to 10 and keeps it pointing up, which gives -10, while the last two values carry
    // no sign.
    f.M().GetDragRect(true, false, x0, y0, w, h, sw, sh);
    EXPECT_EQ(w, 10.0);
    EXPECT_EQ(h, -10.0);
    EXPECT_EQ(sw, 10.0);
    EXPECT_EQ(sh, 10.0);
    f.event.MouseUp(&f.window, 1, 60, 46, 1.0, 0);
    // y = 42 is above the raw drag, which ended at 46, but inside the stretched box that reaches
    // 40; y = 38 is beyond both.
    EXPECT_EQ(f.Pixel(55, 42), 0xFF000000u);
    EXPECT_EQ(f.Pixel(55, 38), kWhitePaper);
}

TEST(ShapeTools, TheDivisionLineIsLevelOrPlumbUnlessShiftIsHeld)
{
    ShapeFixture f;
    f.system.SetFrameMarginUnit(1);
    f.system.SetFrameMarginX(2);
    f.system.SetFrameMarginY(2);
    CMangaLayer* layer = f.MakeVectorLayer();
    f.engine.InsertVector(layer, 0)->SetFrameRect(10, 8, 30, 4, 1);
    f.tool.SetDivide();
    // Equal extents: a plumb line at x = 20, which crosses the thin frame.
    EXPECT_EQ(f.Drag(20, 5, 30, 15) & 0x80a1, 0x80a1u);
    ASSERT_EQ(layer->GetVectors().Count(), 2);
    // The frame spans x 10 to 40. Cut at 20 with a margin of 2, the left part ends at 10 + 9 = 19
    // and the right one runs from 21 to 21 + 19 = 40.
    EXPECT_EQ(layer->GetVectors().Get(0)->GetRect(), NRECT(10, 8, 9, 4));
    EXPECT_EQ(layer->GetVectors().Get(1)->GetRect(), NRECT(21, 8, 19, 4));
    EXPECT_EQ(f.LastLabel(), "Div Frame");

    // With Shift the slanted line stays slanted: it enters through the top
    // edge and leaves through the right one.
    f.Hold(plat::kVkShift);
    // The line is y = x - 30. It meets the top edge y = 8 at x = 38 and the right edge x = 40 at y
    // = 10, so it cuts the right-hand frame and misses the left one.
    f.Drag(30, 0, 50, 20);
    f.Let(plat::kVkShift);
    ASSERT_EQ(layer->GetVectors().Count(), 3);
    EXPECT_EQ(layer->GetVectors().Get(1)->GetType(), TMangaVectorProp::kFrame);
}

TEST(ShapeTools, TheObjectToolSelectsObjectsByItsRectangle)
{
    ShapeFixture f;
    CMangaLayer* layer = f.MakeVectorLayer();
    f.engine.InsertVector(layer, 0)->SetRect(10, 10, 20, 20);
    f.engine.InsertVector(layer, 1)->SetRect(120, 40, 20, 20);
    f.tool.SetObject();
    EXPECT_EQ(f.Drag(5, 5, 35, 35) & 0x8080, 0x8080u);
    EXPECT_TRUE(layer->GetVectors().IsSelected(0));
    EXPECT_FALSE(layer->GetVectors().IsSelected(1));
    // A click far from both takes the nearest.
    f.Drag(190, 90, 190, 90);
    EXPECT_EQ(layer->GetVectors().SelectedCount(), 1);
    EXPECT_TRUE(layer->GetVectors().IsSelected(1));
    EXPECT_EQ(f.UndoSteps(), 0);
}

TEST(ShapeTools, BrushShapesStrokeTheBrushAlongTheBox)
{
    ShapeFixture f;
    f.tool.SetBrush();
    f.control.brushShapeMode = BrushShapeRectangle;
    f.event.MouseDown(&f.window, 1, 50, 40, 1.0, 0);
    f.event.MouseMove(&f.window, 1, 20, 10, 1.0, 0);
    double x0 = 0, y0 = 0, w = 0, h = 0;
    // The drag runs up and to the left, yet the box comes back with its top left corner and
    // positive sizes, unlike the signed sizes of GetDragRect.
    f.M().GetBrushShapeRect(x0, y0, w, h);
    EXPECT_EQ(x0, 20.0);
    EXPECT_EQ(y0, 10.0);
    EXPECT_EQ(w, 30.0);
    EXPECT_EQ(h, 30.0);
    f.event.MouseUp(&f.window, 1, 20, 10, 1.0, 0);
    EXPECT_NE(f.Pixel(35, 10), kWhitePaper);
    f.data.GetUndo()->Clear();
    f.Repaper();

    f.Drag(40, 20, 160, 80);
    EXPECT_EQ(f.LastLabel(), "Brush (Shape)");
    EXPECT_NE(f.Pixel(100, 20), kWhitePaper);
    EXPECT_NE(f.Pixel(40, 50), kWhitePaper);
    EXPECT_EQ(f.Pixel(100, 50), kWhitePaper);
    f.data.GetUndo()->Clear();

    f.control.brushShapeMode = BrushShapeEllipse;
    f.Repaper();
    f.Drag(40, 20, 160, 80);
    EXPECT_EQ(f.UndoSteps(), 1);
    EXPECT_NE(f.Pixel(100, 20), kWhitePaper);
    // (42, 22) is 2 pixels from both box edges, so the rectangle's 6-pixel stroke would cover it;
    // the ellipse passes well inside that corner.
    EXPECT_EQ(f.Pixel(42, 22), kWhitePaper);

    f.control.brushShapeMode = BrushShapeLine;
    f.Drag(20, 90, 180, 90);
    EXPECT_NE(f.Pixel(100, 90), kWhitePaper);
    EXPECT_EQ(f.UndoSteps(), 2);
}

TEST(ShapeTools, TheGradientRunsAlongTheDragAndShiftLevelsIt)
{
    ShapeFixture f;
    f.tool.SetGrad();
    f.control.gradColor = GradForeToBack;
    EXPECT_EQ(f.Drag(10, 30, 190, 70) & 0x8291, 0x8291u);
    EXPECT_EQ(f.LastLabel(), "Gradation");
    EXPECT_EQ(f.Pixel(2, 10), 0xFF000000u);
    // The back colour is pure green, so the green byte tells how far the ramp has come. The point
    // lies past the end of the drag.
    EXPECT_GT((f.Pixel(198, 90) >> 8) & 0xFF, 0xF0u);
    EXPECT_NE(f.Pixel(100, 10), f.Pixel(100, 90));  // the slanted ramp changes down a column

    f.Hold(plat::kVkShift);
    f.Drag(10, 30, 190, 70);
    f.Let(plat::kVkShift);
    EXPECT_EQ(f.Pixel(100, 10), f.Pixel(100, 90));

    // A drag back to its start draws nothing, but the tool's panels refresh.
    const int steps = f.UndoSteps();
    f.event.MouseDown(&f.window, 1, 60, 60, 1.0, 0);
    f.event.MouseMove(&f.window, 1, 80, 60, 1.0, 0);
    f.event.MouseMove(&f.window, 1, 60, 60, 1.0, 0);
    EXPECT_EQ(f.event.MouseUp(&f.window, 1, 60, 60, 1.0, 0) & 0x8291, 0x8291u);
    EXPECT_EQ(f.UndoSteps(), steps);
}
