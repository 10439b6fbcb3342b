/*
 * Feeds pen, tablet and mouse samples into an event object and checks what reaches the stroke. A
 * recording brush keeps the samples and ends it is given, and the tests compare those lists with
 * the input and with the control's settings. Pen samples share one stroke: the first opens it,
 * later ones extend it, and a zero pressure closes it, so the order of calls within a test
 * matters. The mouse tests add a simulated tablet to see when a mouse stroke gives way to the pen.
 * The last group sets up stroke state by hand and then aborts or cancels it.
 */
#include <gtest/gtest.h>

#include "brush/Tablet.h"
#include "InputTestSupport.h"
#include "platform/TabletInput.h"

using namespace reru;

namespace {

// Gives every pen test its own event fixture, so a stroke left open in one test can't reach the
// next.
struct PenTest : ::testing::Test {
    it::EventFixture f;
    bool ended = false;

    // Passes the ended member by reference, so it carries over from one call to the next within a
    // test and shows what the event last wrote there.
    uint32_t Pen(double x, double y, double pressure, double side = 1.0)
    {
        return f.event.PenSample(&f.window, x, y, pressure, side, ended);
    }
    int Points() const { return f.control.GetStroke().GetPointCount(); }
};

TEST_F(PenTest, AZeroSampleOnAnEmptyStrokeNeitherStartsNorEndsIt)
{
    // The stroke has no points yet, so a zero has nothing to end. The call returns 0 and neither
    // of the brush's lists grows.
    EXPECT_EQ(Pen(10, 10, 0.0), 0u);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(f.brush->samples.empty());
    EXPECT_TRUE(f.brush->ends.empty());
}

TEST_F(PenTest, TheStrokeEntersAtNoPressureAndEndsAtTheFirstZero)
{
    Pen(10, 10, 0.6);
    Pen(12, 10, 0.7);
    Pen(20, 10, 0.8);
    ASSERT_EQ(f.brush->samples.size(), 3u);
    // The first sample came in at 0.6 but is recorded with 0.0. From the second on the given
    // pressure is kept.
    EXPECT_EQ(f.brush->samples[0].pressure, 0.0);
    EXPECT_EQ(f.brush->samples[1].pressure, 0.7);
    EXPECT_EQ(f.brush->samples[2].pressure, 0.8);
    EXPECT_FALSE(f.brush->forced[0]);

    EXPECT_EQ(Pen(30, 10, 0.0), 0x8013u);
    EXPECT_TRUE(ended);
    ASSERT_EQ(f.brush->ends.size(), 1u);
    EXPECT_EQ(f.brush->ends[0].x, 30.0);
    EXPECT_EQ(f.brush->ends[0].pressure, 0.0);
    // The closing sample goes to the list of ends with its own position, x 30, and not to the
    // samples, so their count stays at three.
    EXPECT_EQ(f.brush->samples.size(), 3u);
}

TEST_F(PenTest, WithoutThePressureOptionSamplesDrawAtFullPressureAndZeroStillEnds)
{
    // The option replaces the pressure handed to the brush, so 0.5 becomes 1.0 even on the first
    // sample, which would otherwise enter at 0.0. The raw value still decides the end: a 0.0
    // closes the stroke, and that end is recorded with 1.0.
    f.control.pressure = 0;
    Pen(10, 10, 0.5);
    Pen(20, 10, 0.5);
    ASSERT_EQ(f.brush->samples.size(), 2u);
    EXPECT_EQ(f.brush->samples[0].pressure, 1.0);
    EXPECT_EQ(f.brush->samples[1].pressure, 1.0);
    Pen(30, 10, 0.0);
    EXPECT_TRUE(ended);
    ASSERT_EQ(f.brush->ends.size(), 1u);
    EXPECT_EQ(f.brush->ends[0].pressure, 1.0);
}

TEST_F(PenTest, SamplesTheStrokeInputRefusesOrCannotTakeDoNothing)
{
    struct Case {
        const char* what;
        void (*set)(it::EventFixture&);
    };
    // Each row changes one setting of a fresh fixture, so a refusal can be traced to that setting
    // alone. The lambdas capture nothing, which lets them convert to the plain function pointer in
    // Case.
    const Case cases[] = {
        {"drawing not allowed", [](it::EventFixture& x) { x.brush->mayDraw = false; }},
        {"mouse coordinates", [](it::EventFixture& x) { x.control.useMouseCoordinates = 1; }},
        {"input thread", [](it::EventFixture& x) { x.system.SetUseInputThread(true); }},
        {"no brush", [](it::EventFixture& x) { x.control.SetBrushInfo(nullptr); }},
        {"wide brush", [](it::EventFixture& x) { x.control.brushInfo.size = 100.5; }},
        {"blur brush", [](it::EventFixture& x) { x.control.brushInfo.SetBlur(); }},
    };
    for (const Case& c : cases) {
        it::EventFixture x;
        c.set(x);
        // Starts as true so that the false expected below proves the event wrote the flag and
        // didn't just leave it alone.
        bool end = true;
        x.event.PenSample(&x.window, 10, 10, 0.5, 1.0, end);
        // The refused sample left the stroke empty, and a zero on an empty stroke does nothing
        // anyway. The point added by hand makes the second call a real test of the refusal.
        x.control.GetStroke().GetPoints().push_back(TStrokePoint());
        x.event.PenSample(&x.window, 10, 10, 0.0, 1.0, end);
        EXPECT_FALSE(end) << c.what;
        EXPECT_TRUE(x.brush->samples.empty()) << c.what;
        EXPECT_TRUE(x.brush->ends.empty()) << c.what;
    }
    // A brush of exactly the limit still draws from the pen.
    f.control.brushInfo.size = 100.0;
    // The limit is inclusive: 100.0 doesn't count as busy, while the 100.5 in the table is
    // refused.
    EXPECT_FALSE(f.event.PenBusy());
}

TEST_F(PenTest, NegativeAndNonFinitePressuresAreIgnored)
{
    // Opens a stroke first, so that a bad value taken for the end of the stroke would show up in
    // the brush's ends.
    Pen(10, 10, 0.5);
    Pen(12, 12, -0.5);
    // Comparisons with NaN are false, so a plain test for a pressure below zero would let this one
    // through. A NaN coordinate, as in the next call, must be dropped as well.
    Pen(14, 14, std::nan(""));
    Pen(std::nan(""), 14, 0.5);
    EXPECT_EQ(f.brush->samples.size(), 1u);
    EXPECT_TRUE(f.brush->ends.empty());
}

TEST_F(PenTest, SamplesBecomeCanvasPointsWithTheSideAsEraseMarker)
{
    it::ManualClock clock;
    clock.now = 4321;
    f.view.GetInfo()->SetZoom(2.0);
    Pen(100.5, 50, 0.5, -0.75);
    ASSERT_EQ(f.brush->samples.size(), 1u);
    // The expected point comes from the view's own mapping, so the test holds for whatever offset
    // the view has at zoom 2.
    const NPOINT expected = f.view.ScreenToCanvas(100.5, 50);
    EXPECT_DOUBLE_EQ(f.brush->samples[0].x, expected.x);
    EXPECT_DOUBLE_EQ(f.brush->samples[0].y, expected.y);
    EXPECT_EQ(f.brush->samples[0].altitude, -0.75);
    EXPECT_EQ(f.brush->samples[0].time, 4321u);
    EXPECT_TRUE(f.event.IsSubpixelInput());
    // A pen sample sets only the sub-pixel mark. The tablet mark needs a TabletSample, which
    // extends the same stroke below.
    EXPECT_FALSE(f.event.IsTabletInput());

    f.event.TabletSample(&f.window, 101, 50, 0.6, 1.0, ended);
    EXPECT_TRUE(f.event.IsTabletInput());
    EXPECT_EQ(f.brush->samples.size(), 2u);
    // The stroke's end clears the sub-pixel mark; so does a pointer release.
    Pen(101, 50, 0.0);
    EXPECT_FALSE(f.event.IsSubpixelInput());
}

TEST_F(PenTest, SlowSmallMovesAreSteadiedAgainstTheLastTwoSamples)
{
    Pen(10, 10, 0.5);
    // Ten pixels from the first sample, so it is stored unchanged and gives the next step its
    // second reference point.
    Pen(20, 10, 0.5);
    // Within 3 pixels of the newest sample: the mean of the three.
    Pen(22, 12, 0.5);
    ASSERT_EQ(f.brush->samples.size(), 3u);
    // The step from (20, 10) to (22, 12) is about 2.83 pixels, under the limit of 3. The mean
    // gives x = 52 / 3 = 17.33 and y = 32 / 3 = 10.67.
    EXPECT_DOUBLE_EQ(f.brush->samples[2].x, (22.0 + 20.0 + 10.0) / 3);
    EXPECT_DOUBLE_EQ(f.brush->samples[2].y, (12.0 + 10.0 + 10.0) / 3);
    // The history keeps the steadied point and not the raw one, so later steps are measured
    // against what was drawn.
    EXPECT_DOUBLE_EQ(f.mouse->smoothHistory[0].x, (22.0 + 20.0 + 10.0) / 3);

    // A larger step, or a zoom of 2 and above, is taken as it comes.
    Pen(40, 40, 0.5);
    EXPECT_DOUBLE_EQ(f.brush->samples[3].x, 40.0);
    f.view.GetInfo()->SetZoom(2.0);
    Pen(41, 40, 0.5);
    // Only one screen pixel from the sample before, yet at zoom 2 the result is the plain mapped
    // point with no mean taken.
    EXPECT_DOUBLE_EQ(f.brush->samples[4].x, f.view.ScreenToCanvas(41, 40).x);
}

// --- Mouse samples and the pen in range -------------------------------------------------

struct TabletInRange {
    // The feed is switched on before Init, and the pen's arrival is posted after it, when the
    // tablet is set up. From then on the tablet reports a pen in proximity.
    TabletInRange(int mode = 0, bool highPrecision = true)
    {
        plat::SetTabletFeedAvailable(true);
        tablet.Init(mode, highPrecision);
        plat::TabletMessage m;
        m.kind = plat::TabletMessage::Kind::Proximity;
        m.entering = true;
        plat::PostTabletMessage(m);
    }
    // The feed switch belongs to the platform layer and outlives this object, so it is turned off
    // again for the tests that follow.
    ~TabletInRange() { plat::SetTabletFeedAvailable(false); }
    CTablet tablet;
};

TEST(MouseSample, AMouseStrokeDrawsUnlessAPenIsInUse)
{
    struct Case {
        const char* what;
        bool tablet, pointerPen, busy, used;
    };
    for (Case c : {Case{"mouse alone", false, false, false, true}, Case{"pen in range", true, false, false, false},
             Case{"pen in range, pen busy", true, false, true, true}, Case{"pointer pen", false, true, false, false},
             Case{"pointer pen, pen busy", false, true, true, true}}) {
        it::EventFixture f;
        // Built only for the rows that need it, because constructing it switches the tablet feed
        // on.
        std::unique_ptr<TabletInRange> pen;
        if (c.tablet) {
            pen = std::make_unique<TabletInRange>();
            ASSERT_TRUE(pen->tablet.IsInProximity());
            f.event.SetTablet(&pen->tablet);
        }
        f.control.pointerPen = f.control.pointerPenOver = c.pointerPen ? 1 : 0;
        // A size of 150 is above the pen's limit of 100, so the pen can't take the stroke and the
        // mouse may draw even with a pen in range.
        if (c.busy)
            f.control.brushInfo.size = 150;
        f.event.MouseSample(&f.window, 1, 30, 40, 0.4);
        EXPECT_EQ(f.brush->samples.size(), c.used ? 1u : 0u) << c.what;
    }
}

TEST(MouseSample, TheSecondButtonErasesAndOtherButtonsAreIgnored)
{
    it::EventFixture f;
    f.event.MouseSample(&f.window, 2, 30, 40, 0.4);
    f.event.MouseSample(&f.window, 1, 31, 40, 0.4);
    f.event.MouseSample(&f.window, 3, 32, 40, 0.4);
    f.event.MouseSample(&f.window, 4, 33, 40, 0.4);
    // Four presses leave two samples: buttons 3 and 4 add nothing. The erase marker travels in the
    // altitude, -1.0 for button 2 and 0.0 for button 1.
    ASSERT_EQ(f.brush->samples.size(), 2u);
    EXPECT_EQ(f.brush->samples[0].altitude, -1.0);
    EXPECT_EQ(f.brush->samples[1].altitude, 0.0);
    // Unlike a pen stroke, a mouse stroke keeps the given pressure on its first sample.
    EXPECT_EQ(f.brush->samples[0].pressure, 0.4);
    EXPECT_EQ(f.brush->samples[0].x, 30.0);

    f.control.pressure = 0;
    f.event.MouseSample(&f.window, 1, 31, 40, 0.4);
    EXPECT_EQ(f.brush->samples.back().pressure, 1.0);
}

TEST(MouseSample, TabletCoordinatesNeedTheStandardMappingAtHighPrecision)
{
    it::EventFixture f;
    EXPECT_FALSE(f.event.PenInRange());
    EXPECT_FALSE(f.event.UseTabletCoordinates());
    {
        TabletInRange pen(0, true);
        f.event.SetTablet(&pen.tablet);
        EXPECT_TRUE(f.event.PenInRange());
        EXPECT_TRUE(f.event.UseTabletCoordinates());
        // The event outlives the tablet of this inner scope, so its pointer is cleared before the
        // tablet is destroyed.
        f.event.SetTablet(nullptr);
    }
    // Each pair breaks one of the two conditions. PenInRange stays true, so the refusal comes from
    // the mapping mode or the precision and not from a missing pen.
    for (auto [mode, precise] : {std::pair{1, true}, std::pair{0, false}}) {
        TabletInRange pen(mode, precise);
        f.event.SetTablet(&pen.tablet);
        EXPECT_TRUE(f.event.PenInRange());
        EXPECT_FALSE(f.event.UseTabletCoordinates()) << mode << precise;
        f.event.SetTablet(nullptr);
    }
}

// --- Stroke ends, aborts and cancels -----------------------------------------------------

TEST(StrokeControl, AbortDropsTheDragAndLetsTheStrokeInputCleanUp)
{
    it::EventFixture f;
    f.mouse->dragging = 1;
    f.mouse->moveFloating = 1;
    f.event.AbortStroke(&f.window);
    EXPECT_FALSE(f.mouse->IsDragging());
    // The brush hears of the abort as exactly one press call with the value 1, along with the
    // mouse part that held the drag.
    EXPECT_EQ(f.brush->presses, std::vector<int>{1});
    EXPECT_EQ(f.brush->pressMouse, f.mouse);
}

TEST(StrokeControl, CancelPutsThePixelsUnderTheStrokeBack)
{
    it::EventFixture f;
    CMangaLayer* layer = f.engine.GetCurrentLayer();
    // The offset puts layer pixel (5, 6) at canvas (15, 6), inside the 20 x 20 stroke bounds, and
    // (50, 60) at (60, 60), well outside them.
    layer->SetOffset(10, 0);
    layer->GetTile32().SetPixel(5, 6, 0xFF00FF00u);
    // Taken between the two writes, so the backup holds green at (5, 6) while the layer goes on to
    // hold red.
    f.engine.TakeLayerBackup();
    layer->GetTile32().SetPixel(5, 6, 0xFFFF0000u);
    layer->GetTile32().SetPixel(50, 60, 0xFFFF0000u);
    f.control.GetStroke().GetPoints().push_back(TStrokePoint());
    f.control.GetStroke().GetBounds() = NRECT(0, 0, 20, 20);
    f.brush->SetDrawing(true);
    const int repaints = f.window.repaints;

    f.event.CancelStroke(&f.window);
    EXPECT_FALSE(f.brush->IsDrawing());
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 6), 0xFF00FF00u);
    // Outside the stroke's bounds nothing comes back.
    EXPECT_EQ(layer->GetTile32().GetPixel(50, 60), 0xFFFF0000u);
    EXPECT_EQ(f.control.GetStroke().GetPointCount(), 0);
    EXPECT_GT(f.window.repaints, repaints);

    // Without a stroke under way nothing happens.
    layer->GetTile32().SetPixel(5, 6, 0xFFFF0000u);
    // The first cancel cleared the drawing flag, so this one leaves the red pixel although the
    // backup was taken with green there.
    f.event.CancelStroke(&f.window);
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 6), 0xFFFF0000u);
}

TEST(StrokeControl, CancelOnTheSelectionPenRestoresTheMask)
{
    it::EventFixture f;
    f.system.SetSelectPenMode(true);
    CImageTile8& mask = f.engine.GetSelects().ActiveItem()->GetImage();
    // The mask pixel is still 0 here. In selection pen mode the cancel brings back this mask
    // backup, so the 200 written next must vanish.
    f.engine.TakeSelectBackup();
    mask.SetPixel(3, 3, 200);
    f.control.GetStroke().GetBounds() = NRECT(0, 0, 8, 8);
    f.brush->SetDrawing(true);
    f.event.CancelStroke(&f.window);
    EXPECT_EQ(mask.GetPixel(3, 3), 0);
}

} // namespace
