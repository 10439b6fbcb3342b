/*
 * Drives the window controller with pointer events and checks what reaches its view and input
 * handler, both replaced by recording fakes. A single pointer is passed on to the input handler,
 * while a second finger turns the events into a pinch gesture that only moves the view. Time comes
 * from a clock the tests advance by hand, because gesture previews are limited in rate. The
 * fixture has to install its factories before it creates the controller, and it shares one global
 * manager with the other tests, so it puts the settings back afterwards. Further tests cover the
 * manager's display modes, the engines it builds from pictures, and the source labels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/LumbraChild.h"
#include "document/LumbraManager.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/RecordingView.h"

using namespace reru;

namespace {

// An input handler that records the calls it gets.
class RecordingInput : public IMangaInput {
public:
    // One call as received; a cancel has no pointer data, so its kind and position are 0.
    struct Call {
        std::string what;
        int32_t kind;
        double x;
        double y;
    };
    // Keeps the bare pointers, so a test can compare them with the controller's own objects.
    void Bind(IMangaView* v, CMangaTool* t, LumbraData* d, CMangaControl*) override
    {
        view = v;
        tool = t;
        data = d;
    }
    // Set by the tests themselves: MouseDown does not turn it on, so a stroke in progress must be
    // simulated by assigning drawing.
    bool IsDrawing() const override { return drawing; }
    void CancelStroke(IRedrawTarget*) override
    {
        calls.push_back({"Cancel", 0, 0, 0});
        drawing = false;
    }
    // Down, move and up return different bits, which lets a test tell from the controller's result
    // which handler was reached. The controller's own 0 means that nothing was forwarded.
    uint32_t MouseDown(IRedrawTarget*, int32_t kind, double x, double y, double, double) override
    {
        calls.push_back({"Down", kind, x, y});
        return 0x100;
    }
    uint32_t MouseMove(IRedrawTarget*, int32_t kind, double x, double y, double, double) override
    {
        calls.push_back({"Move", kind, x, y});
        return 0x10;
    }
    uint32_t MouseUp(IRedrawTarget*, int32_t kind, double x, double y, double, double) override
    {
        calls.push_back({"Up", kind, x, y});
        return 0x1;
    }

    IMangaView* view = nullptr;
    CMangaTool* tool = nullptr;
    LumbraData* data = nullptr;
    bool drawing = false;
    std::vector<Call> calls;
};

// Installs factories that hand out recording objects, and a manager in
// mode 0 with fingers not acting as pens, for the fixture's lifetime.
class LumbraChildTest : public ::testing::Test {
protected:
    // The order matters: the factories and manager settings must be in place before the controller
    // is made, since it obtains its view and input handler through them. Each factory notes the
    // bare pointer before giving ownership away, so view_ and input_ are valid only while the
    // controller holds the objects.
    LumbraChildTest()
    {
        previousView_ = InstallMangaViewFactory([this] {
            auto v = std::make_unique<dt::RecordingView>();
            view_ = v.get();
            return v;
        });
        previousInput_ = InstallMangaInputFactory([this] {
            auto i = std::make_unique<RecordingInput>();
            input_ = i.get();
            return i;
        });
        LumbraManager::GetInstance()->SetMode(LumbraManager::kModeScrollCache);
        LumbraManager::GetInstance()->SetTouchAsPen(false);
        child_ = std::make_unique<LumbraChild>();
    }
    // The controller goes first, while the fake view and input setup still stands. The factories
    // capture this fixture and must not outlive it, and the manager is a singleton, so a changed
    // mode would carry over into the next test.
    ~LumbraChildTest() override
    {
        child_.reset();
        InstallMangaViewFactory(previousView_);
        InstallMangaInputFactory(previousInput_);
        LumbraManager::GetInstance()->SetMode(LumbraManager::kModeScrollCache);
        LumbraManager::GetInstance()->SetTouchAsPen(false);
    }

    // Declared before child_, so it exists before the controller and is destroyed after it.
    dt::ManualClock clock_;
    TMangaViewFactory previousView_;
    TMangaInputFactory previousInput_;
    dt::RecordingView* view_ = nullptr;
    RecordingInput* input_ = nullptr;
    std::unique_ptr<LumbraChild> child_;
};

} // namespace

// Replacing the engine must rebind the view to the new one, or the view would go on pointing at
// the old document.
TEST_F(LumbraChildTest, TheControllerBindsItsViewAndInputToItsDocument)
{
    ASSERT_NE(child_->GetEngine(), nullptr);
    EXPECT_EQ(view_->engine, child_->GetEngine());
    EXPECT_EQ(input_->view, child_->GetView());
    EXPECT_EQ(input_->data, child_->GetData());
    EXPECT_EQ(input_->tool, LumbraManager::GetInstance()->GetTool());
    EXPECT_NE(child_->GetData()->GetUndo(), nullptr);
    EXPECT_EQ(child_->GetEngine()->GetAlign(), LumbraManager::GetInstance()->GetAlign());
    EXPECT_EQ(child_->GetEngine()->GetSystem(), LumbraManager::GetInstance()->GetSystem());

    child_->GetData()->GetUndo()->PushLayerAdd(0, "Layer Add");
    auto loaded = LumbraManager::GetInstance()->CreateEngine();
    // Taken before the move, which leaves loaded empty.
    CMangaEngine* raw = loaded.get();
    child_->SetEngine(std::move(loaded));
    EXPECT_EQ(child_->GetEngine(), raw);
    EXPECT_EQ(view_->engine, raw);
    // The history stays with the window.
    EXPECT_EQ(child_->GetData()->GetUndo()->GetCount(), 1);
}

// Only the down event carries a source. The move and up calls pass just the pointer id 7, so the
// controller has to remember the kind from the down for all three calls to agree.
TEST_F(LumbraChildTest, SinglePointersGoToTheInputHandlerWithTheirKind)
{
    struct Case {
        int32_t source;
        bool touchAsPen;
        int32_t kind;
    };
    // Each case is source, fingers acting as pens, expected kind. Source 0, a finger, gives kind 0
    // normally and 1 when fingers act as pens.
    for (const Case c : {Case{3, false, 1}, Case{4, false, 4}, Case{5, false, 2}, Case{0, false, 0},
                         Case{0, true, 1}, Case{2, true, 1}, Case{1, false, 0}}) {
        SCOPED_TRACE(c.source);
        LumbraManager::GetInstance()->SetTouchAsPen(c.touchAsPen);
        input_->calls.clear();
        EXPECT_EQ(child_->PointerDown(nullptr, 10, 20, 0.5, 7, c.source), 0x100u);
        EXPECT_EQ(child_->PointerMove(nullptr, 11, 21, 0.5, 7), 0x10u);
        EXPECT_EQ(child_->PointerUp(nullptr, 12, 22, 0.0, 7), 0x1u);
        ASSERT_EQ(input_->calls.size(), 3u);
        for (const auto& call : input_->calls)
            EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(input_->calls[1].x, 11.0);
        // Both counts are back at zero, so the next case starts as a first pointer again.
        EXPECT_EQ(child_->GetTouchCount(), 0);
        EXPECT_EQ(child_->GetMouseDowns(), 0);
    }
}

TEST_F(LumbraChildTest, AMouseButtonWhileAFingerIsDownIsIgnored)
{
    child_->PointerDown(nullptr, 10, 10, 1.0, 3, LumbraChild::kSourceFinger);
    // A copy, so later changes to the controller's entry would show in the comparison.
    const LumbraChild::TouchEvent finger = child_->GetTouch(0);
    // Drops the finger's own down, so that an empty list afterwards means the mouse buttons were
    // not forwarded.
    input_->calls.clear();
    for (int32_t source : {3, 4, 5}) {
        EXPECT_EQ(child_->PointerDown(nullptr, 50, 60, 0.5, -1, source), 0u);
        EXPECT_EQ(child_->GetTouchCount(), 1);
    }
    EXPECT_TRUE(input_->calls.empty());
    EXPECT_EQ(child_->GetTouch(0).x, finger.x);
    EXPECT_EQ(child_->GetTouch(0).id, 3);
    EXPECT_EQ(child_->GetMouseDowns(), 1);
}

TEST_F(LumbraChildTest, ASecondFingerCancelsTheStrokeAndStartsAGesture)
{
    child_->PointerDown(nullptr, 10, 10, 1.0, 1, LumbraChild::kSourceFinger);
    // The cancel is sent only while the handler reports a stroke; in the other gesture tests this
    // flag stays false and no cancel is recorded.
    input_->drawing = true;
    EXPECT_EQ(child_->PointerDown(nullptr, 110, 10, 1.0, 2, LumbraChild::kSourceFinger), 0u);
    // The finger's down and the cancel: the second finger's down is not passed on.
    ASSERT_EQ(input_->calls.size(), 2u);
    EXPECT_EQ(input_->calls[1].what, "Cancel");
    EXPECT_TRUE(child_->IsGestureActive());
    EXPECT_EQ(child_->GetGestureScale(), 1.0);
    // Both start where they are now.
    EXPECT_EQ(child_->GetTouch(0).startX, 10.0);
    EXPECT_EQ(child_->GetTouch(1).startX, 110.0);
}

// The fingers start 100 apart around (150, 100) and end 200 apart around (160, 120), so the scale
// is 200 / 100 = 2. To keep the same canvas point under the centre, the scroll becomes 160 - 300 =
// -140 and 120 - 200 = -80.
TEST_F(LumbraChildTest, APinchZoomsAboutTheFingersAndPans)
{
    view_->info.zoom = 1.0;
    child_->PointerDown(nullptr, 100, 100, 1.0, 1, 0);
    child_->PointerDown(nullptr, 200, 100, 1.0, 2, 0);
    // The canvas point under the start centroid (150, 100) follows the
    // fingers' centre; the distance doubles.
    clock_.Advance(100);
    child_->PointerMove(nullptr, 60, 120, 1.0, 1);
    clock_.Advance(100);
    child_->PointerMove(nullptr, 260, 120, 1.0, 2);
    EXPECT_DOUBLE_EQ(child_->GetGestureScale(), 2.0);
    ASSERT_EQ(view_->shown.size(), 1u); // the first finger's move draws none
    EXPECT_DOUBLE_EQ(view_->shown[0].zoom, 2.0);
    EXPECT_DOUBLE_EQ(view_->shown[0].scrollX, 160 - 150 * 2.0);
    EXPECT_DOUBLE_EQ(view_->shown[0].scrollY, 120 - 100 * 2.0);
    // Each preview starts from the view at the gesture's start.
    EXPECT_EQ(view_->info.zoom, 1.0);
    EXPECT_EQ(view_->info.scrollX, 0.0);

    // Lifting a finger ends the gesture and writes the result into the view's own state, which the
    // previews had left untouched. The other finger is still tracked.
    child_->PointerUp(nullptr, 260, 120, 1.0, 2);
    EXPECT_FALSE(child_->IsGestureActive());
    EXPECT_DOUBLE_EQ(view_->info.zoom, 2.0);
    EXPECT_DOUBLE_EQ(view_->info.scrollX, -140.0);
    EXPECT_EQ(child_->GetTouchCount(), 1);
}

// The starting distance is 0, so no ratio can be formed. The scale stays 1 even though the fingers
// end up 100 apart.
TEST_F(LumbraChildTest, FingersStartingAtOnePointOnlyPan)
{
    child_->PointerDown(nullptr, 100, 100, 1.0, 1, 0);
    child_->PointerDown(nullptr, 100, 100, 1.0, 2, 0);
    clock_.Advance(50);
    child_->PointerMove(nullptr, 150, 100, 1.0, 1);
    child_->PointerMove(nullptr, 50, 100, 1.0, 2);
    EXPECT_EQ(child_->GetGestureScale(), 1.0);
    child_->PointerUp(nullptr, 50, 100, 1.0, 2);
    EXPECT_EQ(view_->info.zoom, 1.0);
}

TEST_F(LumbraChildTest, PreviewsAreDrawnAtMostEvery30Milliseconds)
{
    child_->PointerDown(nullptr, 0, 0, 1.0, 1, 0);
    child_->PointerDown(nullptr, 100, 0, 1.0, 2, 0);
    // Long enough that the first preview is due at once.
    clock_.Advance(1000);
    child_->PointerMove(nullptr, 110, 0, 1.0, 2);
    clock_.Advance(10);
    child_->PointerMove(nullptr, 120, 0, 1.0, 2);
    EXPECT_EQ(view_->shown.size(), 1u);
    // Now exactly 30 ms after the last preview, which is enough; the move at 10 ms was skipped
    // without restarting the wait.
    clock_.Advance(20);
    child_->PointerMove(nullptr, 130, 0, 1.0, 2);
    EXPECT_EQ(view_->shown.size(), 2u);
    EXPECT_EQ(child_->GetLastGestureTick(), clock_.Now());

    // Only display mode 0 previews.
    LumbraManager::GetInstance()->SetMode(LumbraManager::kModePlain);
    // Well past the interval, so only the changed mode can hold the preview back.
    clock_.Advance(100);
    child_->PointerMove(nullptr, 140, 0, 1.0, 2);
    EXPECT_EQ(view_->shown.size(), 2u);
    EXPECT_TRUE(input_->calls.size() == 1u); // only the first finger's down
}

// A gesture lasts as long as two fingers remain. Lifting the third changes nothing on screen, and
// going from two to one ends the gesture with one final redraw.
TEST_F(LumbraChildTest, LiftingOneOfThreeFingersKeepsTheGesture)
{
    child_->PointerDown(nullptr, 0, 0, 1.0, 1, 0);
    child_->PointerDown(nullptr, 100, 0, 1.0, 2, 0);
    child_->PointerDown(nullptr, 50, 80, 1.0, 3, 0);
    ASSERT_EQ(child_->GetTouchCount(), 3);
    const size_t redraws = view_->shown.size();
    EXPECT_EQ(child_->PointerUp(nullptr, 50, 80, 1.0, 3), 0u);
    EXPECT_TRUE(child_->IsGestureActive());
    EXPECT_EQ(view_->shown.size(), redraws);
    EXPECT_EQ(child_->PointerUp(nullptr, 100, 0, 1.0, 2), 0u);
    EXPECT_FALSE(child_->IsGestureActive());
    EXPECT_EQ(view_->shown.size(), redraws + 1);
    // The last finger's up ends the single-pointer action it began.
    EXPECT_EQ(child_->PointerUp(nullptr, 0, 0, 1.0, 1), 0x1u);
    EXPECT_EQ(child_->GetMouseDowns(), 0);
    EXPECT_EQ(child_->GetTouchCount(), 0);
}

// No down was seen for id 42, so no kind is remembered. The up is treated as a finger's, which
// gives kind 1 because fingers act as pens here.
TEST_F(LumbraChildTest, AnUpForAnUnknownPointerIsForwardedAndRemovesNothing)
{
    LumbraManager::GetInstance()->SetTouchAsPen(true);
    EXPECT_EQ(child_->PointerUp(nullptr, 5, 5, 0.0, 42), 0x1u);
    ASSERT_EQ(input_->calls.size(), 1u);
    EXPECT_EQ(input_->calls[0].kind, 1);
    EXPECT_EQ(child_->GetMouseDowns(), -1);
    EXPECT_EQ(child_->GetTouchCount(), 0);
}

TEST_F(LumbraChildTest, WhileAPenIsDownNothingElseStarts)
{
    child_->PointerDown(nullptr, 0, 0, 1.0, 9, LumbraChild::kSourcePen);
    EXPECT_EQ(child_->PointerDown(nullptr, 10, 10, 1.0, 1, LumbraChild::kSourceFinger), 0u);
    EXPECT_EQ(child_->GetTouchCount(), 1);
    // A second down of the pen itself moves its entry.
    EXPECT_EQ(child_->PointerDown(nullptr, 30, 40, 0.7, 9, LumbraChild::kSourcePen), 0u);
    EXPECT_EQ(child_->GetTouch(0).x, 30.0);
    EXPECT_EQ(child_->GetTouch(0).pressure, 0.7);
}

// One manager runs through all the modes in turn, so each mode must also switch off what the one
// before it switched on: mode 1 has to clear the three switches of mode 0.
TEST(LumbraManager, DisplayModesSetTheViewSwitches)
{
    LumbraManager manager;
    struct Case {
        int32_t mode;
        bool margin, scrollCache, tileCache, scrollRedraw;
    };
    for (const Case c : {Case{0, true, true, false, true}, Case{1, false, false, false, false},
                         Case{2, false, false, true, false}}) {
        SCOPED_TRACE(c.mode);
        manager.SetMode(c.mode);
        const CMangaSystem& s = *manager.GetSystem();
        EXPECT_EQ(manager.GetMode(), c.mode);
        EXPECT_EQ(s.LargeRenderBuffer(), c.margin);
        EXPECT_EQ(s.ScrollCache(), c.scrollCache);
        EXPECT_EQ(s.TileCache(), c.tileCache);
        EXPECT_EQ(s.ViewScrollRedraw(), c.scrollRedraw);
    }
    // A fresh manager is in mode 0 with fingers as fingers.
    LumbraManager fresh;
    EXPECT_EQ(fresh.GetMode(), 0);
    EXPECT_TRUE(fresh.GetSystem()->ScrollCache());
    EXPECT_FALSE(fresh.IsTouchAsPen());
    EXPECT_NE(fresh.GetAlign(), nullptr);
    EXPECT_EQ(LumbraManager::GetInstance(), LumbraManager::GetInstance());
}

// Whichever picture pointer is set decides the layer's type: the grey image gives an 8-bit layer
// and the ink tiles a 1-bit one. The engine takes its size from the picture.
TEST(LumbraManager, EnginesFromPicturesTakeThePictureAndResolution)
{
    LumbraManager manager;
    CImage8 grey;
    grey.Resize(30, 20);
    grey.Fill(90);
    auto engine = manager.CreateEngineFromImages(nullptr, &grey, nullptr, 350);
    EXPECT_EQ(engine->GetWidth(), 30);
    EXPECT_EQ(engine->GetDpi(), 350);
    ASSERT_EQ(engine->GetLayers().Count(), 1);
    EXPECT_EQ(engine->GetLayer(0)->Type(), CMangaLayer::k8bpp);
    // The last pixel of the 30 x 20 picture, so the copy has to reach both far edges.
    EXPECT_EQ(engine->GetLayer(0)->GetTile8().GetPixel(29, 19), 90);
    EXPECT_EQ(engine->GetAlign(), manager.GetAlign());

    CImageTile1 ink;
    ink.Resize(40, 10);
    ink.SetPixel(3, 3, 1);
    auto fromTiles = manager.CreateEngineFromTiles(nullptr, nullptr, &ink, 600);
    EXPECT_EQ(fromTiles->GetLayer(0)->Type(), CMangaLayer::k1bpp);
    EXPECT_EQ(fromTiles->GetLayer(0)->GetTile1().GetPixel(3, 3), 1);
}

// An unknown source such as 6 gives an empty string rather than null, so the label can be added to
// a log line unchecked.
TEST(LumbraChildSources, LabelsOfTheDebugLog)
{
    EXPECT_STREQ(LumbraChild::SourceLabel(0), "Finger, ");
    EXPECT_STREQ(LumbraChild::SourceLabel(3), "Left, ");
    EXPECT_STREQ(LumbraChild::SourceLabel(5), "Right, ");
    EXPECT_STREQ(LumbraChild::SourceLabel(6), "");
}
