/*
 * Feeds synthetic pen samples to the brush part, through the dispatcher or the fixture's Line,
 * Sample and End, and looks at what a stroke leaves behind: layer or mask pixels, undo steps and
 * their labels, the point list, the working copy and the thumbnail. Samples draw at once, the
 * stroke end records one undo step and empties the point list, and an aborted stroke or one that
 * cannot be finished has its pixels put back. Pixel snapshots for comparison are therefore taken
 * before the first sample. The fixture's clock supplies the sample times, so tests that build
 * samples by hand move it on first.
 */
#include <gtest/gtest.h>

#include "brush/MangaBrush.h"
#include "foundation/MessageTable.h"
#include "tests/input/StrokeTestSupport.h"

using namespace reru;

namespace {

// Counts the samples the stroke end adds as its tail.
class CountingBrush : public CMangaEventBrush {
public:
    using CMangaEventBrush::CMangaEventBrush;
    // Counts and then hands the sample to the real part, so the stroke runs as usual. The count
    // stands for the tail because the samples a test sends through the fixture arrive unforced.
    void AddSample(IRedrawTarget* window, TStrokePoint& point, bool force) override
    {
        forced += force ? 1 : 0;
        CMangaEventBrush::AddSample(window, point, force);
    }
    int forced = 0;
};

int UndoSteps(it::StrokeFixture& f) { return f.Undo().GetCount(); }

TEST(StrokeInput, APenStrokeOfManySamplesIsOneBrushStepAndUndoRestoresEveryPixel)
{
    it::StrokeFixture f;
    const std::vector<uint32_t> before = f.Pixels32();
    bool ended = false;
    // A pen that lands, presses harder and lifts, through the dispatcher.
    const double pressures[] = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.9, 0.8, 0.6, 0.4};
    double x = 20;
    for (double p : pressures) {
        f.clock.now += 30;
        f.event.PenSample(&f.window, x, 50, p, 1.0, ended);
        x += 10;
    }
    EXPECT_TRUE(f.Brush().IsDrawing());
    EXPECT_GT(f.Changed32(before), 0) << "the samples draw while the stroke is under way";
    EXPECT_EQ(UndoSteps(f), 0) << "no step before the pen lifts";
    f.clock.now += 30;
    // After twelve samples x has reached 140. The zero pressure ends the stroke and sets the flag
    // that the dispatcher hands back.
    f.event.PenSample(&f.window, x, 50, 0.0, 1.0, ended);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(f.Brush().IsDrawing());
    EXPECT_EQ(f.Stroke().GetPointCount(), 0);

    ASSERT_EQ(UndoSteps(f), 1);
    const TUndoData* step = f.Undo().NextUndo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->label, "Brush");
    // The record covers every pixel the stroke changed.
    const std::vector<uint32_t> after = f.Pixels32();
    int changed = 0;
    // Walks the whole 200 x 100 page, stored row by row. A changed pixel outside the step's
    // rectangle would survive the undo further down.
    for (int y = 0; y < 100; ++y) {
        for (int cx = 0; cx < 200; ++cx) {
            if (after[size_t(y * 200 + cx)] == before[size_t(y * 200 + cx)])
                continue;
            ++changed;
            EXPECT_TRUE(step->rect.Contains(cx, y)) << cx << "," << y;
        }
    }
    // Without this the loop above would also pass for a stroke that changed nothing.
    EXPECT_GT(changed, 100);
    // The working copy follows the layer again once the stroke is recorded.
    EXPECT_EQ(f.engine.GetLayerBackup32().GetPixel(70, 50), f.Layer().GetTile32().GetPixel(70, 50));

    int32_t kind = -1;
    CMangaUndo::Apply(CMangaUndo::kUndo, &f.window, &f.engine, &f.view, &f.Undo(), kind);
    EXPECT_EQ(f.Changed32(before), 0);
}

