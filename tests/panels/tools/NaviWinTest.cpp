// The navigator window: its layout over a document, the status bar (undo and redo steps, the
// drag's frame time), the bench lines in the debug log, the tool bar's view commands, the cursor,
// and its place and settings.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/MangaBench.h"
#include "document/MangaUndo.h"
#include "panels/tools/NaviWin.h"
#include "platform/Keys.h"
#include "platform/OperationPump.h"
#include "tests/panels/tools/ToolWindowsFixture.h"

namespace {

using TViewCommand = IToolWindowHost::TViewCommand;

// A 4000 x 3000 page instead of the fixture's small one.
struct LargeDocument : tw::Document {
  // The base class makes its own document first, and NewDocument then replaces it. The page size
  // is what the preview sizes and scales expected in these tests are worked out from.
  explicit LargeDocument(reru::CMangaControl& control) : tw::Document(control) {
    engine.NewDocument(4000, 3000, 2);
    view.Resize(256, 256);
  }
};

// logVisible and viewMode are answers the window gets when it asks, so a test can change them
// between two calls; log and commands collect what the window sends.
class NaviHost : public tw::Host {
 public:
  bool DebugLogVisible() override { return logVisible; }
  int DevViewMode() override { return viewMode; }
  void DebugLog(const std::wstring& line) override { log.push_back(line); }
  void RunViewCommand(TViewCommand command) override { commands.push_back(command); }
  void RedrawBrushWindows() override { calls.push_back("brush windows"); }
  // Null while no document is open, since the target is a member of the document.
  reru::IRedrawTarget* DocumentTarget() override { return document ? &document->window : nullptr; }
  void UpdateCaption() override { calls.push_back("caption"); }

  bool logVisible = false;
  int viewMode = 0;
  std::vector<std::wstring> log;
  std::vector<TViewCommand> commands;
};

// Starts with the window made and no document, so a test can check the empty state before it calls
// Open.
class Navigator : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    plat::ReleaseAllKeys();
    auto host = std::make_unique<NaviHost>();
    // Kept before ownership moves to the installed host; tests reach the document, the
    // configuration and the records through it.
    host_ = host.get();
    InstallToolWindowHost(std::move(host));
    navi_ = NewForm<TFormNavi>(FormsApp());
    // The expected picture and status panel widths depend on this client size, so it is set
    // explicitly.
    navi_->SetClientSize(TFormNavi::kClientWidth, TFormNavi::kClientHeight);
  }
  void TearDown() override {
    // The form goes first and the host last, so the form's destruction and the Pump call still
    // have a host.
    TObject::Free(navi_);
    Pump();
    InstallToolWindowHost(nullptr);
    plat::ReleaseAllKeys();
  }
  // The document has to be in the host before ShowToolbar, which leaves the tool bar hidden
  // without one. The forced Relayout then renders the preview, so tests start from a finished
  // picture.
  tw::Document& Open() {
    host_->document = std::make_unique<LargeDocument>(host_->control);
    navi_->ShowToolbar();
    navi_->Relayout(true);
    return *host_->document;
  }

  NaviHost* host_ = nullptr;
  TFormNavi* navi_ = nullptr;
};

TEST_F(Navigator, TheFormItsToolBarAndPictures) {
  EXPECT_EQ(navi_->BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(navi_->FormStyle(), fsStayOnTop);
  EXPECT_EQ(navi_->Caption(), L"ナビゲータ");
  // There are eight buttons but only seven pictures; the array below lists the seven that have
  // one, in the order of their image index.
  ASSERT_EQ(navi_->ToolBar->ButtonCount(), 8);
  const TToolButton* buttons[] = {navi_->ToolButtonZoomIn, navi_->ToolButtonZoomOut, navi_->ToolButtonZoomDefault,
                                  navi_->ToolButtonLeft,   navi_->ToolButtonRight,   navi_->ToolButtonFlip,
                                  navi_->ToolButtonDefault};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(buttons[i]->ImageIndex(), i);
  ASSERT_EQ(navi_->ImageList->Count(), 7);
  for (int i = 0; i < 7; ++i) {
    const reru::CImage32& p = *navi_->ImageList->Picture(i);
    // Counts pixels that are more than half opaque. More than 8 of them means that something was
    // drawn, without tying the test to the exact picture.
    int ink = 0;
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x) ink += (p.GetPixel(x, y) >> 24) > 128 ? 1 : 0;
    EXPECT_GT(ink, 8) << i;
  }
  EXPECT_EQ(navi_->StatusBar->PanelCount(), 2);
  EXPECT_EQ(navi_->view.Top(), TFormNavi::kToolBarHeight);
  // Without a document the tool bar stays hidden and the status bar is empty.
  navi_->ShowToolbar();
  EXPECT_FALSE(navi_->ToolBar->Visible());
  EXPECT_EQ(navi_->StatusBar->Panel(0).Text, L"");
}

