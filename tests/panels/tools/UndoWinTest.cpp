// The undo panel: its bar, the buttons following the active document's history and acting as
// soon as they are pressed, the "Clear Layer" menu and its place below the tool options.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "panels/tools/UndoWin.h"
#include "tests/panels/tools/ToolWindowsFixture.h"

namespace {

class UndoPanel : public tw::ToolWindows {
 protected:
  void SetUp() override {
    tw::ToolWindows::SetUp();
    undo_ = NewForm<TFormUndo>(FormsApp());
    host_->calls.clear();
  }
  void TearDown() override {
    SetPopupMenuScript(nullptr);
    TObject::Free(undo_);
    tw::ToolWindows::TearDown();
  }
  // An edit recorded in the document's history.
  void Edit(tw::Document& doc) { doc.event.GetUndo()->PushResolution(600, 300, "Resolution"); }

  TFormUndo* undo_ = nullptr;
};

TEST_F(UndoPanel, TheBarItsButtonsAndTheirPictures) {
  EXPECT_EQ(undo_->BorderStyle(), bsNone);
  EXPECT_EQ(undo_->FormStyle(), fsStayOnTop);
  EXPECT_EQ(undo_->Color(), clSkyBlue);
  EXPECT_EQ(undo_->ClientWidth(), 96);
  EXPECT_EQ(undo_->ClientHeight(), undo_->ToolBar->Height());
  EXPECT_EQ(undo_->ToolBar->BoundsRect(), (TRect{24, 0, 95, 24}));
  EXPECT_FALSE(undo_->Image->Visible());
  ASSERT_EQ(undo_->ToolBar->ButtonCount(), 3);
  const TToolButton* buttons[] = {undo_->ToolButtonUndo, undo_->ToolButtonRedo, undo_->ToolButtonMenu};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(undo_->ToolBar->Buttons(i), buttons[i]);
    EXPECT_EQ(buttons[i]->ImageIndex(), i);
  }
  // Three pictures of our own, each with ink, none the same as another.
  ASSERT_EQ(undo_->ImageList->Count(), 3);
  std::vector<int> inked;
  for (int i = 0; i < 3; ++i) {
    const reru::CImage32& p = *undo_->ImageList->Picture(i);
    int ink = 0;
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) ink += (p.GetPixel(x, y) >> 24) > 128 ? 1 : 0;
    }
    EXPECT_GT(ink, 8) << i;
    inked.push_back(ink);
  }
  // Undo and redo mirror each other: equal ink, different pictures.
  EXPECT_EQ(inked[0], inked[1]);
  EXPECT_NE(undo_->ImageList->Picture(0)->GetPixel(2, 5), undo_->ImageList->Picture(1)->GetPixel(2, 5));
  EXPECT_FALSE(undo_->ToolButtonUndo->Enabled());
  EXPECT_FALSE(undo_->ToolButtonRedo->Enabled());
}

TEST_F(UndoPanel, ButtonsFollowTheHistoryAndActAtThePress) {
  // No document: both off.
  undo_->UpdateButtons();
  EXPECT_FALSE(undo_->ToolButtonUndo->Enabled());
  EXPECT_FALSE(undo_->ToolButtonRedo->Enabled());

  tw::Document& doc = OpenDocument();
  undo_->UpdateButtons();
  EXPECT_FALSE(undo_->ToolButtonUndo->Enabled());
  Edit(doc);
  undo_->UpdateButtons();
  EXPECT_TRUE(undo_->ToolButtonUndo->Enabled());
  EXPECT_FALSE(undo_->ToolButtonRedo->Enabled());

  // A press runs the main window's command, any button, without waiting for the release.
  undo_->ToolButtonUndoMouseDown(undo_->ToolButtonUndo, mbRight, TShiftState(), 4, 4);
  undo_->ToolButtonRedoMouseDown(undo_->ToolButtonRedo, mbLeft, TShiftState(), 4, 4);
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"undo", "redo"}));
  // The same through the button's own press; a disabled button takes none.
  host_->calls.clear();
  undo_->ToolButtonRedo->SetEnabled(false);
  undo_->ToolButtonUndo->OnMouseDown(undo_->ToolButtonUndo, mbLeft, TShiftState(), 3, 3);
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"undo"}));

  // After a step back both directions are open.
  std::int32_t kind = -1;
  reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, &doc.window, &doc.engine, &doc.view, doc.event.GetUndo(), kind);
  ASSERT_NE(kind, -1);
  undo_->UpdateButtons();
  EXPECT_FALSE(undo_->ToolButtonUndo->Enabled());
  EXPECT_TRUE(undo_->ToolButtonRedo->Enabled());

  // While a stroke is under way nothing can be stepped through.
  host_->stroke = true;
  undo_->UpdateButtons();
  EXPECT_FALSE(undo_->ToolButtonRedo->Enabled());
}