TEST(StrokeInput, AStrokeDiscardedByANewPressLeavesNoStepAndNoPixel)
{
    it::StrokeFixture f;
    const std::vector<uint32_t> before = f.Pixels32();
    // Ten samples starting at (20, 40), moving 8 right and 1 down at a time, so the stroke stays
    // between y 40 and 49.
    f.Line(20, 40, 8, 1, 10);
    ASSERT_GT(f.Changed32(before), 0);
    f.event.AbortStroke(&f.window);
    EXPECT_FALSE(f.Brush().IsDrawing());
    EXPECT_EQ(f.Changed32(before), 0);
    EXPECT_EQ(UndoSteps(f), 0);
    // Nothing of it is left over for the next stroke either.
    EXPECT_EQ(f.Stroke().GetPointCount(), 0);
    // No button press is sent here, and samples outside a drag are ignored unless forced, so the
    // drag flag is set by hand before the new stroke.
    f.event.GetMouse()->dragging = 1;
    f.Line(20, 80, 8, 0, 6);
    f.End(60, 80);
    EXPECT_EQ(UndoSteps(f), 1);
    const TUndoData* step = f.Undo().NextUndo();
    ASSERT_NE(step, nullptr);
    // The new stroke lies at y = 80. Had points from the first one been kept, the rectangle would
    // reach up to about y = 40.
    EXPECT_GT(step->rect.y, 60) << "the discarded stroke's points were not joined to the new one";
}

TEST(StrokeInput, TheSelectionPenNamesItsStepAfterItsModeAndPaintsTheMask)
{
    const struct {
        int erase;
        const char* name;
        uint8_t painted;
    } cases[] = {{0, "SelectPen", 255}, {1, "SelectErase", 0}};
    for (const auto& c : cases) {
        it::StrokeFixture f;
        f.system.SetSelectPenMode(true);
        f.system.SetSelectPenErase(c.erase);
        CImageTile8& mask = f.engine.GetSelects().ActiveItem()->GetImage();
        // The mask starts at the opposite of the value to be painted: full for the erasing pen,
        // empty for the painting one. Otherwise the pixel test could pass without a stroke.
        mask.Fill(c.erase ? 255 : 0);
        // Taken after the fill, so that the stroke starts from a working copy equal to the mask.
        f.engine.TakeSelectBackup();
        const std::vector<uint32_t> layer = f.Pixels32();
        f.Line(20, 50, 10, 0, 10);
        f.End(110, 50);
        ASSERT_EQ(UndoSteps(f), 1) << c.name;
        EXPECT_EQ(f.Undo().NextUndo()->label, c.name);
        EXPECT_EQ(mask.GetPixel(60, 50), c.painted) << c.name;
        EXPECT_EQ(f.Changed32(layer), 0) << "the layer is not touched by the selection pen";
    }
}

TEST(StrokeInput, TheTailRepeatsTheLastSampleOnlyForStrokesOfFivePointsThatMoved)
{
    const struct {
        int points;
        int window;
        bool click;
        // The forced samples expected at the stroke end. Four points are one too few; five give 3,
        // and a window of 2 raises that to 5. The eight points of a click never move and give
        // none.
        int tail;
    } cases[] = {
        {4, 0, false, 0},
        {5, 0, false, 3},
        {5, 2, false, 5},
        {8, 0, true, 0},
    };
    for (const auto& c : cases) {
        it::StrokeFixture f;
        auto part = std::make_unique<CountingBrush>(&f.event);
        // The raw pointer is kept because ownership moves to the dispatcher on the next line; it
        // stays usable while the part is installed.
        CountingBrush* brush = part.get();
        f.event.SetBrushPart(std::move(part));
        f.control.correction = c.window;
        for (int i = 0; i < c.points; ++i)
            f.Sample(c.click ? 30 : 30 + 10 * i, 50, 1.0);
        const double endX = c.click ? 30 : 30 + 10 * (c.points - 1);
        // The dispatcher hands the end position, which a click never leaves.
        const double firstX = f.Stroke().PointAt(0).x;
        f.End(c.click ? firstX : endX, 50);
        EXPECT_EQ(brush->forced, c.tail) << c.points << " points, window " << c.window;
    }
}

