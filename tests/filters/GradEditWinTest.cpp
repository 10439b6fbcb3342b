// The gradient dialog in both of its modes: the built-in list, the stop buttons' rules, the stop
// editor driven by the mouse, the tool's ramp following edits made from the tool options, and the
// gradient map filter's preview, apply and double-click cancel.

#include "filters/GradEditWin.h"

#include "filters/FilterDialogs.h"
#include "filters/engine/GradientMapFilter.h"
#include "input/state/MangaControl.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolbarWin.h"
#include "forms/Dialogs.h"
#include "tests/filters/FilterDialogFixture.h"

namespace {

class GradientDialog : public fd::FilterDialogs {
 protected:
  void TearDown() override {
    SetColorDialogScript(nullptr);
    fd::FilterDialogs::TearDown();
  }
  // The marker of stop i in the stop editor's coordinates.
  static int MarkerX(TFormGradEdit* form, int i) {
    return 10 + static_cast<int>(form->gradEdit.StripWidth() * form->CurrentMaker()->AnchorAt(i).pos);
  }
  static int MarkerY(TFormGradEdit* form) { return form->PaintBox->Height() / 2; }
  void PickStop(TFormGradEdit* form, int i) {
    form->PaintBoxMouseDown(form->PaintBox, mbLeft, TShiftState(), MarkerX(form, i), MarkerY(form));
    form->PaintBoxMouseUp(form->PaintBox, mbLeft, TShiftState(), MarkerX(form, i), MarkerY(form));
  }
  void PickRow(TFormGradEdit* form, int row) {
    form->FormMouseDown(form, mbLeft, TShiftState(), 20, row * 30 + 10);
  }
  static void OpenGradmap() { TFormGradEdit::Run(); }
};

TEST_F(GradientDialog, StartsWithFifteenGradientsInEditMode) {
  auto* form = Make<TFormGradEdit>();
  ASSERT_EQ(form->presets.size(), 15u);
  EXPECT_EQ(form->presets[0].GetName(), L"黒～前景色～白");
  EXPECT_EQ(form->presets[14].GetName(), L"Pastel Stripe 2");
  EXPECT_EQ(form->presets[14].GetShape(), 1);
  EXPECT_EQ(form->EditName->Text(), L"黒～前景色～白");
  EXPECT_FALSE(form->filterMode);
  EXPECT_FALSE(form->BitBtnOk->Visible());
  EXPECT_EQ(form->Caption(), L"Gradient Edit");
  // Stop 0 of a foreground stop list: the first stop is selected, so nothing removes it.
  EXPECT_TRUE(form->RadioButtonSpec->Checked());
  EXPECT_FALSE(form->ButtonRemoveAnchor->Enabled());
  EXPECT_TRUE(form->ButtonAddAnchor->Enabled());
  PickRow(form, 1);
  EXPECT_EQ(form->EditName->Text(), L"前景色～黒～背景色");
  EXPECT_TRUE(form->RadioButtonFore->Checked());
}

TEST_F(GradientDialog, RemovalNeedsThreeStopsAndNeverTakesAnEnd) {
  auto* form = Make<TFormGradEdit>();
  reru::CGradMapMaker32& g = *form->CurrentMaker();
  ASSERT_EQ(g.GetAnchorCount(), 3);
  PickStop(form, 2);
  EXPECT_EQ(form->gradEdit.SelectedStop(), 2);
  EXPECT_FALSE(form->ButtonRemoveAnchor->Enabled());
  EXPECT_FALSE(form->ButtonAddAnchor->Enabled());
  EXPECT_FALSE(form->ComboBoxNext->Enabled());
  // The handlers hold the same rules as the buttons.
  form->ButtonRemoveAnchorClick(form->ButtonRemoveAnchor);
  form->ButtonAddAnchorClick(form->ButtonAddAnchor);
  EXPECT_EQ(g.GetAnchorCount(), 3);
  PickStop(form, 1);
  EXPECT_TRUE(form->ButtonRemoveAnchor->Enabled());
  form->ButtonRemoveAnchorClick(form->ButtonRemoveAnchor);
  ASSERT_EQ(g.GetAnchorCount(), 2);
  EXPECT_DOUBLE_EQ(g.AnchorAt(0).pos, 0.0);
  EXPECT_DOUBLE_EQ(g.AnchorAt(1).pos, 1.0);
  // Two stops left: the selection now sits on the last one, and nothing more goes.
  EXPECT_FALSE(form->ButtonRemoveAnchor->Enabled());
  form->ButtonRemoveAnchorClick(form->ButtonRemoveAnchor);
  EXPECT_EQ(g.GetAnchorCount(), 2);
  // Adding after the first stop puts a mean-coloured stop halfway.
  PickStop(form, 0);
  form->ButtonAddAnchorClick(form->ButtonAddAnchor);
  ASSERT_EQ(g.GetAnchorCount(), 3);
  EXPECT_DOUBLE_EQ(g.AnchorAt(1).pos, 0.5);
  EXPECT_EQ(g.AnchorAt(1).kind, 2u);
  EXPECT_EQ(g.AnchorAt(1).color, 0xFF7F7F7Fu);
}

TEST_F(GradientDialog, StopsDragBetweenTheirNeighboursAndTheEndsStayPut) {
  auto* form = Make<TFormGradEdit>();
  reru::CGradMapMaker32& g = *form->CurrentMaker();
  const int w = form->gradEdit.StripWidth();
  const int y = MarkerY(form);
  form->PaintBoxMouseDown(form->PaintBox, mbLeft, TShiftState(), MarkerX(form, 1), y);
  EXPECT_EQ(form->PaintBox->Cursor(), crHSplit);
  form->PaintBoxMouseMove(form->PaintBox, TShiftState() << ssLeft, 10 + w / 4, y);
  EXPECT_NEAR(g.AnchorAt(1).pos, 0.25, 1.0 / w);
  // Onto the last stop: it stays where it was.
  form->PaintBoxMouseMove(form->PaintBox, TShiftState() << ssLeft, 10 + w, y);
  EXPECT_NEAR(g.AnchorAt(1).pos, 0.25, 1.0 / w);
  form->PaintBoxMouseUp(form->PaintBox, mbLeft, TShiftState(), 10 + w, y);
  // The first stop, selected, shows that it cannot go anywhere.
  form->PaintBoxMouseDown(form->PaintBox, mbLeft, TShiftState(), MarkerX(form, 0), y);
  EXPECT_EQ(form->PaintBox->Cursor(), crNo);
  form->PaintBoxMouseMove(form->PaintBox, TShiftState() << ssLeft, 10 + w / 8, y);
  form->PaintBoxMouseUp(form->PaintBox, mbLeft, TShiftState(), 10 + w / 8, y);
  EXPECT_DOUBLE_EQ(g.AnchorAt(0).pos, 0.0);
}

TEST_F(GradientDialog, TheColourChooserServesOnlyStopsOfTheirOwnColour) {
  auto* form = Make<TFormGradEdit>();
  int asked = 0;
  SetColorDialogScript([&](TColor& colour) {
    ++asked;
    EXPECT_EQ(colour, 0x00000000u);  // stop 0 of the first gradient is black
    colour = 0x00C08040u;            // blue 0xC0, green 0x80, red 0x40
    return true;
  });
  form->PaintBoxColorMouseDown(form->PaintBoxColor, mbLeft, TShiftState(), 5, 5);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(form->CurrentMaker()->AnchorAt(0).color, 0xFF4080C0u);
  // Stop 1 takes the foreground: no chooser.
  PickStop(form, 1);
  form->PaintBoxColorMouseDown(form->PaintBoxColor, mbLeft, TShiftState(), 5, 5);
  EXPECT_EQ(asked, 1);
  // Its kind changed by the radio buttons.
  form->RadioButtonSpec->SetChecked(true);
  EXPECT_EQ(form->CurrentMaker()->AnchorAt(1).kind, 2u);
}

TEST_F(GradientDialog, AnEditFromTheToolOptionsChangesTheToolsRampAtOnce) {
  Make<TFormResource>();
  auto* toolbar = Make<TFormToolbar>();
  auto* control = Make<TFormControl>();
  auto* form = Make<TFormGradEdit>();
  toolbar->SelectTool(13, false);
  reru::CMangaControl& state = host_->control;
  bool edited = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(form->filterMode);
    // The press chose the custom gradient: the tool's ramp is the first gradient's.
    EXPECT_EQ(state.gradColor, 3);
    ASSERT_NE(state.gradMap.GetTable(), nullptr);
    EXPECT_EQ(state.gradMap.GetTable()[0], 0xFF000000u);
    // The first stop turned into the background colour, with the dialog still open.
    state.backColor = 0x00FF00u;
    form->RadioButtonBG->SetChecked(true);
    EXPECT_EQ(state.gradMap.GetTable()[0], 0xFF00FF00u);
    // Another gradient from the list, likewise.
    PickRow(form, 3);
    EXPECT_EQ(state.gradMap.GetTable()[0], 0xFFE00000u);
    EXPECT_EQ(state.gradMap.param2, 1);
    // A colour chosen for a stop reaches the ramp as every other edit does.
    SetColorDialogScript([](TColor& colour) {
      colour = 0x00FF0000u;  // blue in the chooser's order
      return true;
    });
    form->PaintBoxColorMouseDown(form->PaintBoxColor, mbLeft, TShiftState(), 5, 5);
    EXPECT_EQ(state.gradMap.GetTable()[0], 0xFF0000FFu);
    edited = true;
    form->SetModalResult(mrCancel);
  });
  control->PaintBoxGradMouseDown(control->PaintBoxGrad, mbLeft, TShiftState(), 5, 5);
  EXPECT_TRUE(edited);
  // The edits stay after the editor closes.
  EXPECT_EQ(form->presets[0].AnchorAt(0).kind, 1u);
  EXPECT_EQ(Steps(), 0);
}

