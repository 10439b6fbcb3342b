// The Snap, Tool, Window, Help and Layer actions: the shared snap modes, tool choice, showing and
// hiding the tool windows one by one and all at once, their places, and the commands that only
// later windows carry out.

#include <gtest/gtest.h>

#include "document/MangaAlign.h"
#include "foundation/MangaTool.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEventMouse.h"
#include "tests/app/MenuFixture.h"
// Qt last: its keyword macros must not reach the engine headers.
#include <QMainWindow>

namespace {

// Keeps the index of every tool choice and still hands it to the base class, so a test can check
// both the call and the resulting tool. A position reset is only counted and goes no further, so
// no window is moved.
class RecordingToolWindows : public IToolWindows {
 public:
  std::vector<int> selected;
  int resets = 0;
  void SelectTool(int index) override {
    selected.push_back(index);
    IToolWindows::SelectTool(index);
  }
  void ResetPositions() override { ++resets; }
};

class MenuSnapWindowActionsTest : public MenuFixture {
 protected:
  // The base set-up runs first and this class then puts its own tool windows into the shell hooks.
  // The raw pointer is taken before the move, because the hooks own the object from then on and
  // tools_ only looks at it.
  void SetUp() override {
    MenuFixture::SetUp();
    auto tools = std::make_unique<RecordingToolWindows>();
    tools_ = tools.get();
    ShellHooks().toolWindows = std::move(tools);
  }
  // The current tool and the selection pen mode are reached through shared accessors, not fixture
  // members. Both are put back here so that a test ending on another tool does not change the
  // starting state of the next one.
  void TearDown() override {
    reru::GetMangaTool().SetBrush();
    ShellHooks().system->SetSelectPenMode(false);
    MenuFixture::TearDown();
  }
  reru::CMangaAlign& Align() { return *ShellHooks().align; }
  RecordingToolWindows* tools_ = nullptr;
};

// --- Snap -------------------------------------------------------------------------------------------------

TEST_F(MenuSnapWindowActionsTest, ParallelSnapChosenTwiceSetsItsDirectionThenStopsSettingIt) {
  TMDIChild* child = OpenDocument();
  reru::CMangaEventMouse& mouse = *child->Event().GetMouse();
  // The fractions tell truncation from rounding: 17.9 must give an origin of 17, where rounding
  // would give 18.
  mouse.current = reru::CVector2<double>(17.9, 42.2);
  Run(L"ActionSnapBrushPara");
  EXPECT_EQ(Align().GetSnapMode(), reru::SnapParallel);
  EXPECT_TRUE(Align().IsEditMode());
  EXPECT_EQ(Align().editOrigin.x, 17);
  EXPECT_EQ(Align().editOrigin.y, 42);
  // The mouse moves far away before the second choice. An origin still at 17 then shows that
  // leaving the editing state does not take the position again.
  mouse.current = reru::CVector2<double>(80, 80);
  Run(L"ActionSnapBrushPara");
  EXPECT_EQ(Align().GetSnapMode(), reru::SnapParallel);
  EXPECT_FALSE(Align().IsEditMode());
  EXPECT_EQ(Align().editOrigin.x, 17);
}

TEST_F(MenuSnapWindowActionsTest, EachBrushSnapSetsItsModeAndOnlyTheCurveKeepsTheEditingFlag) {
  // Without a document only the mode changes.
  Run(L"ActionSnapBrushPara");
  EXPECT_EQ(Align().GetSnapMode(), reru::SnapParallel);
  EXPECT_FALSE(Align().IsEditMode());
  OpenDocument();
  struct Case {
    const wchar_t* action;
    int mode;
    bool keepsEditing;
  };
  // Parallel snap is missing here because it toggles the editing flag and has its own test. Of
  // these six, only the curve, mode 6, expects the flag to survive.
  const Case cases[] = {{L"ActionSnapBrushXY", 2, false},    {L"ActionSnapBrushVanish", 3, false},
                        {L"ActionSnapBrushRadial", 4, false}, {L"ActionSnapBrushCircle", 5, false},
                        {L"ActionSnapBrushCurve", 6, true},   {L"ActionSnapBrush3D", 7, false}};
  for (const Case& c : cases) {
    // The flag is raised before each action. A false afterwards is therefore the action's doing,
    // and the curve's true means it was left alone.
    Align().SetEditMode(true);
    Run(c.action);
    EXPECT_EQ(Align().GetSnapMode(), c.mode);
    EXPECT_EQ(Align().IsEditMode(), c.keepsEditing) << c.mode;
  }
}

TEST_F(MenuSnapWindowActionsTest, OffClearsBothModesAndTheShapeKeysSetTheShapeSnap) {
  OpenDocument();
  Run(L"ActionSnapBrushVanish");
  // F1, F2 and F3 are the shape snap items' own keys.
  const std::pair<TShortCut, int> keys[] = {{112, 1}, {113, 2}, {114, 3}};
  // The keys go through the form's shortcut dispatch instead of running an action by name, so the
  // key binding is tested too: 112 gives grid mode 1 and 114 gives 3.
  for (const auto& [key, mode] : keys) {
    EXPECT_TRUE(form_->DispatchShortCut(key));
    EXPECT_EQ(Align().GetGridMode(), mode);
  }
  // By now the brush snap is on vanish and the shape snap is on 3. With the editing flag raised as
  // well, Off has all three states to clear.
  Align().SetEditMode(true);
  Run(L"ActionSnapOff");
  EXPECT_EQ(Align().GetSnapMode(), reru::SnapNone);
  EXPECT_EQ(Align().GetGridMode(), reru::GridModeNone);
  EXPECT_FALSE(Align().IsEditMode());
}

TEST_F(MenuSnapWindowActionsTest, TheCurveIsDrawnWithTheBrushAsOneStep) {
  UseRealControllerAndPen();
  TMDIChild* child = OpenDocument(100, 60);
  Align().SetSnapMode(reru::SnapCurve);
  // The middle point is the top of the curve, so the pixel at (50, 11), one row below it, must be
  // painted. The pixel at (50, 50) lies 20 rows under the lowest point and must stay empty.
  Align().curve = {{10, 30}, {50, 10}, {90, 30}};
  Run(L"ActionSnapDrawIri");
  EXPECT_EQ(NextUndo(child), "Brush (Shape)");
  const reru::CImageTile32& plane = child->Document()->GetCurrentLayer()->GetTile32();
  EXPECT_NE(plane.GetPixel(50, 11) >> 24, 0u);
  EXPECT_EQ(plane.GetPixel(50, 50), 0u);
}

// --- Tools -------------------------------------------------------------------------------------------------------

TEST_F(MenuSnapWindowActionsTest, EachToolActionChoosesItsToolBarButton) {
  // The position in this array is the tool bar button index the action must choose, from 0 for the
  // brush to 25 for the hand rotation. Reordering the names breaks the test.
  const wchar_t* const actions[26] = {
      L"ActionToolBrush",       L"ActionToolEraser",        L"ActionToolDot",          L"ActionToolStamp",
      L"ActionToolFillRect",    L"ActionToolFillEllipse",   L"ActionToolFillPolygon",  L"ActionToolLine",
      L"ActionToolFrame",       L"ActionToolFrameRect",     L"ActionToolObject",       L"ActionToolDivide",
      L"ActionToolBucket",      L"ActionToolGrad",          L"ActionToolText",         L"ActionToolMove",
      L"ActionToolSelectRect",  L"ActionToolSelectEllipse", L"ActionToolSelectPolygon", L"ActionToolSelectLasso",
      L"ActionToolSelectMagic", L"ActionToolSelectPen",     L"ActionToolSpoit",        L"ActionToolRuler",
      L"ActionToolHandMove",    L"ActionToolHandRot"};
  for (int index = 0; index < 26; ++index) {
    Run(actions[index]);
    ASSERT_EQ(tools_->selected.back(), index);
    reru::CMangaTool expected;
    // The expected kind comes from a separate tool object set by the same button index, so the
    // test needs no table of kinds of its own.
    expected.SetByButton(index);
    EXPECT_EQ(reru::GetMangaTool().kind, expected.kind) << index;
  }
  // The selection pen paints the mask: the shared settings follow the choice.
  EXPECT_FALSE(ShellHooks().system->SelectPenMode());
  // The loop above passed the selection pen at index 21 and ended at 25, so the mode was already
  // off again. Choosing the pen once more must turn it back on.
  Run(L"ActionToolSelectPen");
  EXPECT_TRUE(ShellHooks().system->SelectPenMode());
}

// --- Tool windows ------------------------------------------------------------------------------------------------

TEST_F(MenuSnapWindowActionsTest, AWindowItemShowsOrHidesItsWindowAndRemembersIt) {
  struct Case {
    const wchar_t* action;
    TToolWindowId window;
  };
  const Case cases[] = {{L"ActionWindowNavi", TToolWindowId::Navi},
                        {L"ActionWindowLayer", TToolWindowId::Layer},
                        {L"ActionWindowLayerInfo", TToolWindowId::Object},
                        {L"ActionWindowBrush", TToolWindowId::Brush},
                        {L"ActionWindowBrushControl", TToolWindowId::BrushControl},
                        {L"ActionWindowColor", TToolWindowId::Color},
                        {L"ActionWindowPalette", TToolWindowId::Palette},
                        {L"ActionWindowUndo", TToolWindowId::Undo}};
  // Each window starts visible, so the first run hides it and the second shows it. The remembered
  // flag has to match the form after both runs.
  for (const Case& c : cases) {
    TForm* form = MakeWindow(c.window, true);
    const int i = static_cast<int>(c.window);
    Run(c.action);
    EXPECT_FALSE(form->Visible()) << i;
    EXPECT_FALSE(windows_->remembered[i]);
    Run(c.action);
    EXPECT_TRUE(form->Visible()) << i;
    EXPECT_TRUE(windows_->remembered[i]);
  }
  // A window not built yet is left alone.
  windows_->forms[static_cast<int>(TToolWindowId::Navi)]->SetVisible(false);
  TObject::Free(windows_->forms[static_cast<int>(TToolWindowId::Navi)]);
  // With the slot empty, both the window and its remembered flag are reported as null. Clearing it
  // also keeps TearDown from freeing the form a second time.
  windows_->forms[static_cast<int>(TToolWindowId::Navi)] = nullptr;
  // There is nothing left to compare: the action passes by returning without touching the freed
  // form.
  Run(L"ActionWindowNavi");
}

TEST_F(MenuSnapWindowActionsTest, TabTwiceBringsBackExactlyTheWindowsThatWereShown) {
  TForm* navi = MakeWindow(TToolWindowId::Navi, true);
  // MakeWindow stores the same value as visible and as remembered. This window therefore counts as
  // closed by the user, and the second Tab must not open it.
  TForm* layer = MakeWindow(TToolWindowId::Layer, false);
  TForm* palette = MakeWindow(TToolWindowId::Palette, true);
  TForm* toolbar = MakeWindow(TToolWindowId::Toolbar, true);
  TForm* project = MakeWindow(TToolWindowId::Project, true);
  // The palette stays when Tab hides the others.
  form_->FConfig.TabPalette = false;
  ASSERT_TRUE(form_->FToolWindowsShown);
  // 9 is the Tab key, so this goes through the form's key handling, while the later toggles run
  // the action directly.
  EXPECT_TRUE(form_->DispatchShortCut(9));
  EXPECT_FALSE(form_->FToolWindowsShown);
  EXPECT_FALSE(navi->Visible());
  EXPECT_FALSE(toolbar->Visible());
  EXPECT_TRUE(palette->Visible());
  // The project window stays while its project has no pages.
  EXPECT_TRUE(project->Visible());
  // The user closes the palette meanwhile; Tab brings back what is remembered.
  palette->SetVisible(false);
  // Hiding the form does not update the test's remembered flag, so both are set by hand to stand
  // for a window the user closed.
  windows_->remembered[static_cast<int>(TToolWindowId::Palette)] = false;
  EXPECT_TRUE(form_->DispatchShortCut(9));
  EXPECT_TRUE(form_->FToolWindowsShown);
  EXPECT_TRUE(navi->Visible());
  EXPECT_TRUE(toolbar->Visible());
  EXPECT_FALSE(layer->Visible());
  EXPECT_FALSE(palette->Visible());
  // With pages, the project window goes and comes back too.
  windows_->projectPages = true;
  Run(L"ActionWindowTab");
  EXPECT_FALSE(project->Visible());
  Run(L"ActionWindowTab");
  EXPECT_TRUE(project->Visible());
  form_->FConfig.TabPalette = true;
}

TEST_F(MenuSnapWindowActionsTest, TabDoesNothingBeforeStartUpHasFinished) {
  TForm* navi = MakeWindow(TToolWindowId::Navi, true);
  form_->FReady = false;
  Run(L"ActionWindowTab");
  EXPECT_TRUE(navi->Visible());
  // The shown flag must not flip either; otherwise the next Tab would try to show the windows
  // instead of hiding them.
  EXPECT_TRUE(form_->FToolWindowsShown);
  form_->FReady = true;
}

TEST_F(MenuSnapWindowActionsTest, TheTabSettingsDialogLoadsAndStoresTheTwelveSettings) {
  CMainConfig& config = form_->FConfig;
  // The two settings start opposite to what the dialog will answer, so Layer goes from false to
  // true and Undo from true to false, and both directions of storing are seen.
  config.TabLayer = false;
  config.TabUndo = true;
  std::array<bool, kToolWindowCount> shown{};
  menuDialogs_->tabSettings = [&](std::array<bool, kToolWindowCount>& hides) {
    // The copy is taken before the edits, so it holds what was loaded from the configuration and
    // not the dialog's answer.
    shown = hides;
    hides[static_cast<int>(TToolWindowId::Layer)] = true;
    hides[static_cast<int>(TToolWindowId::Undo)] = false;
    return true;
  };
  Run(L"ActionWindowTabSettings");
  EXPECT_FALSE(shown[static_cast<int>(TToolWindowId::Layer)]);
  EXPECT_TRUE(shown[static_cast<int>(TToolWindowId::Navi)]);
  EXPECT_TRUE(config.TabLayer);
  EXPECT_FALSE(config.TabUndo);
  // This dialog clears every entry and then returns false, as on Cancel. TabLayer staying true
  // shows that the edited array is thrown away.
  menuDialogs_->tabSettings = [](std::array<bool, kToolWindowCount>& hides) {
    hides.fill(false);
    return false;
  };
  Run(L"ActionWindowTabSettings");
  EXPECT_TRUE(config.TabLayer);
  config.TabUndo = true;
}

TEST_F(MenuSnapWindowActionsTest, InitialisingThePositionsAsksFirstAndResetsTheNewWindowPlace) {
  CMainConfig& config = form_->FConfig;
  // 77 is a marker: it must survive the cancelled question and become 0 only after OK.
  config.ChildLeft = 77;
  answer_ = static_cast<int>(plat::kMsgCancel);
  Run(L"ActionWindowInit");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Are you sure you want to initialize the window position?");
  EXPECT_EQ(tools_->resets, 0);
  EXPECT_EQ(config.ChildLeft, 77);
  answer_ = static_cast<int>(plat::kMsgOk);
  Run(L"ActionWindowInit");
  EXPECT_EQ(tools_->resets, 1);
  EXPECT_EQ(config.ChildLeft, 0);
  EXPECT_EQ(config.ChildTop, 0);
  EXPECT_GE(config.ChildWidth, 200);
  EXPECT_GE(config.ChildHeight, 200);
}

TEST_F(MenuSnapWindowActionsTest, TheCanvasPositionIsKeptOnlyFromAWindowInItsNormalState) {
  TMDIChild* child = OpenDocument();
  child->SetBounds(40, 30, 420, 310);
  CMainConfig& config = form_->FConfig;
  Run(L"ActionWindowCanvasFix");
  // The expected values are read back from the window instead of repeating the numbers passed to
  // SetBounds, so the test holds even if the window adjusts them.
  EXPECT_EQ(config.ChildLeft, child->Left());
  EXPECT_EQ(config.ChildTop, child->Top());
  EXPECT_EQ(config.ChildWidth, child->Width());
  EXPECT_EQ(config.ChildHeight, child->Height());
  EXPECT_FALSE(config.ChildPlacementUnset);
  // The marker 5 differs from the place stored above, so a maximized window that still wrote its
  // position would be noticed.
  config.ChildLeft = 5;
  child->SetWindowState(wsMaximized);
  Run(L"ActionWindowCanvasFix");
  EXPECT_EQ(config.ChildLeft, 5);
}

TEST_F(MenuSnapWindowActionsTest, AToolWindowNeverCoversTheMainMenu) {
  // A top far above any screen is clamped to the highest allowed place, which yields the limit
  // without the test having to compute it.
  const int floor = form_->ClampToolWindowTop(-10000);
  EXPECT_GT(floor, form_->Window()->frameGeometry().y());
  // Only the caption and the menu lie above it, also before the window is laid out (a menu bar
  // not yet laid out is 480 pixels tall: the tool windows went half a screen down).
  EXPECT_LT(floor - form_->Window()->frameGeometry().y(), 150);
  // Both sides of the limit are tried: 50 pixels below it the value passes unchanged, and one
  // pixel above it the value is pushed back.
  EXPECT_EQ(form_->ClampToolWindowTop(floor + 50), floor + 50);
  EXPECT_EQ(form_->ClampToolWindowTop(floor - 1), floor);
}

// --- Help and Layer -----------------------------------------------------------------------------------------------

TEST_F(MenuSnapWindowActionsTest, MultiThreadingFollowsItsItem) {
  // The setting is process-wide, so the test works from whichever value it finds, and the second
  // run restores it for later tests.
  const bool saved = reru::IsMultiThread();
  Run(L"ActionHelpMT");
  EXPECT_EQ(reru::IsMultiThread(), !saved);
  EXPECT_EQ(Checked(L"HelpMultiThreadItem"), !saved);
  Run(L"ActionHelpMT");
  EXPECT_EQ(reru::IsMultiThread(), saved);
}

TEST_F(MenuSnapWindowActionsTest, TheLayerPanelsOwnCommandsReachItAfterThePendingEditIsFixed) {
  const wchar_t* const actions[] = {L"ActionLayerRaster", L"ActionLayerMask", L"ActionLayerMaskInv",
                                    L"ActionLayerProp",   L"ActionLayerFore2Layer", L"ActionLayerLayer2Fore"};
  for (const wchar_t* action : actions) Run(action);
  EXPECT_TRUE(windows_->calls.empty());  // no document
  OpenDocument();
  // The count is taken after the document is open, so refreshes caused by opening it are not
  // counted. The six commands must then add exactly one each.
  const int edits = panels_->afterEdits;
  for (const wchar_t* action : actions) Run(action);
  // Each number is the enum value of the command that arrived, so the list checks both the mapping
  // of the actions and their order.
  EXPECT_EQ(windows_->calls,
            (std::vector<std::string>{"layer 0", "layer 1", "layer 2", "layer 3", "layer 4", "layer 5"}));
  EXPECT_EQ(panels_->afterEdits, edits + 6);
}

}  // namespace
