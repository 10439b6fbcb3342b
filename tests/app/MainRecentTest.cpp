// The dynamic menu items of the frame: recent files and folders with the re-save folders, the
// window list, and the document's snap presets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/MangaAlign.h"
#include "document/SnapData.h"
#include "foundation/MessageTable.h"
#include "forms/Dialogs.h"
#include "tests/app/ChildFixture.h"

namespace {

// The tests fill the form's recent lists or open documents, run a menu's opening handler, and
// compare the captions of the items left visible. A list changed afterwards needs another opening
// before its captions are read again. SnapPresetTest below builds on this fixture and adds the
// shared snap state and a scripted name prompt.
class MainRecentTest : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    // The language is set through a free function, not on the form, so TearDown has to put 0 back
    // or the choice would carry over into later tests.
    reru::SetLanguage(1);
    form_->FReady = true;
  }
  void TearDown() override {
    // A script may capture a local of the test body by reference, as the folder test does, so it
    // must not stay installed after that test.
    SetFileDialogScript(nullptr);
    reru::SetLanguage(0);
    ChildFixture::TearDown();
  }
  // The visible items of a group, by caption.
  template <std::size_t N>
  static std::vector<std::wstring> Shown(const std::array<TMenuItem*, N>& items) {
    std::vector<std::wstring> out;
    for (TMenuItem* item : items) {
      // Hidden items are skipped, so an index into the result is a position among the visible
      // items only.
      if (item->Visible()) out.push_back(item->Caption());
    }
    return out;
  }
  void OpenFileMenu() { form_->FileItemClick(form_->FindMenuItem(L"FileItem")); }
};

TEST_F(MainRecentTest, RecentFilesKeepSixteenNewestFirstWithTheirAccelerators) {
  // One more than the sixteen places. With the newest first, position j shows file 17 - j, so
  // position 8 is f9 and position 15 is f2.
  for (int i = 1; i <= 17; ++i) form_->FMRUFiles.Add(L"/d/f" + std::to_wstring(i) + L".png");
  OpenFileMenu();
  const std::vector<std::wstring> shown = Shown(form_->FReOpenItems);
  ASSERT_EQ(shown.size(), 16u);
  // The 17th file dropped the first.
  EXPECT_EQ(shown[0], L"&1  /d/f17.png");
  EXPECT_EQ(shown[8], L"&9  /d/f9.png");
  EXPECT_EQ(shown[9], L"&0  /d/f8.png");
  // Position 10 is the first after the ten digits, so the accelerators go on with letters here.
  EXPECT_EQ(shown[10], L"&q  /d/f7.png");
  EXPECT_EQ(shown[15], L"&y  /d/f2.png");
  EXPECT_TRUE(form_->FindMenuItem(L"FileRecentFileItem")->Enabled());

  // A listed path moves to the top without a second entry; another letter case is another file.
  form_->FMRUFiles.Add(L"/d/f5.png");
  // The first call moves f5 from position 12 to the top and leaves sixteen entries. This one is a
  // new path, so it pushes f5 down to position 1 and the oldest entry falls off the end.
  form_->FMRUFiles.Add(L"/d/F5.png");
  OpenFileMenu();
  const std::vector<std::wstring> again = Shown(form_->FReOpenItems);
  EXPECT_EQ(again[0], L"&1  /d/F5.png");
  EXPECT_EQ(again[1], L"&2  /d/f5.png");
  EXPECT_EQ(std::count(again.begin(), again.end(), L"&2  /d/f5.png"), 1);
  EXPECT_EQ(form_->FMRUFiles.Count(), 16);

  // Captions of every position, on their own.
  const wchar_t* const keys[] = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8",
                                 L"9", L"0", L"q", L"w", L"e", L"r", L"t", L"y"};
  for (int j = 0; j < 16; ++j) {
    EXPECT_EQ(TMainForm::RecentFileCaption(j, L"p"), std::wstring(L"&") + keys[j] + L"  p") << j;
  }
}

