/*
 * Checks gradient filling from the ramp arithmetic up to the undoable layer command. A ramp turns
 * a pixel position into a value from 0 to 255, the drawing functions turn that value into colour
 * or coverage on 32-bit and 8-bit tiles, and the fill commands apply it to the fixture's current
 * layer at 32, 8 or 1 bit. Besides pixels, the tests watch the state around a fill: the undo
 * history, the engine's working copy of the layer and its busy flag. Tests that write pixels into
 * a tile directly take the layer backup again before filling. Threading and the clock are global,
 * so scoped objects switch and restore them.
 */
#include <gtest/gtest.h>

#include "edit/GradientFill.h"
#include "foundation/MultiThread.h"
#include "image/Dither.h"
#include "platform/Clock.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/foundation/ProgressReports.h"

using namespace reru;
using et::EditFixture;

namespace {

// Shape 0 is a straight ramp from the first point to the second; shape 1 is a circle with the
// first point as centre and the second on its rim. Wrap 0 holds the end values beyond the ends, 1
// starts the ramp again and 2 runs it back and forth.
TGradLine Line(double x0, double y0, double x1, double y1, int shape, int wrap)
{
    TGradLine l;
    l.x0 = x0;
    l.y0 = y0;
    l.x1 = x1;
    l.y1 = y1;
    l.shape = shape;
    l.wrap = wrap;
    return l;
}

// Multithreading switched for the fixture's lifetime.
struct Threads {
    // The old setting is read in the initialiser, before the body changes it. The destructor also
    // runs when a failed ASSERT returns early from a test, so the setting does not leak into the
    // next one.
    explicit Threads(bool on) : previous(IsMultiThread()) { SetMultiThread(on); }
    ~Threads() { SetMultiThread(previous); }
    bool previous;
};

// The loop bounds come from the first tile alone, so both tiles must have the same size.
template <class TTile>
bool SamePixels(const TTile& a, const TTile& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

} // namespace

TEST(GradRamp, PositionsAlongLinesAndCircles)
{
    // Past the end of the line, x = 300 is held at 255 by wrap 0 and becomes 300 - 256 = 44 with
    // wrap 1; with wrap 2, x = 384 is 128 into the way back, so 255 - 128 = 127. The circle counts
    // 255 per radius: 150 pixels from the centre give 382, which mirrors to 255 - 126 = 129. Half
    // the radius gives 127 when repeating but only 63 with wrap 0, so the unwrapped circle does
    // not rise linearly.
    struct Case {
        int shape, wrap;
        int x, y;
        int t;
    } cases[] = {
        // Linear from (0, 0) to (256, 0): t = x.
        {0, 0, 0, 0, 0}, {0, 0, 1, 7, 1}, {0, 0, 128, 0, 128}, {0, 0, 255, 0, 255}, {0, 0, 300, 0, 255},
        {0, 0, -5, 0, 0},
        {0, 1, 256, 0, 0}, {0, 1, 300, 0, 44}, {0, 1, -1, 0, 255},
        {0, 2, 384, 0, 127}, {0, 2, 256, 0, 255}, {0, 2, 511, 0, 0}, {0, 2, -10, 0, 10},
        // Circle about (100, 100) with radius 100.
        {1, 0, 150, 100, 63}, {1, 0, 100, 200, 255}, {1, 0, 100, 260, 255}, {1, 0, 100, 100, 0},
        {1, 1, 150, 100, 127}, {1, 1, 100, 300, 254},
        {1, 2, 250, 100, 129},
    };
    for (const Case& c : cases) {
        CGradRamp ramp;
        const TGradLine line = c.shape == 0 ? Line(0, 0, 256, 0, 0, c.wrap) : Line(100, 100, 200, 100, 1, c.wrap);
        ASSERT_TRUE(ramp.Setup(line));
        EXPECT_EQ(ramp.At(c.x, c.y), c.t) << c.shape << " " << c.wrap << " (" << c.x << ", " << c.y << ")";
    }
    CGradRamp none;
    // Setup must refuse a line without usable length, since there is no direction or radius to
    // scale by. Half a pixel is already too short.
    EXPECT_FALSE(none.Setup(Line(5, 5, 5, 5, 0, 0)));
    EXPECT_FALSE(none.Setup(Line(5, 5, 5.5, 5, 0, 0)));
}

TEST(FillGradient, ForeToTransparentFollowsTheRampAndIsOneUndoStep)
{
    for (bool threaded : {false, true}) {
        // The guard has to be a named local, so that the setting holds until the end of this pass
        // of the loop.
        Threads threads(threaded);
        EditFixture f(300, 130);
        CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
        f.control.gradColor = GradForeToTransparent;
        f.control.SetForeColor(0xFF0000FF);
        FillGradient(&f.input, 0, 0, 256, 0, nullptr);
        // A reference, not a copy: the check after Undo reads the restored tile through it.
        const CImageTile32& t = layer->GetTile32();
        for (int x : {0, 1, 100, 200, 255})
            EXPECT_EQ(et::Alpha(t.GetPixel(x, 64)), 255 - x) << x;
        EXPECT_EQ(t.GetPixel(0, 10), 0xFF0000FFu);
        // Beyond x = 256 the ramp stays at its transparent end, so nothing is painted there.
        EXPECT_EQ(t.GetPixel(280, 64), 0u);
        ASSERT_EQ(f.undo.GetCount(), 1);
        EXPECT_EQ(f.LastLabel(), "Gradation");
        EXPECT_FALSE(CMangaEngine::IsBusy());
        // The working copy follows the layer.
        EXPECT_EQ(f.engine.GetLayerBackup32().GetPixel(100, 64), t.GetPixel(100, 64));
        f.Undo();
        EXPECT_FALSE(t.HasContent());
    }
}

TEST(FillGradient, RepeatAndMirrorAfterTheEndPoint)
{
    EditFixture f(400, 10);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    f.control.gradColor = GradForeToTransparent;
    f.control.gradWrap = 1;
    FillGradient(&f.input, 0, 0, 256, 0, nullptr);
    EXPECT_EQ(et::Alpha(layer->GetTile32().GetPixel(256, 5)), 255);
    // A new layer becomes the current one, so the next fill goes there and the first result stays
    // out of the way.
    CMangaLayer* mirrored = f.AddLayer(CMangaLayer::k32bpp);
    f.control.gradWrap = 2;
    FillGradient(&f.input, 0, 0, 256, 0, nullptr);
    // Position 384 mirrors to 127, which leaves an alpha of 128.
    EXPECT_EQ(et::Alpha(mirrored->GetTile32().GetPixel(384, 5)), 255 - 127);
}

TEST(FillGradient, EqualPointsLockedOrBusyRecordNothing)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    FillGradient(&f.input, 10, 10, 10, 10, nullptr);
    layer->SetLocked(true);
    FillGradient(&f.input, 0, 0, 100, 0, nullptr);
    // A refused fill must not leave the busy flag set, or every later command would be refused
    // too.
    EXPECT_FALSE(CMangaEngine::IsBusy());
    layer->SetLocked(false);
    layer->SetVisible(false);
    FillGradientCustom(&f.input, 0, 0, 100, 0, nullptr);
    layer->SetVisible(true);
    CMangaEngine::SetBusy(true);
    FillGradient(&f.input, 0, 0, 100, 0, nullptr);
    // The flag belongs to whoever set it, so a fill refused for being busy must not clear it.
    EXPECT_TRUE(CMangaEngine::IsBusy());
    // The flag is static and outlives the fixture; left set, it would make fills in later tests do
    // nothing.
    CMangaEngine::SetBusy(false);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_FALSE(layer->GetTile32().HasContent());
}