TEST_F(GradientDialog, TheFilterPreviewsEveryChangeAndOkMapsTheLayer) {
  auto* form = Make<TFormGradEdit>();
  host_->control.foreColor = 0x0000FFu;
  const std::uint32_t red = Layer()->GetTile32().GetPixel(100, 100);
  Run(form, &OpenGradmap, [&] {
    EXPECT_TRUE(form->filterMode);
    EXPECT_TRUE(form->BitBtnOk->Visible());
    EXPECT_EQ(form->Caption(), L"Gradient Map");
    const int before = host_->Redraws();
    PickStop(form, 1);  // the release previews
    form->ComboBoxNext->SetItemIndex(2);
    form->ComboBoxNextSelect(form->ComboBoxNext);
    EXPECT_EQ(host_->Redraws(), before + 2);
    // Adding and removing a stop change the map too, so both preview again.
    form->ButtonAddAnchorClick(form->ButtonAddAnchor);
    EXPECT_EQ(form->CurrentMaker()->GetAnchorCount(), 4);
    EXPECT_EQ(host_->Redraws(), before + 3);
    PickStop(form, 2);
    form->ButtonRemoveAnchorClick(form->ButtonRemoveAnchor);
    EXPECT_EQ(form->CurrentMaker()->GetAnchorCount(), 3);
    EXPECT_EQ(host_->Redraws(), before + 5);
    return mrOk;
  });
  EXPECT_EQ(LastLabel(), "Filter (Gradient Map)");
  reru::CGradMap<reru::TBpp32> ramp;
  ASSERT_TRUE(form->CurrentMaker()->Make(ramp, 0xFF0000FFu, host_->control.GetBackColor()));
  EXPECT_EQ(Layer()->GetTile32().GetPixel(100, 100), reru::GradmapPixel(red, ramp.GetTable()));
  EXPECT_NE(Layer()->GetTile32().GetPixel(100, 100), red);
  EXPECT_EQ(Layer()->GetTile32().GetPixel(5, 5) >> 24, 0u);
  // Closed again: edit mode, no buttons.
  EXPECT_FALSE(form->filterMode);
  EXPECT_FALSE(form->BitBtnOk->Visible());
  EXPECT_EQ(form->Caption(), L"Gradient Edit");
}

TEST_F(GradientDialog, ADoubleClickOnTheListCancelsTheFilterAndKeepsTheEdits) {
  auto* form = Make<TFormGradEdit>();
  const std::uint32_t red = Layer()->GetTile32().GetPixel(100, 100);
  QTimer::singleShot(0, [&] {
    PickStop(form, 1);
    form->RadioButtonBG->SetChecked(true);
    PickRow(form, 2);
    form->FormDblClick(form);
  });
  EXPECT_TRUE(RunFilterDialog(11));
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(Layer()->GetTile32().GetPixel(100, 100), red);
  EXPECT_FALSE(View().GetFilter()->IsPreviewing());
  EXPECT_EQ(form->gradList.SelectedIndex(), 2);
  EXPECT_EQ(form->presets[0].AnchorAt(1).kind, 1u);
  // A double click whose press was beside the list does nothing.
  form->FormMouseDown(form, mbLeft, TShiftState(), 300, 20);
  form->FormDblClick(form);
  EXPECT_FALSE(form->Visible());
}

}  // namespace