TEST_F(MainRecentTest, AnEmptyListHidesItsItemsAndDisablesItsMenu) {
  OpenFileMenu();
  EXPECT_TRUE(Shown(form_->FReOpenItems).empty());
  EXPECT_TRUE(Shown(form_->FReOpenFolderItems).empty());
  EXPECT_TRUE(Shown(form_->FReSaveFolderItems).empty());
  EXPECT_FALSE(form_->FindMenuItem(L"FileRecentFileItem")->Enabled());
  EXPECT_FALSE(form_->FindMenuItem(L"FileRecentFolderItem")->Enabled());
  EXPECT_FALSE(form_->FindMenuItem(L"FileSaveAsFolderItem")->Enabled());
  // In an empty list index 0 is already out of range, and -1 tries the lower bound. The calls
  // answer false and bring up no message.
  EXPECT_FALSE(form_->ReOpenFile(0));
  EXPECT_FALSE(form_->ReOpenFolder(0));
  EXPECT_FALSE(form_->ReSaveFolder(0));
  EXPECT_FALSE(form_->ReOpenFile(-1));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(MainRecentTest, RecentFoldersAndReSaveFoldersShareTheirCaptions) {
  // Nine folders for eight items: d9 down to d2 are shown and d1 gets no item.
  for (int i = 1; i <= 9; ++i) form_->FMRUFolders.Add(L"/d" + std::to_wstring(i));
  OpenFileMenu();
  const std::vector<std::wstring> open = Shown(form_->FReOpenFolderItems);
  ASSERT_EQ(open.size(), 8u);
  EXPECT_EQ(open[0], L"&1  /d9");
  EXPECT_EQ(open[7], L"&8  /d2");
  // Nothing is added for the re-save items, yet their captions must match in full, because both
  // groups show the one folder list.
  EXPECT_EQ(Shown(form_->FReSaveFolderItems), open);
  // Saving into a recent folder needs a document.
  EXPECT_FALSE(form_->FindMenuItem(L"FileSaveAsFolderItem")->Enabled());
  OpenDocument();
  // Opened again so that the handler runs with a document present before the enabled state is
  // read.
  OpenFileMenu();
  EXPECT_TRUE(form_->FindMenuItem(L"FileSaveAsFolderItem")->Enabled());

  // The folder items start their dialogs in that folder.
  std::vector<std::wstring> started;
  SetFileDialogScript([&started](TFileDialogRequest& r) {
    started.push_back(std::wstring(r.Save ? L"save " : L"open ") + r.InitialDir);
    // Answering false ends the dialog without a choice, so only the request is recorded and no
    // file is opened or saved.
    return false;
  });
  form_->FindMenuItem(L"ReOpenFolder2")->Click();
  form_->FindMenuItem(L"ReSaveFolder0")->Click();
  // Item 2 is the third newest folder, 9 - 2 = d7, and item 0 is the newest, d9.
  EXPECT_EQ(started, (std::vector<std::wstring>{L"open /d7", L"save /d9"}));
}

TEST_F(MainRecentTest, AnUnopenableRecentFileIsRefusedAndStaysListed) {
  form_->FMRUFiles.Add(L"/d/anim.gif");
  // Added last, so this is entry 0 and the gif becomes entry 1.
  form_->FMRUFiles.Add(L"/d/missing.png");
  // Entry 1 is the picture of a kind the program does not read.
  EXPECT_FALSE(form_->ReOpenFile(1));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Unsupported filename extension");
  // A listed file that is gone is reported by the open path.
  messages_.clear();
  form_->FindMenuItem(L"ReOpenItem0")->Click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"/d/missing.png\n\nFile does not exist");
  EXPECT_EQ(form_->FMRUFiles.Count(), 2);
  // Neither refusal may leave an empty window behind.
  EXPECT_EQ(form_->MDIChildCount(), 0);
}

TEST_F(MainRecentTest, TheWindowListShowsTheFirstFiveAndChecksTheActiveOne) {
  TMenuItem* windowMenu = form_->FindMenuItem(L"WindowItem");
  form_->WindowItemClick(windowMenu);
  EXPECT_TRUE(Shown(form_->FMDIChildItems).empty());
  EXPECT_FALSE(form_->FindMenuItem(L"MDIChildSepalate")->Visible());

  std::vector<TMDIChild*> windows;
  // Six windows for five items, so the last one gets no caption.
  for (int i = 0; i < 6; ++i) {
    windows.push_back(OpenDocument());
    windows.back()->Document()->SetName(L"/d/page" + std::to_wstring(i) + L".tvp");
  }
  // The menu has not been opened since the windows came up, so the item must find its window by
  // index, not by its caption.
  form_->FindMenuItem(L"MDIChildItem2")->Click();
  Pump();
  EXPECT_EQ(form_->ActiveChild(), windows[2]);
  form_->WindowItemClick(windowMenu);
  const std::vector<std::wstring> shown = Shown(form_->FMDIChildItems);
  ASSERT_EQ(shown.size(), 5u);
  // The list keeps the order of opening: activating the third window does not move it to the
  // front.
  EXPECT_EQ(shown[0], L"&1 /d/page0.tvp");
  EXPECT_EQ(shown[4], L"&5 /d/page4.tvp");
  EXPECT_TRUE(form_->FindMenuItem(L"MDIChildSepalate")->Visible());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form_->FMDIChildItems[i]->Checked(), i == 2) << i;

  // A minimised window comes back when chosen.
  windows[0]->SetWindowState(wsMinimized);
  Pump();
  form_->ActivateChildByIndex(0);
  Pump();
  EXPECT_EQ(form_->ActiveChild(), windows[0]);
  EXPECT_EQ(windows[0]->WindowState(), wsNormal);
  form_->ActivateChildByIndex(7);  // no such window: nothing happens
  EXPECT_EQ(form_->ActiveChild(), windows[0]);
}