// The page is 4:3, so a height of 164 gives a width of 218.67, cut to 218, one less than the area.
// At 1/16 the page is 250 pixels wide and still covers the 219 of the area, while 1/32 would give
// only 125.
TEST_F(Navigator, LaysTheDocumentOutBelowItsToolBar) {
  tw::Document& doc = Open();
  EXPECT_TRUE(navi_->ToolBar->Visible());
  EXPECT_EQ(navi_->view.Image().Width(), 219);
  EXPECT_EQ(navi_->view.Image().Height(), 164);
  EXPECT_EQ(doc.engine.GetNavigatorImage().Width(), 218);
  EXPECT_EQ(doc.engine.GetNavigatorImage().Height(), 164);
  EXPECT_EQ(doc.engine.GetReducedScale(), 1.0 / 16);
  // Integer division: the first status panel gets 109 of the 219 pixels.
  EXPECT_EQ(navi_->StatusBar->Panel(0).Width, 219 / 2);
  // A plain resize does not render again; a forced layout does.
  const int renders = navi_->view.RenderCount();
  navi_->FormResize(navi_);
  EXPECT_EQ(navi_->view.RenderCount(), renders);
  navi_->Relayout(true);
  EXPECT_EQ(navi_->view.RenderCount(), renders + 1);
  // An edit changes the history's serial: the next layout renders.
  doc.event.GetUndo()->PushResolution(600, 300, "Resolution");
  // Both counts are taken from the same start: one render for the forced layout above, one for the
  // new history serial.
  navi_->FormResize(navi_);
  EXPECT_EQ(navi_->view.RenderCount(), renders + 2);
}

TEST_F(Navigator, TheStatusBarNamesTheStepsUndoAndRedoWouldTake) {
  tw::Document& doc = Open();
  reru::CMangaUndo& undo = *doc.event.GetUndo();
  // Recording a step is enough to give the status bar a label. Nothing has been undone, so the
  // redo panel stays empty.
  undo.PushResolution(600, 300, "Resolution");
  navi_->UpdateStatus();
  EXPECT_EQ(navi_->StatusBar->Panel(0).Text, L"<< Resolution");
  EXPECT_EQ(navi_->StatusBar->Panel(1).Text, L"");
  // Both reset buttons are off while the view has nothing to reset; the zoom of 0.5 and the
  // mirroring set below turn them on.
  EXPECT_FALSE(navi_->ToolButtonZoomDefault->Enabled());
  EXPECT_FALSE(navi_->ToolButtonDefault->Enabled());
  doc.view.GetInfo()->SetZoom(0.5);
  doc.view.GetInfo()->SetMirror(true);
  navi_->UpdateStatus();
  EXPECT_TRUE(navi_->ToolButtonZoomDefault->Enabled());
  EXPECT_TRUE(navi_->ToolButtonDefault->Enabled());
  // The form outlives its document here, so UpdateStatus must cope with a host that has none and
  // clear the old label.
  host_->document.reset();
  navi_->UpdateStatus();
  EXPECT_EQ(navi_->StatusBar->Panel(0).Text, L"");
}

TEST_F(Navigator, TheFrameTimeShowsOnceTheEightSlotsAverageAMillisecond) {
  Open();
  // The eight times add up to 7, and 7 / 8 is 0 in whole milliseconds, so nothing is shown.
  for (int i = 0; i < 8; ++i) navi_->AddDragTiming(i == 3 ? 7 : 0);
  EXPECT_FALSE(navi_->StatusBar->SimplePanel);
  EXPECT_EQ(navi_->StatusBar->SimpleText(), L"");
  // Seven new times push out the 7 and leave one 0 among the slots: 140 / 8 is cut to 17 ms, and
  // 1000 / 17 to 58 frames. The eighth 20 fills the last slot and gives 160 / 8 = 20 ms and 50
  // frames.
  for (int i = 0; i < 7; ++i) navi_->AddDragTiming(20);
  EXPECT_EQ(navi_->StatusBar->SimpleText(), L"17 [ms] / 58 [fps] ");
  navi_->AddDragTiming(20);
  EXPECT_TRUE(navi_->StatusBar->SimplePanel);
  EXPECT_EQ(navi_->StatusBar->SimpleText(), L"20 [ms] / 50 [fps] ");
  // Turning SimplePanel off brings back the two panels with the undo and redo labels.
  navi_->ClearDragStatus();
  EXPECT_FALSE(navi_->StatusBar->SimplePanel);
  EXPECT_EQ(navi_->StatusBar->SimpleText(), L"");
}