TEST_F(UndoPanel, ClearLayerMenu) {
  TMenuItem* offered = nullptr;
  bool enabledWhenShown = true;
  SetPopupMenuScript([&](TPopupMenu* menu, int, int) -> TMenuItem* {
    EXPECT_EQ(menu, undo_->PopupMenu);
    offered = undo_->ItemClearLayer;
    enabledWhenShown = undo_->ItemClearLayer->Enabled();
    return enabledWhenShown ? undo_->ItemClearLayer : nullptr;
  });
  // No document: offered, but off.
  undo_->ToolButtonMenuClick(undo_->ToolButtonMenu);
  ASSERT_NE(offered, nullptr);
  EXPECT_FALSE(enabledWhenShown);
  EXPECT_EQ(undo_->ItemClearLayer->Caption(), L"Clear Layer");
  EXPECT_TRUE(host_->calls.empty());

  OpenDocument();
  host_->floating = true;  // a floating transform would lose what floats
  undo_->ToolButtonMenuClick(undo_->ToolButtonMenu);
  EXPECT_FALSE(enabledWhenShown);
  host_->floating = false;
  undo_->ToolButtonMenuClick(undo_->ToolButtonMenu);
  EXPECT_TRUE(enabledWhenShown);
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"after edit", "clear"}));

  // The Chinese interface reads the same; the Japanese one keeps its own text.
  for (int language : {2, 0}) {
    TObject::Free(undo_);
    reru::SetLanguage(language);
    undo_ = NewForm<TFormUndo>(FormsApp());
    undo_->ToolButtonMenuClick(undo_->ToolButtonMenu);
    EXPECT_EQ(undo_->ItemClearLayer->Caption() == L"Clear Layer", language != 0) << language;
  }
  reru::SetLanguage(1);
}