// --- Snap presets ----------------------------------------------------------------------------------

class SnapPresetTest : public MainRecentTest {
 protected:
  void TearDown() override {
    // The snap state is shared through the hooks and not part of the document, so the kind and the
    // edit mode are reset here, ahead of the base class's own tear-down.
    reru::CMangaAlign& align = *ShellHooks().align;
    align.snapKind = reru::SnapNone;
    align.SetEditMode(false);
    MainRecentTest::TearDown();
  }
  // The shared snap state set to a radial snap about (x, 0), saved under a name.
  void SaveRadial(int x, const std::wstring& name) {
    reru::CMangaAlign& align = *ShellHooks().align;
    align.snapKind = reru::SnapRadial;
    // The x value serves as the preset's mark: tests read it back to see which preset was
    // restored.
    align.centre = reru::IPOINT{x, 0};
    // Must be set before the save, because the prompt reads it through a pointer at that moment.
    // An empty name plays the cancelled dialog.
    name_ = name;
    form_->SaveSnapPreset();
  }
  void OpenSnapMenu() { form_->SnapItemClick(form_->FindMenuItem(L"SnapItem")); }

  // Answers the name prompt from the fixture's strings. It records the proposed text first, so
  // that is known even when the prompt is then cancelled.
  class TNames : public IFrameServices {
   public:
    explicit TNames(std::wstring* name, std::wstring* proposed) : name_(name), proposed_(proposed) {}
    bool AskName(std::wstring& name) override {
      *proposed_ = name;
      if (name_->empty()) return false;
      name = *name_;
      return true;
    }

   private:
    std::wstring* name_;
    std::wstring* proposed_;
  };
  void SetUp() override {
    MainRecentTest::SetUp();
    // The hook owns the object, but the object points at members of this fixture, so it must not
    // be asked for a name once the fixture is gone.
    ShellHooks().frame = std::make_unique<TNames>(&name_, &proposed_);
  }

  std::wstring name_;
  std::wstring proposed_;
};

TEST_F(SnapPresetTest, TheEleventhPresetDropsTheOldestAndAChosenOneMovesToTheFront) {
  TMDIChild* child = OpenDocument();
  // A reference, so the checks below see the live list after every save and selection.
  std::vector<reru::CSnapData>& presets = child->Document()->GetSnaps();
  // Each save goes to the front. The eleventh, r10, makes the list one too long and r0 drops off
  // the back.
  for (int i = 0; i < 11; ++i) SaveRadial(i, L"r" + std::to_wstring(i));
  // Every prompt overwrites this, so it is the text offered for the last save.
  EXPECT_EQ(proposed_, L"No Settings");
  ASSERT_EQ(presets.size(), 10u);
  EXPECT_EQ(presets.front().name, L"r10");
  EXPECT_EQ(presets.back().name, L"r1");

  OpenSnapMenu();
  std::vector<std::wstring> shown = Shown(form_->FSnapItems);
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown[0], L"&1 Radial : r10");
  EXPECT_EQ(shown[8], L"&9 Radial : r2");
  EXPECT_EQ(shown[9], L"&0 Radial : r1");

  // Choosing the fourth item (preset 3) makes it the current snap and the first item.
  reru::CMangaAlign& align = *ShellHooks().align;
  align.snapKind = reru::SnapNone;
  // The list is r10, r9, r8, r7 and so on, so index 3 is r7 with centre x 7. Moving it to the
  // front shifts only the three before it: r7, r10, r9, r8.
  form_->FindMenuItem(L"Snap3Item")->Click();
  EXPECT_EQ(align.snapKind, reru::SnapRadial);
  EXPECT_EQ(align.centre.x, 7);
  EXPECT_EQ(presets.size(), 10u);
  EXPECT_EQ(presets[0].name, L"r7");
  EXPECT_EQ(presets[1].name, L"r10");
  EXPECT_EQ(presets[3].name, L"r8");
  OpenSnapMenu();
  EXPECT_EQ(Shown(form_->FSnapItems)[0], L"&1 Radial : r7");

  // Choosing an item beyond the list or the first one changes no order.
  form_->SelectSnapPreset(10);
  form_->SelectSnapPreset(0);
  EXPECT_EQ(presets[0].name, L"r7");
  EXPECT_EQ(presets[1].name, L"r10");
}