TEST_F(Navigator, BenchLinesGoToAVisibleLogAndTheCountersAreResetAlways) {
  // The bench is one shared instance, so its counters would carry over into later calls if they
  // were not reset.
  reru::CMangaBench& bench = reru::CMangaBench::GetInstance();
  const auto load = [&bench] {
    for (int slot : {10, 13, 16, 40, 42}) {
      bench.Start(slot);
      bench.Stop(slot);
    }
  };
  load();
  // With the log hidden no line may be sent.
  navi_->ShowBenchTimings();
  EXPECT_TRUE(host_->log.empty());
  host_->logVisible = true;
  navi_->ShowBenchTimings();
  // View mode 0 writes two lines of timings and an empty one; mode 3 below writes two lines in
  // all, the first with other labels.
  ASSERT_EQ(host_->log.size(), 3u);
  EXPECT_EQ(host_->log[0], L"rsz tmp 0, rsz show 0, vector 0 , draw show 0");
  EXPECT_EQ(host_->log[1], L"show tmp 0, tmp dest 0, post 0");
  EXPECT_EQ(host_->log[2], L"");
  // Emptied so that the next size check counts only the lines of the next call.
  host_->log.clear();
  host_->viewMode = 3;
  navi_->ShowBenchTimings();
  ASSERT_EQ(host_->log.size(), 2u);
  EXPECT_EQ(host_->log[0], L"rsz tmp 0, raster 0, disp 0");
}

TEST_F(Navigator, ToolButtonsRunTheViewCommands) {
  Open();
  navi_->ToolButtonZoomInMouseDown(navi_, mbLeft, TShiftState(), 0, 0);
  // Pressed with the right button on purpose to differ from the others: the command runs all the
  // same.
  navi_->ToolButtonZoomOutMouseDown(navi_, mbRight, TShiftState(), 0, 0);
  navi_->ToolButtonZoomDefaultMouseDown(navi_, mbLeft, TShiftState(), 0, 0);
  navi_->ToolButtonLeftMouseDown(navi_, mbLeft, TShiftState(), 0, 0);
  navi_->ToolButtonRightMouseDown(navi_, mbLeft, TShiftState(), 0, 0);
  navi_->ToolButtonFlipMouseDown(navi_, mbLeft, TShiftState(), 0, 0);
  navi_->ToolButtonDefaultMouseDown(navi_, mbLeft, TShiftState(), 0, 0);
  // A double click on the window gives the same command as the last tool button, which is why
  // Reset ends the expected list twice.
  navi_->FormDblClick(navi_);
  const std::vector<TViewCommand> expected = {TViewCommand::ZoomIn,     TViewCommand::ZoomOut,
                                              TViewCommand::Zoom100,    TViewCommand::RotateLeft,
                                              TViewCommand::RotateRight, TViewCommand::Flip,
                                              TViewCommand::Reset,      TViewCommand::Reset};
  EXPECT_EQ(host_->commands, expected);
}

TEST_F(Navigator, DragsScrollAndZoomTheDocumentWindow) {
  tw::Document& doc = Open();
  doc.view.GetInfo()->SetZoom(0.5);
  // Left: the window is centred on the point under the pointer.
  navi_->FormMouseDown(navi_, mbLeft, TShiftState(), 109, 22 + 82);
  EXPECT_NEAR(doc.view.CenterToCanvas().x, int(109 * 4000.0 / 218), 1.0);
  EXPECT_EQ(navi_->Cursor(), crHandPoint);
  navi_->FormMouseUp(navi_, mbLeft, TShiftState(), 109, 22 + 82);
  EXPECT_NE(std::find(host_->calls.begin(), host_->calls.end(), "brush windows"), host_->calls.end());
  // Right: 10 pixels up zooms out by a tenth, with the zoom cursor while the button is down.
  navi_->FormMouseDown(navi_, mbRight, TShiftState(), 100, 100);
  EXPECT_EQ(navi_->Cursor(), TFormNavi::kZoomInCursor);
  // The move carries no button argument, so the held button is passed in the shift state. Ten
  // pixels at one percent each take the zoom from 0.5 to 0.5 x 0.9 = 0.45.
  navi_->FormMouseMove(navi_, TShiftState(ssRight), 100, 90);
  EXPECT_DOUBLE_EQ(doc.view.GetInfo()->Zoom(), 0.45);
  EXPECT_NE(std::find(host_->calls.begin(), host_->calls.end(), "caption"), host_->calls.end());
  navi_->FormMouseUp(navi_, mbRight, TShiftState(), 100, 90);
  EXPECT_EQ(navi_->dragButton, 1);
  EXPECT_EQ(navi_->Cursor(), crHandPoint);
}

