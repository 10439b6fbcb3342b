// The brush along a path: pressures, the pixels drawn, one undo step, and the
// layers it leaves alone; and the click-point shapes it finishes.

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "document/LumbraData.h"
#include "document/MangaUndo.h"
#include "input/BrushStrokePath.h"

using namespace reru;

namespace {

constexpr uint32_t kWhitePaper = 0xFFFFFFFFu;

// A white 32-bit page with an undo history and a black 6-pixel pen.
struct PathFixture : it::EventFixture {
    PathFixture()
    {
        // Passing data here gives the dispatcher its undo history; bound with null data, it has
        // none and no step could be counted.
        event.Bind(&view, &tool, &data, &control);
        CMangaLayer* layer = engine.GetCurrentLayer();
        layer->GetTile32().Fill(kWhitePaper);
        layer->Update();
        // Taken after the fill, so that the backup matches the white page each test starts from.
        engine.TakeLayerBackup();
        control.GetBrushInfo()->size = 6.0;
        control.SetForeColor(0xFF000000u);
        tool.SetBrush();
    }
    // Reads the layer's own tiles and not the window picture, so only ink that reached the layer
    // counts.
    uint32_t Pixel(int x, int y) { return engine.GetCurrentLayer()->GetTile32().GetPixel(x, y); }
    int UndoSteps() { return data.GetUndo()->GetCount(); }

    LumbraData data;
};

// The expected values fit a ramp over m points, m being 40% of n rounded down. Point i of the head
// has i / m, and the last m - 1 points have (n - 1 - i) / m. For n = 10, m is 4: index 1 gives
// 0.25, index 6 is still 1 and index 7 gives 2 / 4 = 0.5. For n = 3, m is 1 and only the first
// point is lowered; for n = 2, m is 0 and nothing tapers.
TEST(BrushPath, PressuresTaperOverFortyPercentAtEachEnd)
{
    struct Case {
        int n;
        bool taper;
        std::vector<double> pressures;
    };
    for (const Case& c : {Case{10, true, {0, 0.25, 0.5, 0.75, 1, 1, 1, 0.5, 0.25, 0}},
             Case{10, false, std::vector<double>(10, 1.0)}, Case{2, true, {1, 1}},
             Case{3, true, {0, 1, 1}}, Case{5, true, {0, 0.5, 1, 1, 0}}}) {
        const std::vector<double> got = PathPressures(c.n, c.taper);
        // A wrong length must stop the test here, because the loop below indexes both lists by the
        // size of the result.
        ASSERT_EQ(got.size(), c.pressures.size()) << c.n;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i], c.pressures[i]) << "n " << c.n << " point " << i;
    }
}

TEST(BrushPath, ALineDrawsAndPushesOneBrushShapeStep)
{
    PathFixture f;
    BrushStrokePath(f.event, {{20, 50}, {120, 50}}, false, true);
    EXPECT_NE(f.Pixel(70, 50), kWhitePaper);
    // The 6-pixel pen on row 50 reaches about 3 rows to each side, so row 70 must stay white.
    EXPECT_EQ(f.Pixel(70, 70), kWhitePaper);
    ASSERT_EQ(f.UndoSteps(), 1);
    EXPECT_EQ(f.data.GetUndo()->NextUndo()->label, "Brush (Shape)");
    EXPECT_EQ(f.control.GetStroke().GetPointCount(), 0) << "the stroke record is emptied";

    // Undo brings the page back.
    int32_t kind = -1;
    CMangaUndo::Apply(0, &f.window, &f.engine, &f.view, f.data.GetUndo(), kind);
    EXPECT_EQ(f.Pixel(70, 50), kWhitePaper);
}

TEST(BrushPath, TwoEqualPointsDrawOneDab)
{
    PathFixture f;
    // A path of no length still leaves ink and an undo step, unlike a list with a single point,
    // which draws nothing. Row 48 lies 8 below the centre, outside the dab.
    BrushStrokePath(f.event, {{60, 40}, {60, 40}}, false, false);
    EXPECT_NE(f.Pixel(60, 40), kWhitePaper);
    EXPECT_EQ(f.Pixel(60, 48), kWhitePaper);
    EXPECT_EQ(f.UndoSteps(), 1);
}

