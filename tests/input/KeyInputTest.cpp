/*
 * Checks how the input dispatcher answers key presses and releases. Most tests build a fixture,
 * feed keys to its event and then read the returned mask, the view, the tool, the guides or pixels
 * of the window picture. Two records of held keys matter: the one the dispatcher builds from
 * KeyDown and KeyUp, and the platform's keyboard state set through plat::SetKeyDown. Tests drive
 * them separately or, through the fixture's Hold and Let, together. Recording parts, a hand-moved
 * clock and a cursor hook stand in where a result would otherwise be drawn, timed or shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "InputTestSupport.h"
#include "platform/Cursor.h"

using namespace reru;

namespace {

// Windows virtual-key codes; 0x1D is the non-conversion key of Japanese keyboards. Letter keys
// have their upper-case character as code, which is why the tests can pass 'A' or 'Q' directly.
constexpr int kShift = 0x10;
constexpr int kCtrl = 0x11;
constexpr int kAlt = 0x12;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kNonConvert = 0x1D;

// No KeyUp comes between the two presses, so the second one looks like keyboard auto-repeat. The
// point and the edit mode are put back first, because a second handling of Escape would then clear
// them again and be noticed.
TEST(KeyInput, AKeyAlreadyDownChangesNothing)
{
    it::EventFixture f;
    f.event.GetClickPoints().push_back({1, 2});
    f.align.SetEditMode(true);
    EXPECT_EQ(f.event.KeyDown(&f.window, kEscape), 0x40u);
    f.event.GetClickPoints().push_back({1, 2});
    f.align.SetEditMode(true);
    EXPECT_EQ(f.event.KeyDown(&f.window, kEscape), 0u);
    EXPECT_EQ(f.event.GetClickPoints().size(), 1u);
    EXPECT_TRUE(f.align.IsEditMode());
}

TEST(KeyInput, EscapeDropsTheClickPointsAndGoesBackToTheCurveBeforeTheEdit)
{
    it::EventFixture f;
    f.event.GetClickPoints() = {{1, 1}, {2, 2}};
    f.event.GetReleasePoints() = {{3, 3}};
    // The curve and its backup differ in length (3 and 2 points) and in the closed flag, so the
    // checks below can tell a real restore from a curve left alone.
    f.align.SetSnapMode(SnapCurve);
    f.align.curve = {{0, 0}, {50, 50}, {90, 10}};
    f.align.curveBackup = {{5, 5}, {6, 6}};
    f.align.curveClosed = 0;
    f.align.curveClosedBackup = 1;
    f.align.SetEditMode(true);
    const int repaints = f.window.repaints;

    EXPECT_EQ(f.event.KeyDown(&f.window, kEscape), 0x40u);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
    EXPECT_TRUE(f.event.GetReleasePoints().empty());
    ASSERT_EQ(f.align.curve.size(), 2u);
    EXPECT_EQ(f.align.curve[1].x, 6.0);
    EXPECT_EQ(f.align.curveClosed, 1);
    EXPECT_FALSE(f.align.IsEditMode());
    EXPECT_GT(f.window.repaints, repaints);

    // Outside guide editing Escape only drops the points.
    f.event.KeyUp(&f.window, kEscape);
    // The KeyUp before this is needed: without it the second Escape would count as a key already
    // down and leave the points in place.
    f.event.GetClickPoints() = {{1, 1}};
    // The mask is 0 although the points go, and the curve keeps its 2 points because the first
    // Escape already ended the edit mode.
    EXPECT_EQ(f.event.KeyDown(&f.window, kEscape), 0u);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
    EXPECT_EQ(f.align.curve.size(), 2u);
}

TEST(KeyInput, KeyPredicatesReadTheKeysThisWindowSawGoDown)
{
    // The expected answers of NoKeys, PlainOrShiftOrCtrl and CtrlOnly for a set of held keys and a
    // modifier override.
    struct Case {
        std::set<int> keys;
        // A legal member name, since override is a keyword only in certain positions of a
        // declaration.
        int override;
        bool none, plain, ctrlOnly;
    };
    // Shift or Ctrl alone counts as plain, both together do not. An override makes the plain test
    // pass even with Alt or Space held, but NoKeys and CtrlOnly go by the recorded keys: the last
    // row holds nothing and overrides to Ctrl, yet none is true and ctrlOnly false.
    const Case cases[] = {
        {{}, 0, true, true, false},
        {{kShift}, 0, false, true, false},
        {{kCtrl}, 0, false, true, true},
        {{kShift, kCtrl}, 0, false, false, false},
        {{kAlt}, 0, false, false, false},
        {{'A'}, 0, false, false, false},
        {{kAlt}, CMangaTool::kOverrideShift, false, true, false},
        {{kSpace}, CMangaTool::kOverrideCtrl, false, true, false},
        {{}, CMangaTool::kOverrideCtrl, true, true, false},
    };
    for (const Case& c : cases) {
        it::EventFixture f;
        f.tool.SetModifierOverride(c.override);
        for (int k : c.keys) {
            plat::SetKeyDown(k, true); // held on the keyboard, so releases elsewhere do not clear the record
            f.event.KeyDown(&f.window, k);
        }
        const std::string what = std::to_string(c.keys.size()) + " keys, override " + std::to_string(c.override);
        EXPECT_EQ(f.event.NoKeys(), c.none) << what;
        EXPECT_EQ(f.event.PlainOrShiftOrCtrl(), c.plain) << what;
        EXPECT_EQ(f.event.CtrlOnly(), c.ctrlOnly) << what;
        // The keyboard state lives outside the fixture, so it has to be emptied before the next
        // case, while the dispatcher's record goes away with the fixture.
        plat::ReleaseAllKeys();
    }
    // A key held on the keyboard that the window never saw go down does not count.
    it::EventFixture f;
    plat::SetKeyDown(kCtrl, true);
    EXPECT_TRUE(f.event.NoKeys());
    EXPECT_FALSE(f.event.CtrlOnly());
}

// The record is emptied when a KeyUp arrives and the keyboard reports nothing held. Here Shift, B
// and C are recorded but B is never down on the keyboard; releasing C leaves Shift held, so the
// record stays, and releasing Shift clears it, B included, though no KeyUp for B ever came.
TEST(KeyInput, ReleasingTheLastKeyOnTheKeyboardForgetsKeysReleasedElsewhere)
{
    it::EventFixture f;
    plat::SetKeyDown(kShift, true);
    f.event.KeyDown(&f.window, kShift);
    f.event.KeyDown(&f.window, 'B'); // its release goes to another window
    plat::SetKeyDown('C', true);
    f.event.KeyDown(&f.window, 'C');
    // The keyboard state is changed before KeyUp is called, because KeyUp looks at it to decide
    // whether anything is still held.
    plat::SetKeyDown('C', false);
    f.event.KeyUp(&f.window, 'C');
    EXPECT_FALSE(f.event.NoKeys()); // Shift is still held on the keyboard
    plat::SetKeyDown(kShift, false);
    f.event.KeyUp(&f.window, kShift);
    EXPECT_TRUE(f.event.NoKeys());
}

TEST(KeyInput, KeyDownDuringAStrokeIsNoted)
{
    it::EventFixture f;
    f.event.KeyDown(&f.window, 'Q');
    EXPECT_FALSE(f.event.IsStrokeAtKeyDown());
    f.brush->SetDrawing(true);
    // A different key from the first, since Q is still recorded as down and pressing it again
    // would change nothing.
    f.event.KeyDown(&f.window, 'W');
    EXPECT_TRUE(f.event.IsStrokeAtKeyDown());
}

TEST(KeyInput, KeyUpEmptiesTheHintAndEndsTheEdgePensSharedBuffer)
{
    it::EventFixture f;
    // The value 99 marks the shared 8-bit work buffer: it must survive a release during a stroke
    // and be 0 after a release outside one.
    f.engine.GetDensity().work8.SetPixel(4, 4, 99);
    f.tool.SetEdgeFlag(true);
    f.event.KeyHintText() = L"[Space] key is being pressed.";

    // While a stroke is drawn the edge pen keeps its buffer.
    f.brush->SetDrawing(true);
    f.event.KeyDown(&f.window, kCtrl);
    // The hint is emptied by the release even while drawing; just the edge pen's flag and buffer
    // wait for the stroke to be over.
    f.event.KeyUp(&f.window, kCtrl);
    EXPECT_TRUE(f.event.KeyHintText().empty());
    EXPECT_TRUE(f.tool.IsEdgeFlag());
    EXPECT_EQ(f.engine.GetDensity().work8.GetPixel(4, 4), 99);

    f.brush->SetDrawing(false);
    f.event.KeyDown(&f.window, kCtrl);
    f.event.KeyUp(&f.window, kCtrl);
    EXPECT_FALSE(f.tool.IsEdgeFlag());
    EXPECT_EQ(f.engine.GetDensity().work8.GetPixel(4, 4), 0);

    // A key that was not down is not released.
    f.event.KeyHintText() = L"x";
    // K has no KeyDown before it, so the release returns 0 and the hint text stays as it was.
    EXPECT_EQ(f.event.KeyUp(&f.window, 'K'), 0u);
    EXPECT_EQ(f.event.KeyHintText(), L"x");
}

TEST(KeyInput, AShortTapOfTheNonConversionKeyStraightensTheView)
{
    struct Case {
        uint32_t holdMs;
        bool reset;
    };
    // The limit is strict: with the press at 100000, a release at 100199 is a tap of 199 ms and
    // resets the angle, while one at 100200 leaves it at 0.5.
    for (Case c : {Case{120, true}, Case{199, true}, Case{200, false}, Case{600, false}}) {
        it::EventFixture f;
        // Installed before the KeyDown, so that the press and the release are both timed by the
        // hand-moved clock.
        it::ManualClock clock;
        f.view.GetInfo()->SetAngle(0.5);
        f.event.KeyDown(&f.window, kNonConvert);
        clock.now += c.holdMs;
        const uint32_t mask = f.event.KeyUp(&f.window, kNonConvert);
        EXPECT_EQ(mask, c.reset ? 0x10u : 0u) << c.holdMs;
        EXPECT_EQ(f.view.GetInfo()->GetAngle(), c.reset ? 0.0 : 0.5) << c.holdMs;
    }
    // Another key in between is no tap.
    it::EventFixture f;
    f.view.GetInfo()->SetAngle(0.5);
    plat::SetKeyDown(kShift, true);
    f.event.KeyDown(&f.window, kNonConvert);
    f.event.KeyDown(&f.window, kShift);
    // No waiting happens between these calls, so it is the Shift press, not the length of the
    // hold, that keeps the angle.
    EXPECT_EQ(f.event.KeyUp(&f.window, kNonConvert), 0u);
    EXPECT_EQ(f.view.GetInfo()->GetAngle(), 0.5);
}

TEST(KeyInput, SpaceStartsTheQuickRedrawAndItsReleaseTheFinalOne)
{
    it::EventFixture f;
    f.view.GetInfo()->SetZoom(0.5);
    f.view.GetInfo()->SetScroll(10.75, -3.5);
    f.event.KeyDown(&f.window, kSpace);
    EXPECT_TRUE(f.event.IsQuickRedraw());
    // The quick redraw leaves the fractional scroll as it is; the rounding belongs to the final
    // one.
    EXPECT_EQ(f.view.GetInfo()->GetScrollX(), 10.75);
    f.event.KeyUp(&f.window, kSpace);
    EXPECT_FALSE(f.event.IsQuickRedraw());
    // The final redraw puts the scroll on whole pixels below zoom 1.
    EXPECT_EQ(f.view.GetInfo()->GetScrollX(), 10.0);
    // Both values are cut towards zero: 10.75 becomes 10 and -3.5 becomes -3, where rounding down
    // would give -4.
    EXPECT_EQ(f.view.GetInfo()->GetScrollY(), -3.0);
}

// What the cursor layer was asked to show, true for the wait cursor, while the object lives.
class CursorRecorder {
public:
    // The hook captures this, so the recorder must stay where it was built. The list of shown
    // cursors is declared ahead of previous_ and therefore exists before the hook is installed.
    CursorRecorder() : previous_(plat::InstallCursorShow([this](bool wait) { shown.push_back(wait); })) {}
    // Puts the earlier hook back, so that no call reaches the list once the recorder is gone.
    ~CursorRecorder() { plat::InstallCursorShow(std::move(previous_)); }
    bool SawWait() const { return std::find(shown.begin(), shown.end(), true) != shown.end(); }

    std::vector<bool> shown;

private:
    plat::CursorShowImpl previous_;
};

// A pan or turn by hand shows the hand from its press to its release: the redraws at its start
// and end show no wait cursor in between, whichever way it is begun and ended.
TEST(KeyInput, PansByHandShowNoWaitCursor)
{
    // Each run is a lambda without captures, which converts to the plain function pointer, so a
    // new way to pan is one more row.
    const struct {
        const char* what;
        void (*run)(it::EventFixture& f);
    } pans[] = {
        {"Space pressed and released",
         [](it::EventFixture& f) {
             f.Hold(kSpace);
             EXPECT_TRUE(f.event.IsQuickRedraw());
             EXPECT_EQ(f.event.CursorCode(), 3); // the hand
             f.Let(kSpace);
             EXPECT_FALSE(f.event.IsQuickRedraw());
         }},
        {"Space with a drag, the key released first",
         [](it::EventFixture& f) {
             f.Hold(kSpace);
             f.event.MouseDown(&f.window, 1, 50, 50, 1.0, 0);
             f.event.MouseMove(&f.window, 1, 80, 60, 1.0, 0);
             f.Let(kSpace);
             f.event.MouseUp(&f.window, 1, 80, 60, 1.0, 0);
         }},
        {"Space with a drag, the button released first",
         [](it::EventFixture& f) {
             f.Hold(kSpace);
             f.event.MouseDown(&f.window, 1, 50, 50, 1.0, 0);
             f.event.MouseMove(&f.window, 1, 80, 60, 1.0, 0);
             f.event.MouseUp(&f.window, 1, 80, 60, 1.0, 0);
             f.Let(kSpace);
         }},
        {"Space and Shift turn",
         [](it::EventFixture& f) {
             f.Hold(kSpace);
             f.Hold(kShift);
             // Shift pressed while Space is still held turns the pan into a rotation; the two are
             // then released in reverse order.
             EXPECT_EQ(f.event.GetTemporaryMode(), TemporaryRotate);
             f.Let(kShift);
             f.Let(kSpace);
         }},
        {"hand tool drag",
         [](it::EventFixture& f) {
             // Here no key is involved: the press of the hand tool starts the quick redraw and the
             // release ends it.
             f.tool.SetHandMove();
             f.event.MouseDown(&f.window, 1, 50, 50, 1.0, 0);
             EXPECT_TRUE(f.event.IsQuickRedraw());
             f.event.MouseMove(&f.window, 1, 80, 60, 1.0, 0);
             f.event.MouseUp(&f.window, 1, 80, 60, 1.0, 0);
             EXPECT_FALSE(f.event.IsQuickRedraw());
         }},
    };
    for (const auto& p : pans) {
        SCOPED_TRACE(p.what);
        it::EventFixture f;
        // The recording mouse part merely notes its calls, so the drags need the real one to move
        // the view.
        f.UseRealMouse();
        const int repaints = f.window.repaints;
        // Created after the fixture is set up, so that just the cursor calls of the pan itself are
        // counted.
        CursorRecorder recorder;
        p.run(f);
        EXPECT_FALSE(recorder.SawWait());
        EXPECT_GT(f.window.repaints, repaints); // the redraws still ran
    }

    // Longer view work keeps its wait cursor: a stepped turn, the navigator's final redraw.
    it::EventFixture f;
    CursorRecorder recorder;
    f.event.RotateStep(&f.window, 0, 30);
    f.event.FinalRedraw(&f.window);
    // One pair of wait cursor on and off for the stepped turn and one for the final redraw. The
    // extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(recorder.shown, (std::vector<bool>{true, false, true, false}));
}

TEST(KeyInput, ReleaseDuringAnEllipseCurveDragDropsTheCurve)
{
    it::EventFixture f;
    f.align.SetSnapMode(SnapCurve);
    f.align.curve = {{1, 1}, {2, 2}};
    // Set by hand in place of a real ellipse drag. The Ctrl press that follows is there to give
    // the dispatcher a recorded key to release.
    f.align.ellipseDrag = 1;
    f.event.KeyDown(&f.window, kCtrl);
    f.event.KeyUp(&f.window, kCtrl);
    EXPECT_TRUE(f.align.curve.empty());
    EXPECT_EQ(f.align.ellipseDrag, 0);
}

TEST(KeyInput, CtrlShowsTheCentreOfACentredScriptBrushAsACrosshair)
{
    it::EventFixture f;
    f.control.brushInfo.SetScript();
    f.control.brushInfo.useBase = true;
    f.engine.SetCheckerBG(false); // plain paper, so that every untouched pixel is alike
    f.system.SetRulerShow(false); // the rulers mark the pointer too
    // The pointer position decides where the crosshair goes: its lines are row 30 and column 50,
    // which the pixel checks below rely on.
    f.view.GetViewEvent()->SetLastPoint(50, 30);
    f.view.Redraw(&f.window);
    // A pixel off both lines, read before the key goes down, gives the colour of untouched paper.
    const uint32_t away = f.window.picture.GetPixel(10, 10);

    f.event.KeyDown(&f.window, kCtrl);
    EXPECT_TRUE(f.view.IsBrushCentre());
    EXPECT_TRUE(f.event.IsCrosshairShown());
    // Red then white at half opacity, through the pointer across the picture.
    const uint32_t onLine = f.window.picture.GetPixel(10, 30);
    EXPECT_NE(onLine, away);
    // One row above the line the paper is untouched, so the horizontal line does not spread
    // upwards.
    EXPECT_EQ(f.window.picture.GetPixel(10, 29), away);
    EXPECT_EQ(f.window.picture.GetPixel(50, 90), f.window.picture.GetPixel(50, 5));
    EXPECT_NE(f.window.picture.GetPixel(50, 90), away);
    // Pixels are 0xAARRGGBB, so this compares red with blue and finds the line tinted red.
    EXPECT_GT((onLine >> 16) & 0xFF, onLine & 0xFF);

    f.event.KeyUp(&f.window, kCtrl);
    EXPECT_FALSE(f.event.IsCrosshairShown());
    // The release hides the crosshair and repaints the paper, but the brush-centre flag stays set
    // until a later Ctrl press finds no centred brush.
    EXPECT_TRUE(f.view.IsBrushCentre());
    EXPECT_EQ(f.window.picture.GetPixel(10, 30), away);

    // Other brushes show nothing.
    f.control.brushInfo.useBase = false;
    f.event.KeyDown(&f.window, kCtrl);
    EXPECT_FALSE(f.event.IsCrosshairShown());
    f.event.KeyUp(&f.window, kCtrl);
    EXPECT_FALSE(f.view.IsBrushCentre());
}

TEST(KeyInput, ShiftPressedOrReleasedMidDragRedrawsTheLineBandOfTheTwoPointTools)
{
    // Shift levels the gradient's and the ruler's line and frees the divide tool's, which is
    // level without it. The band must follow the key at once, not wait for the next move.
    const struct {
        const char* what;
        // A pointer to the member function that selects the tool, so the same drag can run for
        // each of the three.
        void (CMangaTool::*set)();
        bool levelWithShift;
    } tools[] = {
        {"gradient", &CMangaTool::SetGrad, true},
        {"ruler", &CMangaTool::SetRuler, true},
        {"divide", &CMangaTool::SetDivide, false},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.what);
        it::EventFixture f;
        f.UseRealMouse();
        (f.tool.*t.set)();
        // The checker and the rulers are switched off so that black at the two probe points can
        // come from the band alone.
        f.engine.SetCheckerBG(false);
        f.system.SetRulerShow(false);
        f.view.Redraw(&f.window);
        // The drag runs from (20, 20) to (180, 60): the free line passes (100, 40), the level one
        // (150, 20).
        const auto level = [&] { return f.window.picture.GetPixel(150, 20) == 0xFF000000u; };
        // Halfway along the drag x is 100 and y is 20 + 40 / 2 = 40. At x 150 the free line is
        // near y 52, well clear of the level probe at y 20, so the two probes cannot be hit by the
        // same line.
        const auto free = [&] { return f.window.picture.GetPixel(100, 40) == 0xFF000000u; };
        f.event.MouseDown(&f.window, 1, 20, 20, 1.0, 0);
        f.event.MouseMove(&f.window, 1, 180, 60, 1.0, 0);
        EXPECT_EQ(level(), !t.levelWithShift);
        EXPECT_EQ(free(), t.levelWithShift);

        // No mouse move follows the key, so a band at its new place shows that the key itself
        // caused the redraw.
        f.Hold(kShift);
        EXPECT_EQ(level(), t.levelWithShift);
        EXPECT_EQ(free(), !t.levelWithShift);

        f.Let(kShift);
        EXPECT_EQ(level(), !t.levelWithShift);
        EXPECT_EQ(free(), t.levelWithShift);

        // The band goes with the release (the gradient's fill leaves no black there either).
        f.event.MouseUp(&f.window, 1, 180, 60, 1.0, 0);
        EXPECT_FALSE(level());
        EXPECT_FALSE(free());
    }
}

TEST(KeyInput, ResetForgetsThePressTheStrokeAndWithClearKeysTheKeys)
{
    it::EventFixture f;
    f.event.KeyDown(&f.window, 'Z');
    f.event.SetTemporaryMode(8);
    // The press, drag and stroke states are set directly, each to something other than its idle
    // value; the button is 2 because the reset must bring it back to 1.
    f.mouse->pressed = f.mouse->dragging = 1;
    f.mouse->button = 2;
    f.mouse->sizeDrag = 1;
    f.mouse->temporaryHand = 1;
    f.brush->SetDrawing(true);
    f.control.GetStroke().GetPoints().push_back(TStrokePoint());
    f.event.GetClickPoints() = {{1, 1}};
    f.event.GetReleasePoints() = {{1, 1}};

    f.event.Reset(false);
    EXPECT_FALSE(f.mouse->IsPressed());
    EXPECT_FALSE(f.mouse->IsDragging());
    EXPECT_EQ(f.mouse->GetButton(), 1);
    EXPECT_EQ(f.mouse->sizeDrag, 0);
    EXPECT_EQ(f.mouse->temporaryHand, 0);
    EXPECT_FALSE(f.brush->IsDrawing());
    EXPECT_EQ(f.control.GetStroke().GetPointCount(), 0);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
    EXPECT_TRUE(f.event.GetReleasePoints().empty());
    // With false, the held Z and temporary mode 8 outlive the reset; passing true below clears
    // them as well.
    EXPECT_FALSE(f.event.NoKeys());
    EXPECT_EQ(f.event.GetTemporaryMode(), 8);

    f.event.Reset(true);
    EXPECT_TRUE(f.event.NoKeys());
    EXPECT_EQ(f.event.GetTemporaryMode(), 0);
}

TEST(KeyInput, ANewDispatcherStartsIdle)
{
    // Built without a fixture, so it has no view, engine or window; its three parts exist already
    // and point back to it.
    CMangaEvent e;
    EXPECT_EQ(e.GetHitRadius(), 7.0);
    EXPECT_EQ(e.GetView(), nullptr);
    EXPECT_EQ(e.GetEngine(), nullptr);
    EXPECT_EQ(e.GetBrush()->GetEvent(), &e);
    EXPECT_EQ(e.GetMouse()->event, &e);
    EXPECT_EQ(e.GetDisplay()->GetEvent(), &e);
    EXPECT_EQ(e.GetKeyState(), e.GetKeyState());
    EXPECT_TRUE(e.NoKeys());
    EXPECT_EQ(e.GetTemporaryMode(), 0);
    EXPECT_EQ(e.GetFloatingHandleState().handle, -1);
    // Without a document every entry does nothing.
    bool ended = true;
    // The flag starts as true so that the check proves PenSample writes false even when it has
    // nothing to work on.
    EXPECT_EQ(e.PenSample(nullptr, 1, 1, 0.5, 1, ended), 0u);
    EXPECT_FALSE(ended);
    EXPECT_EQ(e.KeyDown(nullptr, kEscape), 0u);
    EXPECT_EQ(e.KeyUp(nullptr, kEscape), 0u);
    EXPECT_EQ(e.ZoomIn(nullptr), 0u);
    EXPECT_EQ(e.RotateStep(nullptr, 1, 30), 0u);
    EXPECT_EQ(e.PickColour(), 0u);
    EXPECT_FALSE(e.CanEditLayer());
    EXPECT_FALSE(e.CanShapeAct());
    // Without a document the pen counts as busy, unlike the other queries here, which answer
    // false.
    EXPECT_TRUE(e.PenBusy());
}

} // namespace