TEST(StrokeInput, TheFirstSamplesArriveSoftWithThePointerPenAndTaper)
{
    const struct {
        bool pointerPen;
        bool taper;
        // The pointer pen scales the first pressure by 0.35, so 0.8 becomes 0.28. The taper sets
        // the first two to 0, and the third sample has its full pressure in all three cases.
        double expected[3];
    } cases[] = {
        {false, false, {0.8, 0.8, 0.8}},
        {true, false, {0.8 * 0.35, 0.8, 0.8}},
        {false, true, {0.0, 0.0, 0.8}},
    };
    for (const auto& c : cases) {
        it::StrokeFixture f;
        f.control.pointerPen = c.pointerPen ? 1 : 0;
        f.pen.iriNuki = c.taper;
        for (int i = 0; i < 3; ++i) {
            f.clock.now += 30;
            TStrokePoint p;
            p.x = 20 + 10 * i;
            p.y = 50;
            p.pressure = 0.8;
            p.time = f.clock.now;
            // The part is called directly because it changes the pressure in the caller's point,
            // which the next line reads.
            f.Brush().AddSample(&f.window, p, false);
            EXPECT_NEAR(p.pressure, c.expected[i], 1e-12) << "sample " << i;
        }
        // The test sets iriNuki on the pen alone; the control's flag follows it once samples
        // arrive.
        EXPECT_EQ(f.control.taper, c.taper ? 1 : 0);
    }
}

TEST(StrokeInput, SpaceHeldWhenThePenTouchesDrawsNothingAndSaysWhy)
{
    it::StrokeFixture f;
    const std::vector<uint32_t> before = f.Pixels32();
    plat::SetKeyDown(plat::kVkSpace, true);
    bool ended = false;
    for (int i = 0; i < 5; ++i) {
        f.clock.now += 30;
        f.event.PenSample(&f.window, 20 + 10 * i, 50, 0.7, 1.0, ended);
    }
    EXPECT_EQ(f.Changed32(before), 0);
    EXPECT_FALSE(f.Brush().IsDrawing());
    EXPECT_EQ(f.event.KeyHintText(), L"[Space] " + GetMessageText(3));
    // In English the hint reads as a sentence.
    const int language = GetLanguage();
    SetLanguage(1);
    f.clock.now += 30;
    // Another sample is needed because the hint text is made when a sample is refused, in the
    // language then set.
    f.event.PenSample(&f.window, 80, 50, 0.7, 1.0, ended);
    EXPECT_EQ(f.event.KeyHintText(), L"[Space] key is being pressed.");
    SetLanguage(language);
}

TEST(StrokeInput, ColourKindsOnAOneBitLayerDrawNothingAndRecordNothing)
{
    const struct {
        int kind;
        bool draws;
    } cases[] = {{BrushPen, true}, {BrushWatercolour, false}, {BrushBlur, false}, {BrushScatterWatercolour, false}};
    for (const auto& c : cases) {
        it::StrokeFixture f(CMangaLayer::k1bpp);
        f.pen.SetKind(c.kind);
        f.pen.SetSize(5.0);
        // The permission is asked before the stroke, and the stroke then shows that it is obeyed:
        // a refused kind leaves neither a pixel nor an undo step.
        EXPECT_EQ(f.Brush().LayerAccepts(), c.draws) << c.kind;
        f.Line(20, 50, 10, 0, 8);
        f.End(90, 50);
        EXPECT_EQ(UndoSteps(f), c.draws ? 1 : 0) << c.kind;
        EXPECT_EQ(f.Layer().GetTile1().GetPixel(50, 50) != 0, c.draws) << c.kind;
    }
}

TEST(StrokeInput, LayerAcceptsAsksTheLayerDepthOnlyOfTheBrushTool)
{
    it::StrokeFixture f(CMangaLayer::k1bpp);
    // The watercolour kind stays set while the tool and mode change below, so the differing
    // answers come from those changes. The last one also shows that a missing brush is refused
    // even in selection pen mode.
    f.pen.SetKind(BrushWatercolour);
    EXPECT_FALSE(f.Brush().LayerAccepts());
    f.tool.SetEraser();
    EXPECT_TRUE(f.Brush().LayerAccepts()) << "other tools are not judged by the brush kind";
    f.tool.SetBrush();
    f.system.SetSelectPenMode(true);
    EXPECT_TRUE(f.Brush().LayerAccepts()) << "the mask is 8-bit";
    f.control.SetBrushInfo(nullptr);
    EXPECT_FALSE(f.Brush().LayerAccepts());
}