// While a long command works on the page in front, that page keeps its view until the command is
// over (the command draws it when done): a press or a drag on the navigator, handed over by the
// progress window, moves and zooms nothing, and the user is told why. With the command on another
// document, the one in front navigates as usual.
TEST_F(Navigator, ThePageALongCommandWorksOnKeepsItsViewAndTheUserIsTold) {
  tw::Document& doc = Open();
  // Serves only as an engine that is not the one in front; nothing is drawn or edited in it.
  reru::CMangaEngine elsewhere(nullptr, nullptr);
  int notices = 0;
  // The handler refers to the local counter, so the previous one must be back before the test
  // returns. The checks in the loop are EXPECTs, which do not leave the function early, so the
  // last line is reached.
  const plat::RefusalNotice previous = plat::InstallRefusalNotice([&] { ++notices; });
  struct Case {
    const char* what;
    const reru::CMangaEngine* held;
    bool refused;
  };
  const Case cases[] = {
      {"the command works on this page", &doc.engine, true},
      {"the command did not say which page (all count as held)", nullptr, true},
      {"the command works on another document", &elsewhere, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Zoom and centre are set afresh for each case, because an accepted drag changes both.
    doc.view.GetInfo()->SetZoom(0.5);
    doc.view.CenterCanvas();
    const reru::NPOINT centre = doc.view.CenterToCanvas();
    notices = 0;
    reru::CMangaEngine::SetBusy(true);
    reru::CMangaEngine::SetHeld(c.held);
    {
      // The pump lives only in this block, around the input, and is gone before the busy state is
      // lifted.
      const plat::COperationPump pump;
      // A click far from the centre, then a right drag of 10 pixels up.
      navi_->FormMouseDown(navi_, mbLeft, TShiftState(), 30, 22 + 30);
      navi_->FormMouseMove(navi_, TShiftState(ssLeft), 40, 22 + 40);
      navi_->FormMouseUp(navi_, mbLeft, TShiftState(), 40, 22 + 40);
      navi_->FormMouseDown(navi_, mbRight, TShiftState(), 100, 100);
      navi_->FormMouseMove(navi_, TShiftState(ssRight), 100, 90);
      navi_->FormMouseUp(navi_, mbRight, TShiftState(), 100, 90);
    }
    // Both settings are static and shared by all engines, so they are cleared before the checks
    // and before the next case.
    reru::CMangaEngine::SetHeld(nullptr);
    reru::CMangaEngine::SetBusy(false);
    if (c.refused) {
      // Six events are sent but two notices are expected, one for each drag.
      EXPECT_EQ(notices, 2);
      EXPECT_DOUBLE_EQ(doc.view.GetInfo()->Zoom(), 0.5);
      EXPECT_NEAR(doc.view.CenterToCanvas().x, centre.x, 0.5);
      EXPECT_NEAR(doc.view.CenterToCanvas().y, centre.y, 0.5);
    } else {
      EXPECT_EQ(notices, 0);
      EXPECT_DOUBLE_EQ(doc.view.GetInfo()->Zoom(), 0.45);
      // The left drag ends at picture x 40, which is canvas x 733 on a page whose centre is at
      // 2000. The margin of 500 is far below that distance, and the zoom that follows keeps the
      // centre.
      EXPECT_LT(doc.view.CenterToCanvas().x, centre.x - 500);
    }
    // Holds in all three cases, so a refused drag leaves no button behind that would affect the
    // next one.
    EXPECT_EQ(navi_->dragButton, 1);
  }
  plat::InstallRefusalNotice(previous);
}

TEST_F(Navigator, PlaceAndSettings) {
  // The expected left edge is the frame's right edge less 230 and a gap of 2, which gives 1068;
  // the top is 40 + 30 = 70.
  navi_->PlaceDefault();
  // The host's frame is (100, 40) - (1300, 940); its top is clamped 30 lower.
  EXPECT_EQ(navi_->Left(), 1300 - 230 - 2);
  EXPECT_EQ(navi_->Top(), 70);
  EXPECT_TRUE(navi_->visibleSetting);
  navi_->SetBounds(321, 123, 260, 240);
  navi_->SaveSettings();
  std::int32_t value = 0;
  // ASSERT stops the test when the key is missing, since value would otherwise still hold the
  // number from the check before.
  ASSERT_TRUE(host_->config.GetNum("NaviWindow", "Left", value));
  EXPECT_EQ(value, 321);
  ASSERT_TRUE(host_->config.GetNum("NaviWindow", "Width", value));
  // Compared with the form's own width, not with the 260 asked for, so the check still holds if
  // the form adjusts its size.
  EXPECT_EQ(value, navi_->Width());
  bool visible = false;
  ASSERT_TRUE(host_->config.GetBool("NaviWindow", "Visible", visible));
  EXPECT_TRUE(visible);
  TCloseAction action = caHide;
  navi_->FormClose(navi_, action);
  // Closing clears the flag that was saved as Visible above, so a later save would record the
  // window as closed.
  EXPECT_FALSE(navi_->visibleSetting);
}

}  // namespace
