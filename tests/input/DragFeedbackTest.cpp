// Rubber bands over the window picture and the status texts of a drag.

#include <gtest/gtest.h>

#include <functional>

#include "InputTestSupport.h"
#include "document/GridSnap.h"
#include "document/MangaAlign.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaVector.h"
#include "document/MangaVectorProp.h"
#include "foundation/MessageTable.h"
#include "view/MangaViewInfo.h"

using namespace reru;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The colour an untouched FakeWindow picture has; finding it means that nothing was drawn at that
// pixel.
constexpr uint32_t kPaper = 0xFF123456u;

// The white line lies one pixel below a line that is wider than high, and one pixel to the right
// of a line that is higher than wide. The first case is 50 wide and 10 high, so its offset is (0,
// 1); the second is 10 wide and 50 high, so it is (1, 0).
TEST(DragFeedback, DoubleLineIsBlackWithWhiteBelowOrBeside)
{
    struct Case {
        int x1, y1, x2, y2;
        int probeX, probeY; // a black pixel of the line
        int whiteDx, whiteDy;
    };
    for (Case c : {Case{10, 10, 60, 20, 10, 10, 0, 1}, Case{10, 10, 20, 60, 10, 10, 1, 0},
             Case{60, 40, 10, 40, 30, 40, 0, 1}, Case{30, 5, 30, 45, 30, 20, 1, 0}}) {
        it::FakeWindow window(100, 80);
        DrawDoubleLine(&window, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(window.picture.GetPixel(c.probeX, c.probeY), kBlack) << c.x1 << "," << c.y1;
        EXPECT_EQ(window.picture.GetPixel(c.probeX + c.whiteDx, c.probeY + c.whiteDy), kWhite);
        EXPECT_EQ(window.picture.GetPixel(c.x2, c.y2), kBlack);
        // Probes one pixel on the side away from the white line and two pixels back along the
        // line. In the first case (10, 10) becomes (8, 9), which neither line may touch.
        EXPECT_EQ(window.picture.GetPixel(c.probeX - c.whiteDx - 2 * c.whiteDy, c.probeY - c.whiteDy - 2 * c.whiteDx),
            kPaper);
        EXPECT_GE(window.repaints, 1);
    }
    // Far outside the picture: clipped, nothing breaks.
    it::FakeWindow window(100, 80);
    // The diagonal passes through (50, 50), so the part inside the picture must be drawn in its
    // true place even though both ends are far away.
    DrawDoubleLine(&window, -5000, -5000, 5000, 5000);
    EXPECT_EQ(window.picture.GetPixel(50, 50), kBlack);
    it::FakeWindow far(100, 80);
    // The ends lie 4,000,000,000 apart, more than a 32-bit int can hold, so clipping has to work
    // in a wider type. The line must still fill row 40 from the first column to the last.
    DrawDoubleLine(&far, -2000000000, 40, 2000000000, 40);
    EXPECT_EQ(far.picture.GetPixel(0, 40), kBlack);
    EXPECT_EQ(far.picture.GetPixel(99, 40), kBlack);
    // This line is 1000 pixels long and wholly outside, so it must leave no mark, not even at the
    // corner nearest to it.
    DrawDoubleLine(&far, -2000000000, -2000000000, -1999999000, -2000000000);
    EXPECT_EQ(far.picture.GetPixel(0, 0), kPaper);
}

TEST(DragFeedback, RectEllipseAndPolylineBands)
{
    it::FakeWindow window(100, 80);
    // The last two arguments are a width and a height: 10 + 30 and 10 + 20 put the far corner at
    // (40, 30). The ellipse below takes two opposite corners instead.
    DrawDoubleRect(&window, 10, 10, 30, 20);
    for (IPOINT p : {IPOINT(10, 10), IPOINT(40, 10), IPOINT(10, 30), IPOINT(40, 30), IPOINT(25, 10)})
        EXPECT_EQ(window.picture.GetPixel(p.x, p.y), kBlack) << p.x << "," << p.y;
    EXPECT_EQ(window.picture.GetPixel(25, 20), kPaper);

    it::FakeWindow ellipse(100, 80);
    // The corners (10, 10) and (70, 50) put the centre at (40, 30), so the top and bottom are on
    // column 40 at rows 10 and 50.
    DrawDoubleEllipse(&ellipse, 10, 10, 70, 50);
    EXPECT_EQ(ellipse.picture.GetPixel(40, 10), kBlack); // top
    EXPECT_EQ(ellipse.picture.GetPixel(40, 11), kWhite); // wider than high: white below
    EXPECT_EQ(ellipse.picture.GetPixel(40, 50), kBlack); // bottom
    EXPECT_EQ(ellipse.picture.GetPixel(40, 51), kWhite);
    it::FakeWindow tall(100, 80);
    // 20 wide and 70 high, so the white moves to the right. The leftmost point is on the middle
    // row, (5 + 75) / 2 = 40.
    DrawDoubleEllipse(&tall, 30, 5, 50, 75);
    EXPECT_EQ(tall.picture.GetPixel(30, 40), kBlack); // left
    EXPECT_EQ(tall.picture.GetPixel(31, 40), kWhite); // higher than wide: white to the right
    EXPECT_EQ(ellipse.picture.GetPixel(40, 30), kPaper); // inside stays

    it::FakeWindow poly(100, 80);
    // Fractions are cut off, not rounded: 10.2 and 10.9 both give row 10, so the black line is
    // level and the white one fills row 11.
    DrawDoublePolyline(&poly, {{10.7, 10.2}, {50.9, 10.9}});
    EXPECT_EQ(poly.picture.GetPixel(30, 10), kBlack);
    EXPECT_EQ(poly.picture.GetPixel(30, 11), kWhite);
}

TEST(DragFeedback, ClosedPolylineBandGoesBackToTheFirstPoint)
{
    it::EventFixture f;
    f.event.GetClickPoints().push_back({20, 20});
    // The band runs from the last placed point to the pointer, here from (20, 20) to (80, 20), and
    // (50, 20) is its middle.
    f.mouse->currentSnapped.Set(80, 20);
    f.event.GetDisplay()->DrawPolylineBand(&f.window, false);
    EXPECT_EQ(f.window.picture.GetPixel(50, 20), kBlack);
    // With a single placed point the closing side runs back over the same line, so the pixel stays
    // black.
    f.event.GetDisplay()->DrawPolylineBand(&f.window, true);
    EXPECT_EQ(f.window.picture.GetPixel(50, 20), kBlack);
    // Nothing while the selection is being moved.
    f.mouse->selectionDrag = 1;
    // Clears the bands drawn above. Without it their black would still be there and hide whether
    // the next call draws.
    f.view.Present(&f.window);
    f.event.GetDisplay()->DrawPolylineBand(&f.window, true);
    EXPECT_NE(f.window.picture.GetPixel(50, 20), kBlack);
}

TEST(DragFeedback, TheNextPresentErasesTheBand)
{
    it::EventFixture f;
    f.tool.SetRuler();
    f.mouse->pressSnapped.Set(10, 50);
    // A line band joins the press point to the current point, so (80, 50) is the middle of this
    // one.
    f.mouse->currentSnapped.Set(150, 50);
    f.event.GetDisplay()->DrawLineBand(&f.window);
    EXPECT_EQ(f.window.picture.GetPixel(80, 50), kBlack);
    f.view.Present(&f.window);
    EXPECT_NE(f.window.picture.GetPixel(80, 50), kBlack);
    // The white line beside the black one has to go as well, or a pale trace would stay on the
    // window.
    EXPECT_NE(f.window.picture.GetPixel(80, 51), kWhite);
}

TEST(DragFeedback, RulerDragShowsItsLineAndMeasureUntilTheRelease)
{
    it::EventFixture f;
    // The real mouse part is needed because the band and text here must come from the events, not
    // from points set by hand.
    f.event.SetMousePart(std::make_unique<CMangaEventMouse>(&f.event));
    f.tool.SetRuler();
    f.view.Redraw(&f.window);
    // Kept to compare with after the release: the window must return to what it showed, whatever
    // colour that is.
    const uint32_t before = f.window.picture.GetPixel(100, 60);
    f.event.MouseDown(&f.window, 1, 20, 60, 1.0, 0);
    f.event.MouseMove(&f.window, 1, 180, 60, 1.0, 0);
    EXPECT_EQ(f.window.picture.GetPixel(100, 60), kBlack);
    EXPECT_EQ(f.window.picture.GetPixel(100, 61), kWhite);
    // A search from position 0 backwards can match only at the start, so this is a prefix test.
    // 180 - 20 gives the 160 pixels; the centimetres that follow depend on the resolution and are
    // not compared.
    EXPECT_EQ(f.event.StatusText().rfind(L"Distance ( 160 pixel", 0), 0u);
    f.event.MouseUp(&f.window, 1, 180, 60, 1.0, 0);
    EXPECT_EQ(f.window.picture.GetPixel(100, 60), before);
}

TEST(DragFeedback, MeasureTextReadsDistanceAndAngle)
{
    // Page y grows downwards while the angle counts counterclockwise. A line straight down
    // therefore reads 270 degrees, and one to the right and up reads 45.
    struct Case {
        double x1, y1;
        const wchar_t* angle;
    };
    for (Case c : {Case{100, 0, L"( 0.00 deg )"}, Case{0, 100, L"( 270.00 deg )"}, Case{100, -100, L"( 45.00 deg )"},
             Case{-100, 0, L"( 180.00 deg )"}}) {
        const std::wstring text = MeasureText(0, 0, c.x1, c.y1, 600);
        EXPECT_NE(text.find(c.angle), std::wstring::npos) << std::string(text.begin(), text.end());
    }
    // 600 pixels at 600 dpi is one inch.
    EXPECT_EQ(MeasureText(0, 0, 0, 600, 600),
        L"Distance ( 600 pixel / 2.54 cm )  Angle ( 270.00 deg ) Range ( 0, 0 ) - ( 0, 600 )");
}

TEST(DragFeedback, LayerValueAndRangeTexts)
{
    // The percentage is the value's share of 255 without its fraction: 128 * 100 / 255 is 50.2 and
    // reads 50.
    EXPECT_EQ(CMangaEvent::Density8Text(128), L"8bpp Layer Density ( 128 / 50% )");
    EXPECT_EQ(CMangaEvent::Density8Text(255), L"8bpp Layer Density ( 255 / 100% )");
    EXPECT_EQ(CMangaEvent::Density8Text(0), L"8bpp Layer Density ( 0 / 0% )");

    // The eyedropper's text reads the current 8-bit layer under the pointer.
    it::EventFixture g;
    ASSERT_TRUE(g.engine.NewDocument(200, 100, CMangaLayer::k8bpp));
    g.engine.GetCurrentLayer()->GetTile8().SetPixel(20, 30, 128);
    g.engine.GetCurrentLayer()->Update();
    // The pointer lies within pixel (20, 30). Rounding 20.6 would give column 21, which does not
    // hold the 128.
    g.mouse->current.Set(20.6, 30.2);
    g.event.UpdateColorText();
    // The density follows the merged colour, so it is looked for anywhere in the text, while the
    // colour must stand at its start.
    EXPECT_NE(g.event.StatusText().find(L"   8bpp Layer Density ( 128 / 50% )"), std::wstring::npos)
        << std::string(g.event.StatusText().begin(), g.event.StatusText().end());
    EXPECT_EQ(g.event.StatusText().rfind(L"Merged RGB Color ( ", 0), 0u);

    it::EventFixture f;
    f.tool.SetFillRect();
    f.mouse->pressSnapped.Set(10, 10);
    f.mouse->currentSnapped.Set(40, 20);
    f.event.UpdateRangeText();
    EXPECT_EQ(f.event.StatusText(), L"Range ( 10, 10 ) - ( 40, 20 )  Size ( 30, 10 )");
    f.control.fillAspect = 1;
    // With the aspect held, both sides take the longer one: 30 x 10 becomes 30 x 30. The text then
    // gives only the size.
    f.event.UpdateRangeText();
    EXPECT_EQ(f.event.StatusText(), L"Size ( 30, 30 )");
    f.control.fillCentre = 1;
    // Drawn from the centre, the drag covers half of each side, so 30 doubles to 60. The aspect
    // setting is still on.
    f.event.UpdateRangeText();
    EXPECT_EQ(f.event.StatusText(), L"Size ( 60, 60 )");
}

TEST(DragFeedback, PositionTextIsKeptWhileAStrokeIsDrawn)
{
    it::EventFixture f;
    f.mouse->current.Set(12.7, 34.2);
    // With no grid in use the text goes by the unsnapped point: 12.7 lies in pixel 12, although
    // the snapped x is 13.
    f.mouse->currentSnapped.Set(13, 34);
    f.event.UpdateTexts();
    EXPECT_EQ(f.event.StatusText(), L"Position ( 12, 34 )");
    EXPECT_EQ(f.event.HelpText(), GetMessageText(61)); // the brush tool's hint
    f.brush->SetDrawing(true);
    f.mouse->current.Set(50, 50);
    f.mouse->currentSnapped.Set(50, 50);
    f.event.UpdateTexts();
    // The pointer has moved to (50, 50), but while the brush is drawing the status line keeps the
    // text it had.
    EXPECT_EQ(f.event.StatusText(), L"Position ( 12, 34 )");
}

// The status line names the page pixel drawn under the pointer, as a click there takes it: at
// 400 % each page pixel covers four window columns, the last of which lies three quarters into
// it, and left of the page the pixel is negative, not 0.
TEST(DragFeedback, PositionColourAndLayerTextsNameThePixelShownUnderThePointer)
{
    constexpr uint32_t kRed = 0xFFFF0000u;
    constexpr uint32_t kBlue = 0xFF0000FFu;
    // Window column 100 shows page pixel 100 at scroll 0 with either zoom, so the page x is 100 +
    // (windowX - 100 - scrollX) / zoom. Column 103 at 400 % gives 100.75, hence pixel 100. With a
    // scroll of 340, column 39 gives -0.25, hence pixel -1, where cutting towards zero would
    // wrongly give 0.
    const struct {
        const char* what;
        double zoom;
        double scrollX;
        int windowX;
        int grid; // a pixel grid's step that the pointer snaps to; 0 for none
        const wchar_t* position;
        const wchar_t* colour; // null: off the page, the text is left as it was
        bool ink;              // the layer pick names the layer
    } cases[] = {
        {"100 %", 1, 0, 101, 0, L"Position ( 101, 40 )", L"( 0, 0, 255 )", true},
        {"400 %, first column of a pixel", 4, 0, 100, 0, L"Position ( 100, 40 )", L"( 255, 0, 0 )", true},
        {"400 %, last column of a pixel", 4, 0, 103, 0, L"Position ( 100, 40 )", L"( 255, 0, 0 )", true},
        {"400 %, next pixel", 4, 0, 104, 0, L"Position ( 101, 40 )", L"( 0, 0, 255 )", true},
        // The page's left edge at window column 40.
        {"400 %, first column of the page", 4, 340, 40, 0, L"Position ( 0, 40 )", L"( 255, 0, 0 )", true},
        {"400 %, just left of the page", 4, 340, 39, 0, L"Position ( -1, 40 )", nullptr, false},
        {"400 %, half a pixel left of the page", 4, 340, 38, 0, L"Position ( -1, 40 )", nullptr, false},
        // The pointer over page pixel 104, without ink; the place named is the grid point.
        {"400 %, snapped to a grid of 10", 4, 0, 118, 10, L"Position ( 100, 40 )", L"( 255, 255, 255 )", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        it::EventFixture f;
        CMangaLayer& layer = *f.engine.GetCurrentLayer();
        layer.GetTile32().Clear();
        // Neighbouring columns 100 and 101 differ in colour, so an error of one pixel shows in the
        // colour text too. The rest of the layer is clear and reads as white.
        for (int y = 35; y < 45; ++y) {
            layer.GetTile32().SetPixel(0, y, kRed);
            layer.GetTile32().SetPixel(100, y, kRed);
            layer.GetTile32().SetPixel(101, y, kBlue);
        }
        layer.Update();
        if (c.grid != 0) {
            f.align.SetGridMode(GridModeGrid);
            f.system.GetGrid().GridShow = true;
            f.system.GetGrid().GridUnit = TMangaGrid::kUnitPixel;
            f.system.GetGrid().GridPixelX = c.grid;
            f.system.GetGrid().GridPixelY = c.grid;
        }
        CMangaViewInfo& info = *f.view.GetInfo();
        info.SetZoom(c.zoom);
        info.SetScroll(c.scrollX, 0);
        // Where the mouse part puts the pointer of window pixel (windowX, y of page row 40).
        const NPOINT row = f.view.CanvasToScreen(0, 40);
        const NPOINT at = f.view.ScreenToCanvas(c.windowX, std::floor(row.y));
        f.mouse->current.Set(at.x, at.y);
        // Snapping is left to the program's own function, so the grid case checks the point a real
        // move would give and not one chosen by hand.
        SnapPointToGrid(&f.align, &f.system.GetGrid(), f.engine.GetDpi(), at.x, at.y, f.mouse->currentSnapped.x,
            f.mouse->currentSnapped.y);
        f.event.UpdateTexts();
        EXPECT_EQ(f.event.StatusText(), c.position);

        // This marker is what remains when the pointer is off the page, and the cases without a
        // colour compare against it.
        f.event.StatusText() = L"before";
        f.event.UpdateColorText();
        const std::wstring colour = c.colour ? std::wstring(L"Merged RGB Color ") + c.colour : L"before";
        // Only the start is compared, because details of the layer may follow the colour.
        EXPECT_EQ(f.event.StatusText().substr(0, colour.size()), colour);

        // The layer pick names the layer only where the pixel shown holds its ink.
        f.event.SetTemporaryMode(TemporaryLayerPick);
        f.event.UpdateLayerPickText();
        const std::wstring& layers = f.event.StatusText();
        // A layer is named with " * " in the text. In the grid case the pick and the colour go by
        // pixel 104 under the pointer, which has no ink, although the position names the inked
        // grid point 100.
        EXPECT_EQ(layers.find(L" * ") != std::wstring::npos, c.ink)
            << std::string(layers.begin(), layers.end());
    }
}

TEST(DragFeedback, HelpTextFollowsToolViewAndLayer)
{
    it::EventFixture f;
    f.tool.SetSelectRect();
    f.event.UpdateTexts();
    EXPECT_EQ(f.event.HelpText(), L"Add with holding down Shift, Delete with holding down Ctrl");
    f.tool.SetRuler();
    f.event.UpdateTexts();
    EXPECT_EQ(f.event.HelpText(), L"Move Horizontally/Perpendicularly by holding down Shift");
    // The ruler is still the tool, so the hint for a turned view has to replace the one just read.
    f.view.GetInfo()->SetAngle(0.3);
    f.event.UpdateTexts();
    EXPECT_EQ(f.event.HelpText(), GetMessageText(57));
    f.tool.SetBrush();
    // The view stays turned here, which shows that the locked layer's hint outranks the view's as
    // well as the tool's.
    f.engine.GetCurrentLayer()->SetLocked(true);
    f.event.UpdateTexts();
    EXPECT_EQ(f.event.HelpText(), L"Cannot edit because the layer is locked");
}

TEST(DragFeedback, ObjectToolHintsSpeakOfTheActiveObjectInTheToolsMode)
{
    using P = TMangaVectorProp;
    // The object tool's modes: 0 select, 1 add vertex, 2 delete vertex, 3 transform.
    const struct {
        const char* what;
        int type; // of the one object; 0 none
        int mode;
        // An empty string means that the tool has no hint for this object in this mode, as for a
        // rectangle, whose vertexes are not added or deleted singly.
        const wchar_t* help;
    } cases[] = {
        {"select, polygon", P::kPolygon, 0,
         L"Add a vertex with the Shift key, Delete a vertex with the Ctrl key, Adjust a thickness with "
         L"Ctrl+Alt+drag right/left"},
        {"select, stroke", P::kStroke, 0,
         L"Add a vertex with the Shift key, Delete a vertex with the Ctrl key, Adjust a thickness with "
         L"Ctrl+Alt+drag right/left"},
        {"select, rectangle", P::kRect, 0, L""},
        {"select, no object", 0, 0, L""},
        {"add, frame", P::kFrame, 1, L"Click between vertexes to add a vertex"},
        {"add, ellipse", P::kEllipse, 1, L""},
        {"delete, line", P::kLine, 2, L"Click a vertex to delete"},
        {"delete, rectangle", P::kRect, 2, L""},
        {"transform, line", P::kLine, 3, L"Drag to transform a line"},
        {"transform, stroke", P::kStroke, 3, L"Drag to transform a line"},
        {"transform, polygon", P::kPolygon, 3, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        it::EventFixture f;
        CMangaLayer& layer = *f.engine.GetCurrentLayer();
        layer.SetType(CMangaLayer::kVector);
        if (c.type != 0) {
            int index = 0;
            CMangaVector& o = *layer.GetVectors().Add(index);
            const std::vector<CVector2<double>> points = {{10, 10}, {60, 10}, {40, 50}};
            if (c.type == P::kRect)
                o.SetRect(10, 10, 50, 40);
            else if (c.type == P::kEllipse)
                o.SetEllipse(10, 10, 50, 40);
            else if (c.type == P::kPolygon)
                o.SetPolygon(points, false, 1.0);
            else if (c.type == P::kFrame)
                o.SetFrame(points, 2);
            else if (c.type == P::kLine)
                o.SetLine(points, false, 1.0, 2);
            else
                o.SetStroke({{10, 10, 1}, {60, 10, 1}, {40, 50, 1}}, 4, 0.0, true);
            // Makes sure that the setter produced the type the case names; otherwise an empty hint
            // could pass for the wrong reason.
            ASSERT_EQ(o.GetType(), c.type);
        }
        f.tool.SetObject();
        f.tool.objectVariant = c.mode;
        f.event.UpdateTexts();
        EXPECT_EQ(f.event.HelpText(), c.help);
        // Later rules still replace the hint: the mirrored view, then a locked layer.
        f.view.GetInfo()->SetMirror(true);
        f.event.UpdateTexts();
        EXPECT_EQ(f.event.HelpText(), GetMessageText(81));
        // The mirror is still on, so this also shows that the lock wins over the mirrored view.
        layer.SetLocked(true);
        f.event.UpdateTexts();
        EXPECT_EQ(f.event.HelpText(), GetMessageText(63));
    }
}

TEST(DragFeedback, DivideHintNeedsAFrameMaterialOnARasterLayer)
{
    const std::wstring divide = L"Drag to split, Split without margin with the Ctrl key, Free angle with the Shift key";
    // Shared by the cases through capture by reference, so a change made in one of them lasts into
    // those after it.
    CMangaLayerOverlayProp frame;
    frame.x0 = 10, frame.y0 = 10, frame.x1 = 90, frame.y1 = 60;
    CImage32 picture;
    picture.Resize(8, 8);
    // On a raster layer only a frame brings the hint, and a picture material does not count. A
    // vector layer shows it even without an object.
    const struct {
        const char* what;
        std::function<void(CMangaLayer&)> set;
        std::wstring help;
    } cases[] = {
        {"no materials", [](CMangaLayer&) {}, L""},
        {"a picture material", [&](CMangaLayer& l) { l.GetOverlay().AddImage(picture, frame, true); }, L""},
        {"a rectangle frame", [&](CMangaLayer& l) { l.GetOverlay().AddShape(frame, true, true); }, divide},
        {"a polygon frame",
         [&](CMangaLayer& l) {
             // These points stay in the shared frame, so the rectangle case has to run before this
             // one.
             frame.points = {{10, 10}, {90, 10}, {50, 60}};
             l.GetOverlay().AddShape(frame, false, true);
         },
         divide},
        {"a vector layer", [](CMangaLayer& l) { l.SetType(CMangaLayer::kVector); }, divide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        it::EventFixture f;
        c.set(*f.engine.GetCurrentLayer());
        f.tool.SetDivide();
        f.event.UpdateTexts();
        EXPECT_EQ(f.event.HelpText(), c.help);
    }
}

} // namespace