TEST(FillGradient, HalfSelectionPaintsForeToBackAtHalfOpacity)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    // A uniform selection of 128 scales the coverage only: alpha is 128 at both ends, while the
    // colour still runs fully from black to white.
    f.Selection().Fill(128);
    f.control.gradColor = GradForeToBack;
    f.control.SetForeColor(0xFF000000);
    f.control.SetBackColor(0xFFFFFFFF);
    FillGradient(&f.input, 0, 0, 256, 0, nullptr);
    const uint32_t start = layer->GetTile32().GetPixel(0, 5);
    EXPECT_EQ(et::Alpha(start), 128);
    EXPECT_EQ(et::Red(start), 0);
    const uint32_t end = layer->GetTile32().GetPixel(255, 5);
    EXPECT_EQ(et::Alpha(end), 128);
    EXPECT_EQ(et::Red(end), 255);
}

TEST(FillGradient, ProtectAlphaLayerWithoutContentReceivesNothing)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    layer->SetProtectAlpha(true);
    FillGradient(&f.input, 0, 0, 100, 0, nullptr);
    EXPECT_FALSE(layer->GetTile32().HasContent());
    // With content, only the colour changes.
    layer->GetTile32().FillRect(0, 0, 10, 10, 0x80FFFFFF);
    // The tile was written directly, so the working copy is brought level with the layer before
    // the fill.
    f.engine.TakeLayerBackup();
    f.control.SetForeColor(0xFF000000);
    FillGradient(&f.input, 0, 0, 100, 0, nullptr);
    // At the start of the ramp the fore colour replaces white completely, yet the alpha of 0x80
    // survives.
    EXPECT_EQ(layer->GetTile32().GetPixel(0, 0), 0x80000000u);
    EXPECT_EQ(et::Alpha(layer->GetTile32().GetPixel(50, 50)), 0);
}