TEST(StrokeInput, TheRendererKindFollowsTheToolAndTheEraseKeys)
{
    const struct {
        int tool; // 0 brush, 1 dot, 2 stamp, 3 eraser
        int brushKind;
        bool z;
        // Goes into the sample's altitude. A negative value erases just as the Z key does.
        double side;
        int kind;
        // The renderer's erase flag is separate from its kind. Z turns blur and stamp into the
        // eraser kind, while air and dot keep theirs and erase through the flag; the eraser tool
        // gives the eraser kind with the flag at 0.
        int erase;
    } cases[] = {
        {0, BrushPen, false, 1.0, BrushPen, 0},
        {0, BrushBlur, true, 1.0, BrushEraser, 1},
        {0, BrushAir, true, 1.0, BrushAir, 1},
        {0, BrushPen, false, -1.0, BrushPen, 1},
        {3, BrushPen, false, 1.0, BrushEraser, 0},
        {2, BrushPen, false, 1.0, BrushCopyStamp, 0},
        {2, BrushPen, true, 1.0, BrushEraser, 1},
        {1, BrushPen, true, 1.0, BrushDotPen, 1},
    };
    for (const auto& c : cases) {
        it::StrokeFixture f;
        f.pen.SetKind(c.brushKind);
        f.tool.brushVariant = c.tool;
        if (c.z)
            f.event.GetKeyState()->KeyDown('Z');
        TStrokePoint p;
        p.altitude = c.side;
        f.Brush().SelectKind(p);
        EXPECT_EQ(f.Brush().strokeKind, c.kind) << c.tool << "/" << c.brushKind;
        EXPECT_EQ(f.Brush().GetRenderer().GetKind(), c.kind);
        EXPECT_EQ(f.Brush().GetRenderer().eraseMode, c.erase) << c.tool << "/" << c.brushKind;
    }
}

TEST(StrokeInput, AStrokeThatCannotBeFinishedWhereItWasDrawnIsTakenBack)
{
    const struct {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*change)(it::StrokeFixture&);
    } cases[] = {
        {"layer locked", [](it::StrokeFixture& f) { f.Layer().SetLocked(true); }},
        {"layer hidden", [](it::StrokeFixture& f) { f.Layer().SetVisible(false); }},
        {"tool changed", [](it::StrokeFixture& f) { f.tool.SetSelectRect(); }},
        {"brush removed", [](it::StrokeFixture& f) { f.control.SetBrushInfo(nullptr); }},
    };
    for (const auto& c : cases) {
        it::StrokeFixture f;
        const std::vector<uint32_t> before = f.Pixels32();
        f.Line(20, 50, 10, 0, 8);
        ASSERT_GT(f.Changed32(before), 0) << c.what;
        // The change falls between the last sample and the end: the pixels are already on the
        // layer when End finds that it may not finish the stroke.
        c.change(f);
        f.End(90, 50);
        EXPECT_FALSE(f.Brush().IsDrawing()) << c.what;
        EXPECT_EQ(UndoSteps(f), 0) << c.what;
        EXPECT_EQ(f.Changed32(before), 0) << c.what;
        EXPECT_EQ(f.Stroke().GetPointCount(), 0) << c.what;
    }
}