TEST(BrushPath, LayersAndListsItLeavesAlone)
{
    struct Case {
        const char* what;
        void (*setup)(PathFixture&);
        std::vector<CVector2<double>> points;
    };
    const Case cases[] = {
        {"one point", [](PathFixture&) {}, {{60, 40}}},
        {"hidden layer", [](PathFixture& f) { f.engine.GetCurrentLayer()->SetVisible(false); }, {{20, 20}, {80, 20}}},
        {"locked layer", [](PathFixture& f) { f.engine.GetCurrentLayer()->SetLocked(true); }, {{20, 20}, {80, 20}}},
        {"vector layer", [](PathFixture& f) { f.engine.GetCurrentLayer()->SetType(CMangaLayer::kVector); },
            {{20, 20}, {80, 20}}},
        {"no brush", [](PathFixture& f) { f.control.SetBrushInfo(nullptr); }, {{20, 20}, {80, 20}}},
    };
    for (const Case& c : cases) {
        PathFixture f;
        // Runs after the fixture has painted and backed up the white page, so each case changes
        // just one thing about a page that would otherwise take the stroke.
        c.setup(f);
        BrushStrokePath(f.event, c.points, false, false);
        EXPECT_EQ(f.UndoSteps(), 0) << c.what;
        // (50, 20) is the middle of the path from (20, 20) to (80, 20). The single point lies
        // elsewhere, at (60, 40), so for that case the undo count above decides.
        EXPECT_EQ(f.Pixel(50, 20), kWhitePaper) << c.what;
    }
}

TEST(BrushPath, ShiftPressDrawsTheStraightLineFromTheLastStrokePoint)
{
    PathFixture f;
    // Replaces the fixture's recording mouse part, so that the press and release below run the
    // real code.
    f.event.SetMousePart(std::make_unique<CMangaEventMouse>(&f.event));
    f.brush->mayDraw = false; // Shift keeps a freehand stroke from starting
    // The straight line starts here and ends at the press, so it runs along row 60 from 20 to 120
    // and passes the probe at (70, 60).
    f.event.GetMouse()->lastLinePoint.Set(20, 60);
    f.event.SetTemporaryMode(10);
    f.event.MouseDown(&f.window, 1, 120, 60, 1.0, 0);
    f.event.MouseUp(&f.window, 1, 120, 60, 1.0, 0);
    EXPECT_NE(f.Pixel(70, 60), kWhitePaper);
    ASSERT_EQ(f.UndoSteps(), 1);
    EXPECT_EQ(f.data.GetUndo()->NextUndo()->label, "Brush (Shape)");
    EXPECT_EQ(f.event.GetMouse()->lastLinePoint.x, 120.0) << "the next line starts here";
}

TEST(BrushPath, FinishedPolygonIsStrokedClosed)
{
    PathFixture f;
    f.control.brushShapeMode = BrushShapePolygon;
    f.event.GetClickPoints() = {{20, 20}, {120, 20}, {70, 80}};
    EXPECT_EQ(f.event.FinishClickPoints(&f.window), 0x8013u);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
    EXPECT_EQ(f.UndoSteps(), 1);
    EXPECT_NE(f.Pixel(70, 20), kWhitePaper);
    // The closing side runs from (70, 80) to (20, 20), and its middle is (45, 50). The polyline
    // below has the same points but no such side, so the same pixel stays white there.
    EXPECT_NE(f.Pixel(45, 50), kWhitePaper) << "the closing side back to the first point";

    PathFixture open;
    open.control.brushShapeMode = BrushShapePolyline;
    open.event.GetClickPoints() = {{20, 20}, {120, 20}, {70, 80}};
    open.event.FinishClickPoints(&open.window);
    EXPECT_NE(open.Pixel(70, 20), kWhitePaper);
    EXPECT_EQ(open.Pixel(45, 50), kWhitePaper);

    PathFixture empty;
    // With no points pending there is nothing to finish, and the result is 0 instead of the code a
    // finished shape returns.
    EXPECT_EQ(empty.event.FinishClickPoints(&empty.window), 0u);
}

TEST(BrushPath, FinishedFillPolygonIsFilledAsOneStep)
{
    PathFixture f;
    f.tool.SetFillPolygon();
    f.event.GetClickPoints() = {{20, 20}, {120, 20}, {70, 80}};
    EXPECT_EQ(f.event.FinishClickPoints(&f.window), 0x8013u);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
    // On row 40 the triangle spans about x 37 to 103, so 70 is inside. On row 70 it has narrowed
    // to about 62 to 78, so 20 is outside.
    EXPECT_EQ(f.Pixel(70, 40), 0xFF000000u);
    EXPECT_EQ(f.Pixel(20, 70), kWhitePaper);
    ASSERT_EQ(f.UndoSteps(), 1);
    EXPECT_EQ(f.data.GetUndo()->NextUndo()->label, "Fill (Polygon)");
}

} // namespace