TEST(FillGradient, EightBitLayersPaintDarknessByLuma)
{
    EditFixture f(300, 10);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
    f.control.gradColor = GradTransparentToFore;
    f.control.SetForeColor(0xFFFF0000);
    FillGradient(&f.input, 0, 0, 256, 0, nullptr);
    EXPECT_EQ(layer->GetTile8().GetPixel(0, 5), 0);
    // Pure red has a luma of about 0.299 * 255 = 76, and 255 - 76 = 179 is the darkness stored.
    // Column 299 lies past the end point and keeps the same value.
    EXPECT_EQ(layer->GetTile8().GetPixel(255, 5), 179);
    EXPECT_EQ(layer->GetTile8().GetPixel(299, 5), 179);
    EXPECT_EQ(f.LastLabel(), "Gradation");
}

TEST(FillGradient, OneBitForeToTransparentOnlyAddsDotsAndForeToBackRewritesThem)
{
    EditFixture f(128, 128);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k1bpp);
    // Columns 100 to 127 start fully set, under the nearly transparent end of the first fill.
    layer->GetTile1().FillRect(100, 0, 28, 128, 1);
    f.engine.TakeLayerBackup();
    f.control.gradColor = GradForeToTransparent;
    FillGradient(&f.input, 0, 0, 128, 0, nullptr);
    int left = 0;
    for (int y = 0; y < 128; ++y) {
        // Column 2 lies near the opaque end, so most of its 128 dots must be set; the exact number
        // depends on the dither.
        left += layer->GetTile1().GetPixel(2, y);
        ASSERT_EQ(layer->GetTile1().GetPixel(120, y), 1) << y;
    }
    EXPECT_GT(left, 100);

    f.control.gradColor = GradForeToBack;
    FillGradient(&f.input, 0, 0, 64, 0, nullptr);
    int right = 0;
    for (int y = 0; y < 128; ++y)
        right += layer->GetTile1().GetPixel(127, y);
    // Column 127 was solid before. It lies past the end point at x = 64, where the back colour now
    // clears dots instead of leaving them.
    EXPECT_LT(right, 10);
    EXPECT_EQ(f.undo.GetCount(), 2);
}

TEST(DrawGradient, ThreadedTilesGiveTheBytesOfTheRowByRowDrawing)
{
    Threads threads(true);
    // The second rectangle overwrites part of the first, so the mask holds unselected, fully
    // selected and partly selected areas.
    CImageTile8 select;
    select.Resize(700, 500);
    select.FillRect(37, 21, 500, 300, 255);
    select.FillRect(300, 100, 200, 200, 90);
    struct Case {
        TGradLine line;
        int source;
        const CImageTile8* select;
    } cases[] = {
        {Line(10, 20, 400, 300, 0, 0), GradForeToBack, nullptr},
        {Line(10, 20, 100, 30, 0, 1), GradForeToTransparent, &select},
        {Line(300, 200, 150, 100, 1, 0), GradTransparentToFore, &select},
        {Line(300, 200, 250, 180, 1, 2), GradForeToBack, nullptr},
    };
    // Between them the cases use both shapes, all three wraps and all three colour sources, with
    // and without a selection.
    for (const Case& c : cases) {
        CImageTile32 serial, threaded;
        serial.Resize(650, 410);
        threaded.Resize(650, 410);
        // Both tiles get the same opaque left part, so blending over existing pixels and over
        // empty ones is compared. The 8-bit tiles below start empty.
        serial.FillRect(0, 0, 200, 410, 0xFF808080);
        threaded.FillRect(0, 0, 200, 410, 0xFF808080);
        const NRECT r(0, 0, 650, 410);
        ASSERT_TRUE(DrawGradient32(serial, c.select, r, 7, 3, c.line, 0xFF112233, 0xFFEEDDCC, c.source, nullptr));
        ASSERT_TRUE(
            DrawGradient32Parallel(threaded, c.select, r, 7, 3, c.line, 0xFF112233, 0xFFEEDDCC, c.source, nullptr));
        EXPECT_TRUE(SamePixels(serial, threaded)) << c.line.shape << c.line.wrap;

        CImageTile8 serial8, threaded8;
        serial8.Resize(650, 410);
        threaded8.Resize(650, 410);
        ASSERT_TRUE(DrawGradient8(serial8, c.select, r, 7, 3, c.line, 200, 30, c.source, nullptr));
        ASSERT_TRUE(DrawGradient8Parallel(threaded8, c.select, r, 7, 3, c.line, 200, 30, c.source, nullptr));
        EXPECT_TRUE(SamePixels(serial8, threaded8)) << c.line.shape << c.line.wrap;
    }
    CImageTile32 any;
    any.Resize(10, 10);
    // The parallel version must report a line without length as a failure, as the ramp's Setup
    // does.
    EXPECT_FALSE(DrawGradient32Parallel(any, nullptr, NRECT(0, 0, 10, 10), 0, 0, Line(1, 1, 1, 1, 0, 0), 0xFF000000,
                                        0, GradForeToTransparent, nullptr));
}

