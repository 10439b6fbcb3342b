/*
 * Runs the brush palette together with its neighbours on a fake host that records calls and keys.
 * The tests change the palette's brushes, sizes, groups or the current tool, call its handlers
 * directly, and look at the list, the host's tool state and the files. The tool state holds a
 * pointer into the palette's brush vector, so ApplyBrush has to follow a change of that vector or
 * of the selection. Restart, or DestroyForms and CreateForms, rebuilds the windows to show what is
 * read back at a start. The last two fixtures differ in the settings that are present before the
 * windows exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brush/BrushFiles.h"
#include "brush/ScriptGlobals.h"
#include "document/MangaAlign.h"
#include "forms/ActnList.h"
#include "tests/panels/brush/BrushWindowsFixture.h"

namespace {

using Palette = bw::BrushWindows;

// The order matters: the tests below address default brushes by index, such as 0 for Pen, 2 for
// Pencil and 4 for Watercolor.
const wchar_t* const kDefaultNames[] = {
    L"Pen",     L"Pen (FadeIn/Out)", L"Pencil",  L"Airbrush", L"Watercolor",   L"EdgePen",        L"EdgePen 2",
    L"Blur",    L"Smudge",           L"Mix",     L"Eraser",   L"Bichu",        L"Fluffy",         L"Kakeami",
    L"Marker",  L"Osage",            L"Polka dot", L"Symmetry Rot", L"Symmetry Rot 2", L"Symmetry", L"Thorn"};

// Gives the first brush of that name, or -1, which must not be used as an index.
int IndexOf(const std::vector<reru::CBrushInfo>& brushes, const std::wstring& name) {
  for (std::size_t i = 0; i < brushes.size(); ++i) {
    if (brushes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(Palette, TheFirstStartBuildsTheDefaultSetAndWritesTheScripts) {
  const std::vector<reru::CBrushInfo>& b = brush_->brushes;
  // Fatal on purpose: the loop below uses the brush count to index the table of 21 names.
  ASSERT_EQ(b.size(), 21u);
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b[i].name, kDefaultNames[i]) << i;
  EXPECT_EQ(brush_->listView->Selected(), 0);
  // Compares addresses: the tool state works on the palette's own element, so an edit of that
  // element reaches the tool without a copy.
  EXPECT_EQ(host_->control.GetBrushInfo(), &brush_->brushes[0]);

  const struct {
    const wchar_t* name;
    int kind;
    double size;
    bool pressTrans;
    double minR;
    double alpha;
  } rows[] = {
      {L"Pen", 0, 15, false, 0.0, 1.0},     {L"Pencil", 0, 10, true, 0.3, 1.0},  {L"Airbrush", 1, 50, true, 0.8, 1.0},
      {L"Watercolor", 2, 40, true, 0.7, 1.0}, {L"EdgePen 2", 5, 20, false, 0.2, 1.0}, {L"Mix", 8, 100, true, 0.7, 0.3},
      {L"Eraser", 3, 8.5, true, 0.6, 1.0},  {L"Bichu", 9, 50, false, 1.0, 1.0},  {L"Marker", 9, 10, false, 0.0, 1.0},
  };
  for (const auto& r : rows) {
    // Narrowing character by character is enough here because the names in the table are plain
    // ASCII.
    SCOPED_TRACE(std::string(r.name, r.name + std::wcslen(r.name)));
    const int i = IndexOf(b, r.name);
    ASSERT_GE(i, 0);
    EXPECT_EQ(b[i].Type(), r.kind);
    EXPECT_DOUBLE_EQ(b[i].size, r.size);
    // The stored size equals the current one at the start; the list shows a size in red when the
    // two differ.
    EXPECT_DOUBLE_EQ(b[i].savedSize, r.size);
    EXPECT_TRUE(b[i].pressWidth);
    EXPECT_EQ(b[i].pressTrans, r.pressTrans);
    EXPECT_DOUBLE_EQ(b[i].minR, r.minR);
    EXPECT_DOUBLE_EQ(b[i].alpha, r.alpha);
    EXPECT_EQ(b[i].group, -1);
  }
  EXPECT_TRUE(b[IndexOf(b, L"Pen (FadeIn/Out)")].iriNuki);
  EXPECT_TRUE(b[IndexOf(b, L"Watercolor")].softEdge);
  EXPECT_FALSE(b[IndexOf(b, L"Eraser")].softEdge);
  EXPECT_EQ(b[IndexOf(b, L"Thorn")].scriptFile, L"thorn.bs");

  // Counts by extension, so other files in the folder would not disturb the number.
  int scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder() / "brush_script")) {
    scripts += entry.path().extension() == ".bs" ? 1 : 0;
  }
  EXPECT_EQ(scripts, 10);
  EXPECT_FALSE(std::filesystem::exists(Folder() / "brush_script" / "seaweed.bs"));
  EXPECT_TRUE(std::filesystem::is_directory(Folder() / "brush_bitmap"));
  EXPECT_EQ(reru::ScriptGlobals().scriptFolder, host_->folder + L"brush_script/");
  EXPECT_EQ(reru::ScriptGlobals().language, "en");

  std::vector<double> defaults;
  TFormBrush::SetDefaultSizes(defaults);
  EXPECT_EQ(brush_->sizes, defaults);
  EXPECT_EQ(defaults.size(), 30u);
  EXPECT_EQ(defaults.front(), 1.0);
  EXPECT_EQ(defaults[10], 12.0);
  EXPECT_EQ(defaults.back(), 2000.0);
}

// Nothing is applied by hand before the restart. That the tool state then points at brush 4 shows
// that the start itself applies the restored selection.
TEST_F(Palette, TheListTheGroupsAndTheSelectionComeBackAfterARestart) {
  brush_->listView->Groups().push_back(reru::CBrushListGroup{false, L"Inks"});
  brush_->brushes[4].group = 0;
  brush_->listView->Select(4);
  brush_->brushes[4].SetBasic(33, true, true, 0.7);
  Restart();
  ASSERT_EQ(brush_->brushes.size(), 21u);
  ASSERT_EQ(brush_->listView->Groups().size(), 1u);
  EXPECT_EQ(brush_->listView->Groups()[0].name, L"Inks");
  EXPECT_FALSE(brush_->listView->Groups()[0].expand);
  EXPECT_EQ(brush_->brushes[4].group, 0);
  EXPECT_EQ(brush_->listView->Selected(), 4);
  EXPECT_EQ(host_->control.GetBrushInfo(), &brush_->brushes[4]);
  // SetBasic sets the stored size too, so 33 is what returns as savedSize.
  EXPECT_EQ(brush_->brushes[4].savedSize, 33.0);
}

TEST_F(Palette, AnEmptiedListDeletesItsFileAndTheNextStartRebuildsTheSet) {
  // The file is written first; otherwise its absence further down would prove nothing.
  brush_->SaveBrushList();
  ASSERT_TRUE(std::filesystem::exists(Folder() / "brush.xml"));
  brush_->brushes.clear();
  brush_->listView->Select(-1);
  // With nothing selected the tool state falls back to its own brush, so it keeps no pointer into
  // the emptied vector.
  brush_->ApplyBrush();
  EXPECT_EQ(host_->control.GetBrushInfo(), &host_->control.brushInfo);
  brush_->SaveBrushList();
  EXPECT_FALSE(std::filesystem::exists(Folder() / "brush.xml"));
  // With the folder gone, thorn.bs can exist at the end only if the start wrote it again along
  // with the default set.
  std::filesystem::remove_all(Folder() / "brush_script");
  Restart();
  EXPECT_EQ(brush_->brushes.size(), 21u);
  EXPECT_TRUE(std::filesystem::exists(Folder() / "brush_script" / "thorn.bs"));
}

TEST_F(Palette, ADamagedListFileGivesTheDefaultSetAndAnActiveIndexOutOfRangeIsClamped) {
  {
    // The temporary stream closes at the end of this statement, so the text that breaks off inside
    // an element is on disk before the restart.
    std::ofstream(Folder() / "brush.xml") << "<?xml version=\"1.0\"?><Root><Brush";
  }
  Restart();
  EXPECT_EQ(brush_->brushes.size(), 21u);
  // A list of two with a stored index of 7 selects the last.
  std::vector<reru::CBrushInfo> two(2);
  two[0].name = L"one";
  two[1].name = L"two";
  // Valid indices are 0 and 1. The stored 7 is pulled back to 1, so a brush is still selected.
  ASSERT_TRUE(reru::SaveBrushList((Folder() / "brush.xml").wstring(), two, {}, 7));
  DestroyForms();
  Pump();
  CreateForms();
  ASSERT_EQ(brush_->brushes.size(), 2u);
  EXPECT_EQ(brush_->listView->Selected(), 1);
}

TEST_F(Palette, TheToolStateNeverPointsIntoAnOldVector) {
  brush_->listView->Select(2);
  brush_->ApplyBrush();
  // Growing the vector moves its brushes; applying again follows them.
  for (int i = 0; i < 100; ++i) brush_->brushes.emplace_back();
  // Between the growth and this call the tool state may hold an address in storage the vector has
  // given up. Code that adds or removes brushes has to apply again before the tool state is used.
  brush_->ApplyBrush();
  EXPECT_EQ(host_->control.GetBrushInfo(), &brush_->brushes[2]);
  EXPECT_EQ(host_->control.GetStroke().GetBrushInfo(), &brush_->brushes[2]);
  // Applying also links the brush to the palette's own materials, which a newly built brush does
  // not bring along.
  EXPECT_EQ(brush_->brushes[2].materials, &brush_->material);
  // A window going away gives the tool state its own brush back.
  DestroyForms();
  EXPECT_EQ(host_->control.GetBrushInfo(), &host_->control.brushInfo);
}

TEST_F(Palette, ApplyingRefreshesTheWindowsAndClearsTheScriptBasePoint) {
  OpenDocument();
  // A base point other than the cleared one, so that the -1 checked below must come from applying
  // the brush.
  host_->align.brushBase.Set(10, 20);
  host_->document->view.SetBrushCentre(true);
  brush_->SelectNextBrush();
  EXPECT_EQ(brush_->listView->Selected(), 1);
  EXPECT_EQ(host_->control.GetBrushInfo(), &brush_->brushes[1]);
  EXPECT_EQ(host_->align.brushBase.x, -1.0);
  // Checked before the next step adds its own calls. The order counts too: the document is redrawn
  // first, then the tool panel.
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"redraw document", "tool panel"}));
  // The brush control shows the applied brush.
  EXPECT_EQ(control_->view.Brush(), &brush_->brushes[1]);
  brush_->SelectPrevBrush();
  EXPECT_EQ(brush_->listView->Selected(), 0);
  // The first brush has no predecessor; the selection stays where it is and does not wrap to the
  // last one.
  brush_->SelectPrevBrush();
  EXPECT_EQ(brush_->listView->Selected(), 0);
}

// Both results are counted from the same starting size, not one after the other.
struct SizeStep {
  double from;
  double larger;
  double smaller;
};

TEST_F(Palette, SizeStepsTakeTheNextCandidateInTheirDirection) {
  // 14 lies between the candidates 12 and 15 and goes to either neighbour. 15 is a candidate
  // itself and is passed over, giving 20 or 12. At 2000 and 1 one direction has nothing left, so
  // the size stays.
  const SizeStep steps[] = {{14, 15, 12}, {15, 20, 12}, {2000, 2000, 1700}, {1, 2, 1}, {0.5, 1, 0.5}, {11.5, 12, 10}};
  reru::CBrushInfo& pen = brush_->brushes[0];
  for (const SizeStep& s : steps) {
    SCOPED_TRACE(s.from);
    pen.size = s.from;
    brush_->BrushLarge();
    EXPECT_DOUBLE_EQ(pen.size, s.larger);
    // Put back because BrushLarge has already moved the size, and the smaller step is to start
    // from the same value.
    pen.size = s.from;
    brush_->BrushSmall();
    EXPECT_DOUBLE_EQ(pen.size, s.smaller);
    // The stored size stays, so the row shows the size in red.
    EXPECT_DOUBLE_EQ(pen.savedSize, 15.0);
  }
  // A size beyond the list's end stays where it is; so does one below its start.
  brush_->sizes = {1, 2, 50, 500};
  // No candidate exceeds 800, so the larger step must not pull the size down to 500; the smaller
  // step does go there.
  pen.size = 800;
  brush_->BrushLarge();
  EXPECT_DOUBLE_EQ(pen.size, 800);
  brush_->BrushSmall();
  EXPECT_DOUBLE_EQ(pen.size, 500);
  // An unsorted list still steps to the nearest candidate in the direction.
  brush_->sizes = {300, 20, 100, 5};
  pen.size = 30;
  // Above 30 lie 300 and 100, and the nearer one wins although it comes later. From 100 the
  // smaller candidates are 20 and 5, which gives 20.
  brush_->BrushLarge();
  EXPECT_DOUBLE_EQ(pen.size, 100);
  brush_->BrushSmall();
  EXPECT_DOUBLE_EQ(pen.size, 20);
  // The distances from 90 are 210, 70, 10 and 85, so index 2 is nearest. An empty list has no
  // index and gives -1.
  EXPECT_EQ(brush_->NearestSizeIndex(90), 2);
  brush_->sizes.clear();
  EXPECT_EQ(brush_->NearestSizeIndex(90), -1);
  brush_->BrushLarge();
  EXPECT_DOUBLE_EQ(pen.size, 20);
  // Without a selected brush nothing steps.
  brush_->sizes = {1, 1000};
  // A selected brush of size 20 would step to 1000 here, so the unchanged 20 shows that nothing
  // was stepped.
  brush_->listView->Select(-1);
  brush_->BrushLarge();
  EXPECT_DOUBLE_EQ(pen.size, 20);
}

TEST_F(Palette, TheMenuRunsTheMainWindowsActionsWhenThereAreAny) {
  // Without one, the item runs the window's own step.
  brush_->BrushItemClick(brush_->BrushItem);
  EXPECT_TRUE(brush_->BrushLargeItem->Enabled());
  // Opening the menu refreshes the items. The first brush is selected, so there is a next one but
  // no previous one.
  EXPECT_FALSE(brush_->BrushPrevItem->Enabled());
  EXPECT_TRUE(brush_->BrushNextItem->Enabled());
  brush_->BrushLargeItem->Click();
  EXPECT_DOUBLE_EQ(brush_->brushes[0].size, 20);

  TActionList list(nullptr);
  TAction* large = list.Add(L"ActionBrushLarge");
  int runs = 0;
  large->OnExecute = [&](TObject*) { ++runs; };
  // The windows are rebuilt after this, because the item is tied to the host's action when they
  // are created.
  host_->largeAction = large;
  DestroyForms();
  Pump();
  CreateForms();
  EXPECT_EQ(brush_->BrushLargeItem->Action(), large);
  brush_->BrushLargeItem->Click();
  // One run, not two: with an action the click goes through it and does not also run the window's
  // own step.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(brush_->BrushLargeItem->Caption(), L"Large Size");
  EXPECT_EQ(brush_->BrushSmallItem->Caption(), L"Samll Size");
  // Takes the windows down while the local action list is still alive, since the menu item refers
  // to one of its actions.
  DestroyForms();
}

TEST_F(Palette, TheModeFollowsTheToolAndTheListKeepsItsScrollPosition) {
  // The 21 rows of 20 pixels need 420, far more than is left of 200 below the preview, so the bar
  // is enabled and position 100 can be reached.
  brush_->SetClientSize(175, 200);
  brush_->FormResize(brush_);
  ASSERT_TRUE(brush_->ScrollBarY->Enabled());
  brush_->ScrollBarY->SetPosition(100);

  reru::GetMangaTool().SetSelectRect();
  brush_->UpdateMode();
  EXPECT_EQ(brush_->mode, 1);
  EXPECT_EQ(brush_->Caption(), L"Pattern");
  EXPECT_FALSE(brush_->PanelBrush->Visible());
  EXPECT_TRUE(brush_->PanelPattern->Visible());
  EXPECT_FALSE(brush_->BrushItem->Visible());
  EXPECT_TRUE(brush_->PatternItem->Visible());

  // The gradation tool leaves the mode as it is.
  reru::GetMangaTool().SetGrad();
  // The mode was 1 before, so a tool that reset it to brushes would be noticed.
  brush_->UpdateMode();
  EXPECT_EQ(brush_->mode, 1);

  reru::GetMangaTool().SetBrush();
  brush_->UpdateMode();
  EXPECT_EQ(brush_->mode, 0);
  EXPECT_EQ(brush_->Caption(), L"Brush");
  // The list was hidden in between; showing it again must not send it back to the top.
  EXPECT_EQ(brush_->ScrollBarY->Position(), 100);
  EXPECT_TRUE(brush_->PanelBrush->Visible());

  // With the selection pen a selection tool keeps the brushes; the stamp shows patterns.
  host_->system.SetSelectPenMode(true);
  // Without the selection pen mode the rectangle selection above switched to patterns; with it,
  // this selection tool shows the brushes.
  reru::GetMangaTool().SetSelectPen();
  brush_->UpdateMode();
  EXPECT_EQ(brush_->mode, 0);
  host_->system.SetSelectPenMode(false);
  reru::GetMangaTool().SetStamp();
  brush_->UpdateMode();
  EXPECT_EQ(brush_->mode, 1);
}

// The veil changes what is painted, not what can be clicked: a brush can still be picked while the
// eraser is the tool.
TEST_F(Palette, TheListIsVeiledForTheDotPenTheEraserAndTheStampButAnswersTheMouse) {
  // The kind marker of the second row, dark grey, turns light under the veil.
  reru::GetMangaTool().SetEraser();
  brush_->Redraw();
  // Row 1 covers y 20 to 40 and its marker holds the point (10, 30). White at opacity 192 lifts
  // the marker's 0x30 to about 0xCB, hence the limit of 0xC0 below.
  const std::uint32_t veiled = brush_->listView->ListImage().GetPixel(10, 30);
  reru::GetMangaTool().SetBrush();
  brush_->Redraw();
  const std::uint32_t plain = brush_->listView->ListImage().GetPixel(10, 30);
  EXPECT_EQ(plain, 0xFF303030u);
  EXPECT_GT(veiled & 0xFF, 0xC0u);
  EXPECT_TRUE(brush_->PaintBoxList->SmoothAtFractionalScale()) << "names keep their shapes at 125 % and 150 %";
  reru::GetMangaTool().SetEraser();
  // Row 1 (Pen (FadeIn/Out)) in client coordinates: below the 70-pixel preview panel.
  brush_->FormMouseDown(brush_, mbLeft, TShiftState(), 30, 70 + 25);
  brush_->FormMouseUp(brush_, mbLeft, TShiftState(), 30, 70 + 25);
  EXPECT_EQ(brush_->listView->Selected(), 1);
  EXPECT_EQ(host_->control.GetBrushInfo(), &brush_->brushes[1]);
}

TEST_F(Palette, APressIsDroppedWhenThePendingEditIsNotCommitted) {
  // The host refuses to commit, so the press must end before it reaches the list. The same press
  // afterwards selects brush 2, which shows that the refusal alone stopped it.
  host_->commit = false;
  brush_->FormMouseDown(brush_, mbLeft, TShiftState(), 30, 70 + 45);
  EXPECT_EQ(brush_->listView->Selected(), 0);
  host_->commit = true;
  brush_->FormMouseDown(brush_, mbLeft, TShiftState(), 30, 70 + 45);
  EXPECT_EQ(brush_->listView->Selected(), 2);
}

TEST_F(Palette, LeavingTheListClearsTheHover) {
  brush_->FormMouseMove(brush_, TShiftState(), 30, 70 + 45);
  EXPECT_EQ(brush_->listView->HoverBrush(), 2);
  // A position still inside the window keeps the hover; x = -5 lies left of it and clears it.
  brush_->CheckPointerLeftAt({30, 70 + 45});
  EXPECT_EQ(brush_->listView->HoverBrush(), 2);
  brush_->CheckPointerLeftAt({-5, 20});
  EXPECT_EQ(brush_->listView->HoverBrush(), -1);
  EXPECT_EQ(brush_->Caption(), L"Brush");
}

TEST_F(Palette, WheelAndKeysGoToTheDocument) {
  bool handled = false;
  brush_->FormMouseWheelDown(brush_, TShiftState(), {0, 0}, handled);
  EXPECT_TRUE(handled);
  std::uint16_t key = 'B';
  brush_->FormKeyDown(brush_, key, TShiftState());
  brush_->FormKeyUp(brush_, key, TShiftState());
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"wheel down"}));
  // The fake host records a released key as the negative code, so one list shows both events and
  // their order.
  EXPECT_EQ(host_->keys, (std::vector<int>{'B', -'B'}));
}

// Adds nothing to the shared fixture; it gives these tests a suite of their own, run with no
// stored placement.
class FirstPlacement : public bw::BrushWindows {};

TEST_F(FirstPlacement, WithoutSettingsTheWindowSitsAboveTheObjectWindowAndEverythingIsWritten) {
  EXPECT_EQ(brush_->Width(), 212);
  EXPECT_EQ(brush_->Height(), 220);
  EXPECT_EQ(brush_->Left(), 900);
  // The bottom edge, frame included, comes to rest at y 600.
  EXPECT_EQ(brush_->Top(), 600 - 220 - brush_->FrameExtraHeight());
  EXPECT_TRUE(brush_->Visible());
  EXPECT_TRUE(brush_->visibleSetting);

  brush_->brushPreviewOn = false;
  brush_->ApplyBrushPreview();
  EXPECT_FALSE(brush_->PanelBrush->Visible());
  // Without the preview panel the list moves up from 70 to 0, and mouse positions are counted from
  // there.
  EXPECT_EQ(brush_->listView->Top(), 0);
  brush_->SaveSettings();
  const std::vector<std::string> keys = bw::SectionKeys(host_->config, "BrushWindow");
  // The comparison covers the order and would also show an additional key.
  EXPECT_EQ(keys, (std::vector<std::string>{"Left", "Top", "Width", "Height", "Visible", "PatternViewMode",
                                            "BrushPreview", "PatternPreview"}));
  bool preview = true;
  ASSERT_TRUE(host_->config.GetBool("BrushWindow", "BrushPreview", preview));
  EXPECT_FALSE(preview);
}

// The settings are in place before the windows are built, since placement is read at that point.
// "Visible" is left out on purpose: a stored "Left" without it has to show the window.
class StoredPlacement : public bw::BrushWindows {
  void BeforeForms() override {
    host_->config.SetNum("BrushWindow", "Left", 50);
    host_->config.SetNum("BrushWindow", "Top", 60);
    host_->config.SetNum("BrushWindow", "PatternViewMode", 2);
    host_->config.SetBool("BrushWindow", "BrushPreview", false);
  }
};

TEST_F(StoredPlacement, ALeftWithoutVisibleShowsTheWindowAndThePatternKeysComeBackUnchanged) {
  EXPECT_EQ(brush_->Left(), 50);
  EXPECT_EQ(brush_->Top(), 60);
  EXPECT_TRUE(brush_->Visible());
  EXPECT_FALSE(brush_->brushPreviewOn);
  EXPECT_FALSE(brush_->PanelBrush->Visible());
  // Starts from an empty configuration, so the 2 read below must come from the window's memory and
  // not from the value stored at the beginning.
  host_->config = reru::CConfigFile();
  brush_->SaveSettings();
  std::int32_t mode = 0;
  ASSERT_TRUE(host_->config.GetNum("BrushWindow", "PatternViewMode", mode));
  EXPECT_EQ(mode, 2);
}

}  // namespace