TEST(StrokeInput, TheExitTaperRedrawsTheStrokeAsOneStep)
{
    it::StrokeFixture f;
    f.pen.iriNuki = true;
    f.pen.SetSize(12.0);
    const std::vector<uint32_t> before = f.Pixels32();
    f.Line(20, 50, 10, 0, 15);
    f.End(160, 50);
    // Applying the taper draws the stroke again, which must not add a second step.
    ASSERT_EQ(UndoSteps(f), 1);
    EXPECT_EQ(f.Undo().NextUndo()->label, "Brush");
    // Thick in the middle, nothing at the very start.
    EXPECT_NE(f.Layer().GetTile32().GetPixel(90, 54) >> 24, 0u);
    EXPECT_EQ(f.Layer().GetTile32().GetPixel(20, 54) >> 24, 0u);
    int32_t kind = -1;
    CMangaUndo::Apply(CMangaUndo::kUndo, &f.window, &f.engine, &f.view, &f.Undo(), kind);
    EXPECT_EQ(f.Changed32(before), 0);
}

TEST(StrokeInput, TheStrokeEndRefreshesTheLayerThumbnailWithOrWithoutATaper)
{
    // Copies the pixels out, because the layer hands back a reference to an image that later
    // updates change.
    const auto thumbnail = [](const CMangaLayer& layer) {
        const CImage32& image = layer.GetThumbnail32();
        std::vector<uint32_t> out;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                out.push_back(image.GetPixel(x, y));
        return out;
    };
    for (const bool taper : {false, true}) {
        it::StrokeFixture f;
        f.pen.iriNuki = taper;
        f.pen.SetSize(12.0);
        const std::vector<uint32_t> before = thumbnail(f.Layer());
        f.Line(20, 50, 10, 0, 15);
        f.End(160, 50);
        ASSERT_EQ(f.control.taper, taper ? 1 : 0);
        ASSERT_EQ(UndoSteps(f), 1);
        // Read before UpdateThumbnails below; read after it, the rebuilt image would be compared
        // with itself.
        const std::vector<uint32_t> shown = thumbnail(f.Layer());
        EXPECT_NE(shown, before) << "taper " << taper;
        // What the layer window shows is the finished stroke, as a full rebuild draws it.
        f.Layer().UpdateThumbnails();
        EXPECT_EQ(shown, thumbnail(f.Layer())) << "taper " << taper;
    }
}

TEST(StrokeInput, TheHistorysMemoryGrowsWithEveryStrokeAndClearingFreesIt)
{
    // The layer window's "Undo x MB" figure: every stroke adds its record, also over empty area.
    it::StrokeFixture f;
    uint64_t last = f.Undo().GetSize();
    EXPECT_EQ(last, 0u);
    for (int i = 0; i < 4; ++i) {
        // Rows 15, 37, 59 and 81, so the strokes do not overlap and each runs over empty area.
        const double y = 15 + 22 * i;
        f.Line(20, y, 10, 0, 15);
        f.End(160, y);
        ASSERT_EQ(UndoSteps(f), i + 1);
        EXPECT_GT(f.Undo().GetSize(), last) << "stroke " << i;
        last = f.Undo().GetSize();
    }
    f.Undo().Clear();
    EXPECT_EQ(f.Undo().GetSize(), 0u);
}

TEST(StrokeInput, SamplesWaitForTheDragUnlessForced)
{
    it::StrokeFixture f;
    f.event.GetMouse()->dragging = 0;
    f.Sample(20, 50, 1.0);
    EXPECT_FALSE(f.Brush().IsDrawing());
    f.Sample(20, 50, 1.0, true);
    EXPECT_TRUE(f.Brush().IsDrawing());
    EXPECT_EQ(f.Brush().strokeFore, 0xFF000000u);
}

TEST(StrokeInput, AStrokeOnAMovedLayerIsDrawnAtItsCanvasPosition)
{
    it::StrokeFixture f;
    f.Layer().SetOffset(10, 5);
    f.Line(40, 50, 10, 0, 8);
    f.End(110, 50);
    ASSERT_EQ(UndoSteps(f), 1);
    // Canvas (70, 50) is layer (60, 45).
    EXPECT_NE(f.Layer().GetTile32().GetPixel(60, 45) >> 24, 0u);
    // The tail's samples are handed back in canvas pixels.
    EXPECT_DOUBLE_EQ(f.event.GetMouse()->lastLinePoint.x, 110.0);
    EXPECT_DOUBLE_EQ(f.event.GetMouse()->lastLinePoint.y, 50.0);
}

} // namespace