namespace {

// Returning false from the progress callback asks the drawing to stop.
bool StopAtOnce(TProgressInfo) { return false; }

// A clock that moves a second at every reading, so that no progress report
// is held back.
struct RacingClock {
    RacingClock()
    {
        // The tick source captures this, so the object must stay in place until the destructor
        // puts the previous source back. The starting tick is already set here, because member
        // initialisers run before the constructor body.
        previous = plat::InstallTickSource([this] { return now += 1000; });
        tvtest::ForgetEarlierProgressReports(now);
    }
    ~RacingClock() { plat::InstallTickSource(previous); }
    uint32_t now = 1000000;
    plat::TickSource previous;
};

} // namespace

TEST(FillGradient, AStoppedDrawingLeavesLayerAndWorkingCopyAndHistoryAsTheyWere)
{
    Threads threads(false);
    RacingClock clock;
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    // The green square is known content, so the checks can tell an untouched layer from one that
    // was merely cleared.
    layer->GetTile32().FillRect(0, 0, 30, 30, 0xFF00FF00);
    f.engine.TakeLayerBackup();
    FillGradient(&f.input, 0, 0, 200, 0, StopAtOnce);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(layer->GetTile32().GetPixel(100, 100), 0u);
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0xFF00FF00u);
    // The working copy must be rolled back along with the layer; leftover gradient pixels in it
    // would no longer match what the layer shows.
    EXPECT_EQ(f.engine.GetLayerBackup32().GetPixel(100, 0), 0u);
    EXPECT_EQ(f.engine.GetLayerBackup32().GetPixel(5, 5), 0xFF00FF00u);
    EXPECT_FALSE(CMangaEngine::IsBusy());
}

TEST(FillGradientCustom, TheCustomRampPaintsEveryDepthAsGradation2)
{
    EditFixture f(256, 16);
    f.control.gradMap.SetTwoColors(0xFF000000, 0xFFFFFFFF);
    CMangaLayer* colour = f.AddLayer(CMangaLayer::k32bpp);
    FillGradientCustom(&f.input, 0, 0, 256, 0, nullptr);
    EXPECT_EQ(f.LastLabel(), "Gradation2");
    EXPECT_LT(et::Red(colour->GetTile32().GetPixel(2, 8)), 10);
    EXPECT_GT(et::Red(colour->GetTile32().GetPixel(250, 8)), 240);
    EXPECT_EQ(et::Alpha(colour->GetTile32().GetPixel(128, 8)), 255);

    // On grey layers the ramp's darkness is mixed in by its alpha.
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    FillGradientCustom(&f.input, 0, 0, 256, 0, nullptr);
    // Grey tiles store darkness, so the values run opposite to the red channel above: black at the
    // start is near 255, white at the end near 0.
    EXPECT_GT(grey->GetTile8().GetPixel(2, 8), 245);
    EXPECT_LT(grey->GetTile8().GetPixel(250, 8), 10);
    // The undo step's kind differs with the layer's depth: 11 for this 8-bit fill, 12 for the
    // 1-bit one below.
    EXPECT_EQ(f.undo.NextUndo()->kind, 11);

    // On 1-bit layers through the dither: black at the start, white at the end.
    CMangaLayer* bits = f.AddLayer(CMangaLayer::k1bpp);
    FillGradientCustom(&f.input, 0, 0, 256, 0, nullptr);
    int start = 0, end = 0;
    for (int y = 0; y < 16; ++y) {
        start += bits->GetTile1().GetPixel(1, y);
        end += bits->GetTile1().GetPixel(254, y);
    }
    // The limits out of 16 rows leave room for stray dither dots near both ends.
    EXPECT_GT(start, 12);
    EXPECT_LT(end, 4);
    EXPECT_EQ(f.undo.NextUndo()->kind, 12);
    EXPECT_EQ(f.undo.GetCount(), 3);
}