// The options window's frame on the desk: its title bar and borders come on top of its inside.
TRect FrameRect(const TForm& form) {
  return {form.Left(), form.Top(), form.Left() + form.Width(), form.Top() + form.FrameExtraHeight() + form.Height()};
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TEST_F(UndoPanel, PlacedBelowTheToolOptionsAndKeptInTheSettings) {
  const int left = control_->Left() + control_->Width() / 2 - undo_->Width() / 2;
  EXPECT_EQ(undo_->Left(), left);
  // 20 pixels below the options window's frame at its tallest (the bucket's and the wand's panels).
  EXPECT_EQ(control_->TallestClientHeight(), 162 + 32);
  EXPECT_EQ(undo_->Top(), control_->Top() + control_->FrameExtraHeight() + 194 + 20);
  EXPECT_TRUE(undo_->Visible());
  EXPECT_TRUE(undo_->visibleSetting);

  TCloseAction action = caHide;
  undo_->FormClose(undo_, action);
  undo_->SetBounds(410, 515, undo_->Width(), undo_->Height());
  undo_->SaveSettings();
  std::int32_t l = 0, t = 0;
  bool visible = true;
  ASSERT_TRUE(host_->config.GetNum("UndoWindow", "Left", l));
  ASSERT_TRUE(host_->config.GetNum("UndoWindow", "Top", t));
  ASSERT_TRUE(host_->config.GetBool("UndoWindow", "Visible", visible));
  EXPECT_EQ(l, 410);
  EXPECT_EQ(t, 515);
  EXPECT_FALSE(visible);
  TObject::Free(undo_);
  undo_ = NewForm<TFormUndo>(FormsApp());
  EXPECT_EQ(undo_->Left(), 410);
  EXPECT_EQ(undo_->Top(), 515);
  EXPECT_FALSE(undo_->Visible());
  undo_->PlaceDefault();
  EXPECT_TRUE(undo_->Visible());
  EXPECT_EQ(undo_->Left(), left);

  // A press on the grip asks the desktop to move the bar (offscreen there is no such desktop,
  // and the bar stays where it is); other buttons do nothing.
  undo_->FormMouseDown(undo_, mbLeft, TShiftState(), 5, 5);
  undo_->FormMouseDown(undo_, mbRight, TShiftState(), 5, 5);
  EXPECT_EQ(undo_->Left(), left);
}

// The bar stays on top of the options window, which takes the size of each tool's panel: no
// tool's options may end up under it. It used to sit 20 pixels below the window's inside as the
// brush left it, so the bar covered the frame's last pixels and the bucket's last rows.
TEST_F(UndoPanel, NoToolsOptionsEndUpUnderTheBar) {
  reru::CMangaTool& tool = reru::GetMangaTool();
  const reru::CMangaTool before = tool;
  tool.SetBrush();
  control_->ShowToolPanel();
  undo_->PlaceDefault();
  const TRect bar = undo_->BoundsRect();
  using Choose = void (reru::CMangaTool::*)();
  for (Choose choose : {&reru::CMangaTool::SetBrush, &reru::CMangaTool::SetStamp, &reru::CMangaTool::SetEraser,
                        &reru::CMangaTool::SetDot, &reru::CMangaTool::SetBucket, &reru::CMangaTool::SetFillRect,
                        &reru::CMangaTool::SetGrad, &reru::CMangaTool::SetSelectMagic, &reru::CMangaTool::SetSelectPen,
                        &reru::CMangaTool::SetSelectRect, &reru::CMangaTool::SetObject, &reru::CMangaTool::SetSpoit,
                        &reru::CMangaTool::SetMove, &reru::CMangaTool::SetDivide, &reru::CMangaTool::SetText}) {
    (tool.*choose)();
    control_->ShowToolPanel();
    EXPECT_LE(control_->ClientHeight(), control_->TallestClientHeight());
    EXPECT_FALSE(Overlap(FrameRect(*control_), bar)) << "options " << control_->ClientHeight() << " high";
  }
  tool = before;
  control_->ShowToolPanel();
}

// On a desk too short for the column of tool windows, the layer panel stands right below where
// the options window's tallest panel ends: the bar then takes the nearest place that covers neither
// the options of any tool nor that window, on the desk.
TEST_F(UndoPanel, WhereTheColumnIsFullTheBarStandsClearOfEveryToolWindow) {
  TForm* layer = NewForm<TForm>(FormsApp(), fsStayOnTop, bsSizeToolWin);
  const int optionsBottom = control_->Top() + control_->FrameExtraHeight() + control_->TallestClientHeight();
  layer->SetBounds(control_->Left(), optionsBottom + 8, 230, 300);
  layer->Show();
  undo_->PlaceDefault();
  const TRect bar = undo_->BoundsRect();
  const TRect desk = host_->FrameRect();
  EXPECT_TRUE(bar.Left >= desk.Left && bar.Top >= desk.Top && bar.Right <= desk.Right && bar.Bottom <= desk.Bottom);
  EXPECT_FALSE(Overlap(FrameRect(*layer), bar));
  const TRect tallest{control_->Left(), control_->Top(), control_->Left() + control_->Width(), optionsBottom};
  EXPECT_FALSE(Overlap(tallest, bar));
  // Not far off: the nearest such place, here beside the two windows.
  EXPECT_LT(std::abs(bar.Top - optionsBottom), 300);
  TObject::Free(layer);
}

}  // namespace