TEST_F(SnapPresetTest, CaptionsNameTheKindInTheInterfaceLanguage) {
  struct Case {
    int kind;
    std::wstring english;
  };
  // Kind 9 is none of the named kinds. Its word is empty but the spaces around it stay, giving "&1
  // : guide".
  const Case cases[] = {{reru::CSnapData::kParallel, L"Parallel"}, {reru::CSnapData::kRadial, L"Radial"},
                        {reru::CSnapData::kConcentric, L"Circle"}, {reru::CSnapData::kCurve, L"Curve"},
                        {reru::CSnapData::kVanishing, L"Vanishing Point"}, {9, L""}};
  for (const Case& c : cases) {
    reru::CSnapData preset;
    preset.kind = c.kind;
    preset.name = L"guide";
    EXPECT_EQ(TMainForm::SnapPresetCaption(0, preset), L"&1 " + c.english + L" : guide") << c.kind;
  }
  reru::CSnapData curve;
  curve.kind = reru::CSnapData::kCurve;
  curve.name = L"g";
  reru::SetLanguage(0);
  EXPECT_EQ(TMainForm::SnapPresetCaption(9, curve), L"&0 " + reru::GetMessageText(92) + L" : g");
  // Keeps the check above meaningful: if both languages had the same text, it could not show that
  // the caption follows the language.
  EXPECT_NE(reru::GetMessageText(92), L"Curve");
}

// The snap's guide lines are on the canvas: choosing a preset redraws the document as well as
// the snap bar.
TEST_F(SnapPresetTest, ChoosingAPresetRedrawsTheCanvasAndTheSnapBar) {
  class TRecordingRefresh : public IFormRefresh {
   public:
    void Refresh(TRefreshTarget target, TMDIChild* child) override { seen.push_back({target, child}); }
    std::vector<std::pair<TRefreshTarget, TMDIChild*>> seen;
  };
  TMDIChild* child = OpenDocument();
  SaveRadial(3, L"a");
  SaveRadial(5, L"b");
  auto refresh = std::make_unique<TRecordingRefresh>();
  // The plain pointer is taken before ownership moves to the hooks, as the unique pointer is empty
  // afterwards.
  TRecordingRefresh* recorder = refresh.get();
  // Installed only after both saves, so refreshes caused by saving do not enter the record.
  ShellHooks().refresh = std::move(refresh);
  // The later save, b, is item 0, so item 1 is a with centre x 3.
  form_->FindMenuItem(L"Snap1Item")->Click();
  EXPECT_EQ(ShellHooks().align->centre.x, 3);
  using Seen = std::pair<TRefreshTarget, TMDIChild*>;
  const std::vector<Seen> expected = {{TRefreshTarget::DocumentRedraw, child}, {TRefreshTarget::SnapRefresh, child}};
  // Comparing the whole list also fixes the order and rules out any further refresh.
  EXPECT_EQ(recorder->seen, expected);
}

TEST_F(SnapPresetTest, SavingNeedsADocumentASnapWithGeometryAndAConfirmedName) {
  // No document: the items are hidden and nothing is saved.
  SaveRadial(1, L"a");
  OpenSnapMenu();
  EXPECT_TRUE(Shown(form_->FSnapItems).empty());
  EXPECT_FALSE(form_->FindMenuItem(L"SnapAddItem")->Enabled());

  TMDIChild* child = OpenDocument();
  SaveRadial(1, L"");  // the name dialog cancelled
  EXPECT_TRUE(child->Document()->GetSnaps().empty());

  reru::CMangaAlign& align = *ShellHooks().align;
  struct Case {
    int kind;
    bool enabled;
  };
  // The five kinds that can be saved are the same five that have a caption word above.
  for (const Case c : {Case{reru::SnapNone, false}, Case{reru::SnapParallel, true}, Case{reru::SnapAxis, false},
                       Case{reru::SnapVanishing, true}, Case{reru::SnapRadial, true},
                       Case{reru::SnapConcentric, true}, Case{reru::SnapCurve, true},
                       Case{reru::SnapPerspective3D, false}}) {
    align.snapKind = c.kind;
    OpenSnapMenu();
    EXPECT_EQ(form_->FindMenuItem(L"SnapAddItem")->Enabled(), c.enabled) << c.kind;
  }
  align.snapKind = reru::SnapCurve;
  // The loop has shown that a curve can be saved, so only edit mode can account for the disabled
  // item.
  align.SetEditMode(true);
  OpenSnapMenu();
  EXPECT_FALSE(form_->FindMenuItem(L"SnapAddItem")->Enabled());
}

}  // namespace
