/*
 * Drives the tool options window through the toolbar, its controls and its event handlers, and
 * checks the enabled controls, the tool state in host_->control and the requests logged in
 * host_->calls. Choosing a tool on the toolbar selects the panel and refreshes what is enabled;
 * changed options reach the tool state through ApplyToControl or the timer's handler, while some
 * handlers write at once. Setting a list index in code is followed by a direct call of the select
 * handler where the reaction to a pick matters. The call log is shared by a whole test, so it is
 * cleared before a step whose requests are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "brush/BrushKinds.h"
#include "tests/panels/tools/ToolWindowsFixture.h"
#include "tests/forms/DesktopMessages.h"
#include "tests/forms/TypedKeys.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

using ToolOptions = tw::ToolWindows;

// Collects the visible panels in the order of PanelsInHideOrder, so an expected list has to use
// that order too. On the way it checks that visible and enabled go together, since a hidden panel
// left enabled could still take the keyboard. A mismatch is reported with the panel's name and the
// loop goes on.
std::vector<TPanel*> Shown(TFormControl& form) {
  std::vector<TPanel*> out;
  for (TPanel* p : form.PanelsInHideOrder()) {
    EXPECT_EQ(p->Visible(), p->Enabled()) << std::string(p->Name.begin(), p->Name.end());
    if (p->Visible()) out.push_back(p);
  }
  return out;
}

// Goes through the toolbar's tool indices and checks which panel each one brings up. Several tools
// share a panel, for example 4 and 9 the fill panel, and 23 to 25 the empty one, so the table
// pairs index and panel and can't be replaced by a formula.
TEST_F(ToolOptions, EachToolShowsItsPanelAndTheWindowTakesItsSize) {
  const struct {
    int index;
    // A pointer to member names the panel without needing a window; it is joined with control_
    // inside the loop.
    TPanel* TFormControl::*panel;
    int height;
  } cases[] = {
      {0, &TFormControl::PanelBrush, 142},     {1, &TFormControl::PanelErase, 148},
      {2, &TFormControl::PanelDot, 97},        {3, &TFormControl::PanelStamp, 177},
      {4, &TFormControl::PanelFill, 161},      {9, &TFormControl::PanelFill, 161},
      {10, &TFormControl::PanelPath, 126},     {11, &TFormControl::PanelDiv, 126},
      {12, &TFormControl::PanelBucket, 194},   {13, &TFormControl::PanelGrad, 162},
      {14, &TFormControl::PanelText, 68},      {15, &TFormControl::PanelMove, 121},
      {16, &TFormControl::PanelSelect, 113},   {19, &TFormControl::PanelSelect, 113},
      {20, &TFormControl::PanelWand, 194},     {21, &TFormControl::PanelSelectPen, 111},
      {22, &TFormControl::PanelSpoit, 91},     {23, &TFormControl::PanelNone, 65},
      {24, &TFormControl::PanelNone, 65},      {25, &TFormControl::PanelNone, 65},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Whatever size the user gave the window.
    control_->SetClientSize(400, 420);
    toolbar_->SelectTool(c.index, false);
    EXPECT_EQ(control_->ClientWidth(), 185);
    EXPECT_EQ(control_->ClientHeight(), c.height);
    TPanel* panel = control_->*c.panel;
    const std::vector<TPanel*> shown = Shown(*control_);
    // Tools 0 to 3 draw strokes and show the stroke shape panel first, which pushes their own
    // panel down from 32 to 60. The other tools have one panel, right below the header.
    if (c.index <= 3) {
      EXPECT_EQ(shown, (std::vector<TPanel*>{control_->PanelBrushType, panel}));
      EXPECT_EQ(panel->Top(), 60);
    } else {
      EXPECT_EQ(shown, std::vector<TPanel*>{panel});
      EXPECT_EQ(panel->Top(), 32);
    }
    EXPECT_EQ(panel->Width(), 185);
  }
}

// Pins down the window as it is created, before a user or a stored setting touches it. Other tests
// and the settings rely on these values as their starting point, so a change here moves their
// expected numbers too.
TEST_F(ToolOptions, CreationValuesOfTheControls) {
  EXPECT_EQ(control_->Caption(), L"Option");
  EXPECT_FALSE(control_->TimerUpdate->Enabled());
  EXPECT_EQ(control_->TimerUpdate->Interval(), 250);
  EXPECT_EQ(control_->LabelTool->Left(), 36);
  EXPECT_EQ(control_->PaintBoxTool->Left(), 4);
  EXPECT_EQ(control_->PaintBoxTool->Width(), 24);
  EXPECT_EQ(control_->PaintBoxTool->Height(), 22);
  const std::vector<std::wstring> shapes = {L"Freehand", L"Line",    L"Polyline", L"Polygon",
                                            L"Rectangle", L"Ellipse", L"Curve"};
  // Stops the test when the count is wrong, because the loop below reads seven items by index.
  ASSERT_EQ(control_->ComboBoxBrushType->Count(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(control_->ComboBoxBrushType->Item(i), shapes[size_t(i)]);
  EXPECT_EQ(control_->ComboBoxBrushType->ItemIndex(), 0);
  // The entries are the numbers 0 to 40, so an index is also the stabiliser's strength: entry 17
  // reaches the tool state as 17.
  ASSERT_EQ(control_->ComboBoxBrushBuffer->Count(), 41);
  EXPECT_EQ(control_->ComboBoxBrushBuffer->Item(40), L"40");
  EXPECT_EQ(control_->ComboBoxBrushBuffer->ItemIndex(), 0);
  EXPECT_EQ(control_->ComboBoxStampMode->Item(1), L"Pattern");
  EXPECT_EQ(control_->ComboBoxStampMode->ItemIndex(), 1);
  EXPECT_EQ(control_->ComboBoxStampType->Item(2), L"Dither");
  EXPECT_EQ(control_->ComboBoxStampType->ItemIndex(), 1);
  EXPECT_EQ(control_->ComboBoxBucketType->Item(1), L"Active Layer");
  EXPECT_EQ(control_->ComboBoxWandType->ItemIndex(), 0);
  EXPECT_EQ(control_->ComboBoxBucketLeak->Item(4), L"+++++");
  EXPECT_EQ(control_->ComboBoxBucketLeak->ItemIndex(), 1);
  EXPECT_EQ(control_->ComboBoxWandLeak->ItemIndex(), 1);
  // The list stays disabled as long as its "leak" box is off, though it already has entry 1 chosen
  // for when the box is checked.
  EXPECT_FALSE(control_->ComboBoxBucketLeak->Enabled());
  EXPECT_EQ(control_->ComboBoxGradColor->Item(3), L"Custom");
  EXPECT_EQ(control_->ComboBoxGradType->Item(1), L"Circle");
  EXPECT_EQ(control_->ComboBoxGradWrap->Item(2), L"Mirror");
  EXPECT_EQ(control_->PaintBoxGrad->Cursor(), crHandPoint);
  EXPECT_EQ(control_->UpDownDot->Position(), 1);
  EXPECT_EQ(control_->UpDownDot->Max, 3);
  EXPECT_EQ(control_->UpDownFillAlpha->Position(), 100);
  EXPECT_EQ(control_->EditFillAlpha->Text(), L"100");
  EXPECT_EQ(control_->EditFillWidth->Text(), L"15");
  // This position is not the width. It is a resting place away from both ends, so the arrows can
  // report a direction each time while the width itself lives in the edit box.
  EXPECT_EQ(control_->UpDownFillWidth->Position(), 5000);
  EXPECT_EQ(control_->ComboBoxFillRound->Text(), L"100");
  EXPECT_EQ(control_->UpDownFillRound->Increment, 5);
  EXPECT_EQ(control_->UpDownBucketExtend->Min, -32);
  EXPECT_EQ(control_->UpDownDivWidth->Position(), 4);
  EXPECT_EQ(control_->EditDivHeight->Text(), L"4");
  EXPECT_FALSE(control_->ButtonLayerDone->Enabled());
  EXPECT_EQ(control_->ButtonLayerDone->Width(), 167);
  EXPECT_TRUE(control_->CheckBoxBrushBezier->Checked());
  EXPECT_TRUE(control_->CheckBoxBucketProtect->Checked());
  EXPECT_TRUE(control_->CheckBoxSpoitDraft->Checked());
  EXPECT_TRUE(control_->RadioButtonSelectPen->Checked());
  EXPECT_TRUE(control_->RadioButtonVertex->Checked());
  // Environment gaps by default: the panel's own are off.
  toolbar_->SelectTool(11, false);
  // The box for the environment's gaps starts checked, which disables the panel's own values;
  // unchecking it enables them at once, with no further call.
  EXPECT_FALSE(control_->EditDivWidth->Enabled());
  control_->CheckBoxEnvDiv->SetChecked(false);
  EXPECT_TRUE(control_->EditDivWidth->Enabled());
  EXPECT_TRUE(control_->ComboBoxDivHeightUnit->Enabled());
  // Both tolerances start at 1.
  EXPECT_EQ(control_->LabelBucketToleValue->Caption(), L"1");
  EXPECT_EQ(control_->LabelWandToleValue->Caption(), L"1");
  // The label and the tool state must agree from the start, since the bars write both while they
  // are dragged. 1 is also the lowest value a bar gives.
  EXPECT_EQ(host_->control.bucketTolerance, 1);
  EXPECT_EQ(host_->control.wandTolerance, 1);
  // The bars and previews at their paint boxes' sizes.
  EXPECT_EQ(control_->fillAlphaBar.View().Width(), 62);
  EXPECT_EQ(control_->fillAlphaBar.View().Height(), 18);
  EXPECT_EQ(control_->bucketToleranceBar.View().Width(), 90);
  EXPECT_EQ(control_->stampPreview2.Width(), 50);
  EXPECT_EQ(control_->gradPreview.Width(), 168);
  EXPECT_EQ(control_->gradPreview.Height(), 40);
  EXPECT_DOUBLE_EQ(control_->fillAlphaBar.GetValue(0), 100.0);
  // Hooked controls pass their keys on to the document. Adding or removing one changes this count,
  // and an edit box must stay out of the list or typing into it would be lost to the document.
  EXPECT_EQ(control_->HookedControls().size(), 45u);
}

// A rectangle with square corners has no slanted or curved edge, so anti-aliasing is offered just
// when "Round" is checked. Checking the box in code updates the panel at once, without
// UpdateToolPanel.
TEST_F(ToolOptions, RectangleSelectionWithoutRoundDisablesAntiAliasing) {
  toolbar_->SelectTool(16, false);
  EXPECT_FALSE(control_->CheckBoxSelectAA->Enabled());
  EXPECT_TRUE(control_->CheckBoxSelectAspect->Enabled());
  EXPECT_FALSE(control_->CheckBoxSelectOddEven->Enabled());
  control_->CheckBoxSelectRound->SetChecked(true);
  EXPECT_TRUE(control_->CheckBoxSelectAA->Enabled());
  control_->CheckBoxSelectRound->SetChecked(false);
  EXPECT_FALSE(control_->CheckBoxSelectAA->Enabled());
  // Picking a ratio checks "Round".
  control_->ComboBoxSelectRound->SetItemIndex(2);
  // The handler is called directly to stand for the user's pick. It checks "Round" itself, and
  // that in turn enables anti-aliasing.
  control_->ComboBoxSelectRoundSelect(control_->ComboBoxSelectRound);
  EXPECT_TRUE(control_->CheckBoxSelectRound->Checked());
  EXPECT_TRUE(control_->CheckBoxSelectAA->Enabled());
  // The list holds percentages and the tool state a fraction: entry 2 arrives as 0.6. In the fill
  // panel's round list entry 1 arrives as 0.8.
  EXPECT_DOUBLE_EQ(host_->control.selectRoundRatio, 0.6);
  // Other selection tools: the ellipse has no corners, the lasso no box.
  toolbar_->SelectTool(17, false);
  EXPECT_TRUE(control_->CheckBoxSelectAA->Enabled());
  EXPECT_FALSE(control_->CheckBoxSelectRound->Enabled());
  toolbar_->SelectTool(19, false);
  EXPECT_TRUE(control_->CheckBoxSelectOddEven->Enabled());
  EXPECT_FALSE(control_->CheckBoxSelectCenter->Enabled());
}

// Each row tells which groups of controls a fill shape uses, and the edit, unit list and label of
// a group have to switch together. The rows count on "Round" being unchecked, as it is at
// creation.
TEST_F(ToolOptions, FillPanelEnablesWhatEachShapeUses) {
  const struct {
    int index;
    bool width, round, box, oddEven, aa;
  } cases[] = {
      {4, false, true, true, false, false},  // a square-cornered rectangle has no edge to smooth
      {5, false, false, true, false, true},  {6, false, true, false, true, true},
      {7, true, false, false, false, true},  {8, true, false, false, false, true},
      {9, true, false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    toolbar_->SelectTool(c.index, false);
    EXPECT_EQ(control_->EditFillWidth->Enabled(), c.width);
    EXPECT_EQ(control_->ComboBoxFillWidth->Enabled(), c.width);
    EXPECT_EQ(control_->LabelFillWidth->Enabled(), c.width);
    EXPECT_EQ(control_->CheckBoxFillRound->Enabled(), c.round);
    EXPECT_EQ(control_->UpDownFillRound->Enabled(), c.round);
    EXPECT_EQ(control_->LabelFillRoundRatePercent->Enabled(), c.round);
    EXPECT_EQ(control_->CheckBoxFillAspect->Enabled(), c.box);
    EXPECT_EQ(control_->CheckBoxFillCenter->Enabled(), c.box);
    EXPECT_EQ(control_->CheckBoxFillOddEven->Enabled(), c.oddEven);
    EXPECT_EQ(control_->CheckBoxFillAA->Enabled(), c.aa);
  }
  // Back to the rectangle, whose anti-aliasing was off in the table. Picking a ratio checks
  // "Round", and the rounded corners then give it an edge to smooth.
  toolbar_->SelectTool(4, false);
  control_->ComboBoxFillRound->SetItemIndex(1);
  control_->ComboBoxFillRoundSelect(control_->ComboBoxFillRound);
  EXPECT_TRUE(control_->CheckBoxFillRound->Checked());
  EXPECT_TRUE(control_->CheckBoxFillAA->Enabled());
  EXPECT_DOUBLE_EQ(host_->control.fillRoundRatio, 0.8);
}

// The panel looks at the active brush: its kind decides whether dithering is offered, and its own
// correction decides whether the window's stabiliser list counts.
TEST_F(ToolOptions, DitherAndStabiliserFollowTheActiveBrush) {
  reru::CBrushInfo brush;
  // The tool state keeps this pointer, which is why later changes to the local brush are seen
  // without setting it again. It must be taken back before the brush goes out of scope.
  host_->control.SetBrushInfo(&brush);
  const struct {
    int kind;
    bool dither;
  } cases[] = {{reru::BrushPen, true},    {reru::BrushAir, true},    {reru::BrushBlur, false},
               {reru::BrushFinger, false}, {reru::BrushMix, true},   {reru::BrushScript, false},
               {reru::BrushPattern, false}};
  for (const auto& c : cases) {
    brush.SetKind(c.kind);
    // Selecting the tool again refreshes the panel; changing the brush's kind by itself tells the
    // window nothing.
    toolbar_->SelectTool(0, false);
    EXPECT_EQ(control_->CheckBoxBrushDither->Enabled(), c.dither) << c.kind;
  }
  // A correction of 5 is the brush's own and overrides the window, so the list is disabled. With
  // -1 the brush has none and the list applies again.
  brush.correction = 5;
  control_->UpdateToolPanel();
  EXPECT_FALSE(control_->ComboBoxBrushBuffer->Enabled());
  brush.correction = -1;
  control_->UpdateToolPanel();
  EXPECT_TRUE(control_->ComboBoxBrushBuffer->Enabled());
  // The brush is a local variable, so the pointer is cleared before the test ends and the fixture
  // is taken down.
  host_->control.SetBrushInfo(nullptr);
}

// The box and its list act together: the list gives the size of the gap in pixels, the box says
// whether it is used. Checking the box writes to the tool state at once.
TEST_F(ToolOptions, CloseTheGapEnablesItsListAndReachesTheToolState) {
  toolbar_->SelectTool(12, false);
  control_->ComboBoxBucketLeak->SetItemIndex(2);
  control_->CheckBoxBucketLeak->SetChecked(true);
  EXPECT_TRUE(control_->ComboBoxBucketLeak->Enabled());
  // Entry 2 gives 8 pixels. Together with the other checks the entries 1 to 4 stand for 4, 8, 12
  // and 15, so the last one is not a plain multiple of four.
  EXPECT_EQ(host_->control.bucketLeak, 8);
  control_->CheckBoxBucketLeak->SetChecked(false);
  EXPECT_FALSE(control_->ComboBoxBucketLeak->Enabled());
  // Switching the box off keeps the chosen entry for the next time; the tool state gets 0 instead.
  EXPECT_EQ(control_->ComboBoxBucketLeak->ItemIndex(), 2);
  EXPECT_EQ(host_->control.bucketLeak, 0);

  toolbar_->SelectTool(20, false);
  control_->CheckBoxWandLeak->SetChecked(true);
  EXPECT_TRUE(control_->ComboBoxWandLeak->Enabled());
  // The wand's list was not touched, so this is its creation entry 1, which stands for 4 pixels.
  EXPECT_EQ(host_->control.wandLeak, 4);
  // "Refer to selection too" only with the merged picture.
  EXPECT_TRUE(control_->CheckBoxWandRef->Enabled());
  control_->ComboBoxWandType->SetItemIndex(1);
  control_->ComboBoxWandTypeSelect(control_->ComboBoxWandType);
  EXPECT_FALSE(control_->CheckBoxWandRef->Enabled());
}

// Changes the controls first and looks at the tool state after one copy, so two controls wired to
// the wrong fields of each other show up where their values differ. A new option needs a line in
// both halves.
TEST_F(ToolOptions, EveryControlReachesItsToolStateField) {
  reru::CMangaControl& c = host_->control;
  control_->CheckBoxBrushAA->SetChecked(false);
  control_->CheckBoxBrushPress->SetChecked(false);
  control_->CheckBoxBrushDither->SetChecked(true);
  control_->CheckBoxEraseDither->SetChecked(true);
  control_->CheckBoxBrushBezier->SetChecked(false);
  // The text is set and not the up-down, so the copy has to take a number typed into the edit box.
  control_->EditDot->SetText(L"3");
  control_->ComboBoxBrushBuffer->SetItemIndex(17);
  control_->ComboBoxStampMode->SetItemIndex(0);
  control_->ComboBoxStampType->SetItemIndex(0);
  control_->CheckBoxSpoitIgnore->SetChecked(true);
  control_->CheckBoxSpoitDraft->SetChecked(false);
  control_->CheckBoxErasePressureSize->SetChecked(false);
  control_->CheckBoxErasePressureTrans->SetChecked(true);
  control_->CheckBoxEraseFade->SetChecked(true);
  control_->CheckBoxFillAA->SetChecked(false);
  control_->ComboBoxBucketType->SetItemIndex(1);
  control_->EditBucketExtend->SetText(L"-5");
  control_->CheckBoxBucketAA->SetChecked(true);
  control_->CheckBoxBucketProtect->SetChecked(false);
  control_->CheckBoxFillRound->SetChecked(true);
  // A ratio need not be a list entry: the typed 45 is divided by 100 and arrives as 0.45.
  control_->ComboBoxFillRound->SetText(L"45");
  control_->CheckBoxFillOddEven->SetChecked(true);
  control_->CheckBoxFillAspect->SetChecked(true);
  control_->CheckBoxFillCenter->SetChecked(true);
  control_->ComboBoxGradColor->SetItemIndex(2);
  control_->ComboBoxGradType->SetItemIndex(1);
  control_->ComboBoxGradWrap->SetItemIndex(2);
  control_->CheckBoxSelectAA->SetChecked(false);
  control_->ComboBoxWandType->SetItemIndex(1);
  control_->EditWandExtend->SetText(L"7");
  control_->CheckBoxWandRef->SetChecked(false);
  control_->CheckBoxWandAA->SetChecked(true);
  control_->CheckBoxSelectPenAA->SetChecked(false);
  control_->ComboBoxWandLeak->SetItemIndex(4);
  control_->CheckBoxWandLeak->SetChecked(true);
  control_->CheckBoxSelectOddEven->SetChecked(true);
  control_->CheckBoxSelectAspect->SetChecked(true);
  control_->CheckBoxSelectCenter->SetChecked(true);
  control_->CheckBoxSelectRound->SetChecked(true);
  control_->ComboBoxSelectRound->SetText(L"20");
  control_->CheckBoxEnvDiv->SetChecked(false);
  control_->EditDivWidth->SetText(L"12");
  control_->EditDivHeight->SetText(L"9");
  control_->ComboBoxDivWidthUnit->SetItemIndex(1);
  control_->ComboBoxDivHeightUnit->SetItemIndex(1);
  control_->CheckBoxMoveActive->SetChecked(true);
  control_->CheckBoxMoveUndo->SetChecked(true);
  // The timer is disabled when the window is created, so its handler is called directly instead of
  // waiting for the 250 ms interval. It has to bring the changed options to the tool state in one
  // go.
  control_->TimerUpdateTimer(control_->TimerUpdate);

  EXPECT_EQ(c.antiAlias, 0);
  EXPECT_EQ(c.pressure, 0);
  EXPECT_EQ(c.brushDither, 1);
  EXPECT_EQ(c.eraseDither, 1);
  EXPECT_EQ(c.curveInterpolation, 0);
  EXPECT_EQ(c.dotSize, 3);
  EXPECT_EQ(c.correction, 17);
  EXPECT_EQ(c.stampMode, 0);
  EXPECT_EQ(c.stampType, 0);
  // The stamp's soft edge has no box of its own. It is derived from the stamp type: type 0 is
  // hard, types 1 and 2 are soft.
  EXPECT_FALSE(c.stampInfo.softEdge);
  EXPECT_EQ(c.spoitIgnoreColor, 1);
  EXPECT_EQ(c.spoitIgnoreDraft, 0);
  EXPECT_FALSE(c.eraserInfo.pressWidth);
  EXPECT_TRUE(c.eraserInfo.pressTrans);
  EXPECT_TRUE(c.eraserInfo.softEdge);
  EXPECT_EQ(c.fillAntiAlias, 0);
  EXPECT_EQ(c.bucketType, 1);
  EXPECT_EQ(c.bucketExtend, -5);
  EXPECT_EQ(c.bucketAntiAlias, 1);
  EXPECT_EQ(c.bucketProtect, 0);
  EXPECT_EQ(c.fillRound, 1);
  EXPECT_DOUBLE_EQ(c.fillRoundRatio, 0.45);
  // The width was not changed above, so the copy also carries values nobody touched: the 15 pixels
  // from creation.
  EXPECT_DOUBLE_EQ(c.lineWidth, 15.0);
  EXPECT_EQ(c.fillOddEven, 1);
  EXPECT_EQ(c.fillAspect, 1);
  EXPECT_EQ(c.fillCentre, 1);
  EXPECT_EQ(c.gradColor, 2);
  EXPECT_EQ(c.gradType, 1);
  EXPECT_EQ(c.gradWrap, 2);
  EXPECT_EQ(c.selectAntiAlias, 0);
  EXPECT_EQ(c.wandType, 1);
  EXPECT_EQ(c.wandExtend, 7);
  EXPECT_EQ(c.wandRef, 0);
  EXPECT_EQ(c.wandAntiAlias, 1);
  EXPECT_EQ(c.selectPenAntiAlias, 0);
  EXPECT_EQ(c.wandLeak, 15);
  EXPECT_EQ(c.selectOddEven, 1);
  EXPECT_EQ(c.selectAspect, 1);
  EXPECT_EQ(c.selectCentre, 1);
  EXPECT_EQ(c.selectRound, 1);
  EXPECT_DOUBLE_EQ(c.selectRoundRatio, 0.2);
  EXPECT_EQ(c.divideUseEnvironment, 0);
  EXPECT_EQ(c.divideWidth, 12);
  EXPECT_EQ(c.divideHeight, 9);
  EXPECT_EQ(c.divideWidthUnit, 1);
  EXPECT_EQ(c.divideHeightUnit, 1);
  EXPECT_EQ(c.moveActive, 1);
  EXPECT_EQ(c.moveUndo, 1);

  // "Soft" and "Dither" stamps have a soft edge.
  control_->ComboBoxStampType->SetItemIndex(2);
  control_->ApplyToControl();
  EXPECT_TRUE(c.stampInfo.softEdge);
  EXPECT_EQ(c.stampType, 2);
  // A number past an up-down's range is kept inside it.
  control_->EditDot->SetText(L"9");
  control_->ApplyToControl();
  // The copy limits 9 to the up-down's maximum of 3 and writes the 3 back into the box, so the
  // window doesn't show a number the tool doesn't use.
  EXPECT_EQ(c.dotSize, 3);
  EXPECT_EQ(control_->EditDot->Text(), L"3");
}

// A pattern belongs to the brush palette and may change between two copies, so the window asks for
// it again each time and keeps no old pointer.
TEST_F(ToolOptions, ThePatternStampAsksForItsSourceAtEveryCopy) {
  toolbar_->SelectTool(3, false);
  host_->calls.clear();
  // Any non-null address will do as an old pattern; it is compared and not read. It must be gone
  // after the copy, when the host offers no pattern here.
  host_->control.stampPattern8 = reinterpret_cast<reru::CImage8*>(&host_->control);
  control_->ApplyToControl();
  EXPECT_EQ(host_->control.stampPattern8, nullptr);
  // The order matters: the pattern has to be asked for before the previews are drawn from it.
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"pattern", "stamp previews"}));
  // Not in copy mode, nor for another tool.
  control_->ComboBoxStampMode->SetItemIndex(0);
  host_->calls.clear();
  control_->ApplyToControl();
  toolbar_->SelectTool(0, false);
  control_->ComboBoxStampMode->SetItemIndex(1);
  host_->calls.clear();
  control_->ApplyToControl();
  // With tool 0 chosen the stamp mode asks for nothing, even though it is set to the pattern.
  EXPECT_TRUE(host_->calls.empty());
}

// Picking a shape writes it from the select handler itself, with no ApplyToControl in between, so
// the next stroke already uses it.
TEST_F(ToolOptions, TheStrokeShapeIsWrittenAtOnce) {
  control_->ComboBoxBrushType->SetItemIndex(4);
  control_->ComboBoxBrushTypeSelect(control_->ComboBoxBrushType);
  EXPECT_EQ(host_->control.brushShapeMode, 4);
}

// The opacity can be changed in three places, and each change has to reach the other two and the
// tool state. Percent becomes 0 to 255 by a factor of 2.55 and is rounded to the nearest number.
TEST_F(ToolOptions, FillOpacityFromTheEditTheArrowsAndTheBar) {
  toolbar_->SelectTool(4, false);
  reru::CMangaControl& c = host_->control;
  std::uint16_t key = 0;
  control_->EditFillAlpha->SetText(L"150");
  control_->EditFillAlphaKeyUp(control_->EditFillAlpha, key, TShiftState());
  // 150 is cut to 100 and the box is corrected at once; the opacity is then the full 255.
  EXPECT_EQ(control_->EditFillAlpha->Text(), L"100");
  EXPECT_EQ(control_->UpDownFillAlpha->Position(), 100);
  EXPECT_EQ(c.fillOpacity, 255);
  control_->EditFillAlpha->SetText(L"50");
  control_->EditFillAlphaKeyUp(control_->EditFillAlpha, key, TShiftState());
  EXPECT_EQ(c.fillOpacity, 128);  // 127.5 rounds up
  EXPECT_DOUBLE_EQ(control_->fillAlphaBar.GetValue(0), 50.0);
  control_->EditFillAlpha->SetText(L"abc");
  control_->EditFillAlphaKeyUp(control_->EditFillAlpha, key, TShiftState());
  // Text without a number is ignored: the opacity and the up-down keep the 50 percent entered
  // before, and nothing falls to 0.
  EXPECT_EQ(c.fillOpacity, 128);
  EXPECT_EQ(control_->UpDownFillAlpha->Position(), 50);

  // The arrow goes through its own handler, so the bar and the opacity follow without a key event
  // in the edit box.
  control_->UpDownFillAlpha->StepDown();
  EXPECT_EQ(control_->UpDownFillAlpha->Position(), 49);
  EXPECT_EQ(c.fillOpacity, 125);  // 124.95
  EXPECT_DOUBLE_EQ(control_->fillAlphaBar.GetValue(0), 49.0);

  // The bar dragged to its left end: the up-down stops at its minimum of 1, the opacity is 0.
  control_->PaintBoxFillAlphaMouseDown(control_->PaintBoxFillAlpha, mbLeft, TShiftState(), 30, 9);
  // The pointer is left of the bar, at -40, while the button is held. The bar keeps following the
  // drag and stops at its end value of 0.
  control_->PaintBoxFillAlphaMouseMove(control_->PaintBoxFillAlpha, TShiftState(), -40, 9);
  control_->PaintBoxFillAlphaMouseUp(control_->PaintBoxFillAlpha, mbLeft, TShiftState(), -40, 9);
  EXPECT_DOUBLE_EQ(control_->fillAlphaBar.GetValue(0), 0.0);
  EXPECT_EQ(control_->UpDownFillAlpha->Position(), 1);
  // The opacity comes from the bar. Had the up-down's 1 been passed back it would be 3, since 2.55
  // is rounded up, and a fully clear fill could not be reached by dragging.
  EXPECT_EQ(c.fillOpacity, 0);
}

// The boxes apply as they are typed into: one the keyboard leaves (a click on the page) holding
// what was never applied shows what the options use, the number before it.
TEST_F(ToolOptions, ABoxLeftHoldingNoNumberShowsTheNumberInUse) {
  reru::CMangaControl& c = host_->control;
  // The window has to be really shown, because the keys are sent to it and the correction is tied
  // to the keyboard leaving the box.
  control_->Show();
  QWidget* window = control_->Window();
  // Each row types keys one by one, and each readable state on the way is applied. "30" and two
  // Backspaces go through 3, 30 and 3 to an empty box, so 3 is in use at the end and gives 7.65,
  // rounded to 8. A full-width 7 counts as a digit and gives 17.85, so 18.
  const struct {
    const char* what;
    int tool;
    TEdit* TFormControl::*box;
    const char* keys;  // typed over the box's selected text; "\b" is Backspace
    const wchar_t* shown;
    int fillOpacity;  // -1: not the opacity box
  } cases[] = {
      {"opacity, a letter after a digit", 4, &TFormControl::EditFillAlpha, "1x", L"1", 3},
      {"opacity, emptied", 4, &TFormControl::EditFillAlpha, "30\b\b", L"3", 8},
      {"opacity, a full-width letter", 4, &TFormControl::EditFillAlpha, "７ｘ", L"7", 18},
      {"opacity, a number", 4, &TFormControl::EditFillAlpha, "45", L"45", 115},
      {"bucket extension", 12, &TFormControl::EditBucketExtend, "2a", L"2", -1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    toolbar_->SelectTool(t.tool, false);
    // Needed again in each round, because the round before gave the keyboard to another window.
    // Without it the keys would not arrive, so the test stops if it fails.
    ASSERT_TRUE(forms_test::ActivateWindow(window));
    TEdit* box = control_->*t.box;
    box->SetFocus();
    // With the text selected the first key replaces the old number instead of adding to it.
    box->SelectAll();
    for (const QChar ch : QString::fromUtf8(t.keys)) {
      if (ch == QLatin1Char('\b')) {
        forms_test::PressKey(window, Qt::Key_Backspace);
      } else {
        forms_test::TypeKeys(window, QString(ch));
      }
    }
    // The user goes to the page: another window takes the keyboard.
    {
      // The second window lives in this block alone: it takes the keyboard while it exists, and is
      // gone before the box is checked and the next round begins. The events are handled until it
      // is active, as activation comes from the desktop with a delay.
      QWidget page;
      page.show();
      page.activateWindow();
      forms_test::HandleEventsUntil([&page] { return page.isActiveWindow(); });
    }
    EXPECT_EQ(box->Text(), t.shown);
    if (t.fillOpacity >= 0) {
      EXPECT_EQ(c.fillOpacity, t.fillOpacity);
    }
  }
}

// Pressing and dragging write the tolerance straight away, without ApplyToControl, and the label
// follows. The values run from 1 to 254, and the two bars must not disturb each other.
TEST_F(ToolOptions, ToleranceBarsWriteWhileDragged) {
  toolbar_->SelectTool(12, false);
  control_->PaintBoxBucketToleMouseDown(control_->PaintBoxBucketTole, mbLeft, TShiftState(), 45, 9);
  // 45 is the middle of the 90-pixel bar, so about halfway between 1 and 254. The range below is
  // wide on purpose, so it doesn't depend on the bar's exact rounding.
  const int middle = host_->control.bucketTolerance;
  EXPECT_GT(middle, 100);
  EXPECT_LT(middle, 160);
  EXPECT_EQ(control_->LabelBucketToleValue->Caption(), std::to_wstring(middle));
  control_->PaintBoxBucketToleMouseMove(control_->PaintBoxBucketTole, TShiftState(), 500, 9);
  // Far to the right of the bar the value stops at its maximum, 254.
  EXPECT_EQ(host_->control.bucketTolerance, 254);
  control_->PaintBoxBucketToleMouseUp(control_->PaintBoxBucketTole, mbLeft, TShiftState(), 500, 9);
  // After the release a move changes nothing.
  control_->PaintBoxBucketToleMouseMove(control_->PaintBoxBucketTole, TShiftState(), 0, 9);
  EXPECT_EQ(host_->control.bucketTolerance, 254);
  // The wand's tolerance still has its first value, so the drag on the bucket's bar went to its
  // own field alone.
  EXPECT_EQ(host_->control.wandTolerance, 1);

  control_->PaintBoxWandToleMouseDown(control_->PaintBoxWandTole, mbLeft, TShiftState(), -10, 9);
  control_->PaintBoxWandToleMouseUp(control_->PaintBoxWandTole, mbLeft, TShiftState(), -10, 9);
  // A press left of the bar gives the lowest value, 1 and not 0.
  EXPECT_EQ(host_->control.wandTolerance, 1);
  control_->PaintBoxWandToleMouseDown(control_->PaintBoxWandTole, mbLeft, TShiftState(), 89, 9);
  EXPECT_GT(host_->control.wandTolerance, 240);
  EXPECT_EQ(control_->LabelWandToleValue->Caption(), std::to_wstring(host_->control.wandTolerance));
}

// The same fixture under a name of its own, so the line width tests form a separate suite that can
// be run by itself.
class LineWidth : public tw::ToolWindows {};

// The tool state holds the width in pixels, so a width in centimetres has to be worked out again
// whenever the document's resolution changes.
TEST_F(LineWidth, CentimetresFollowTheDocumentsResolution) {
  toolbar_->SelectTool(7, false);
  std::uint16_t key = 0;
  control_->ComboBoxFillWidth->SetItemIndex(1);
  control_->ComboBoxFillWidthSelect(control_->ComboBoxFillWidth);
  EXPECT_FALSE(control_->UpDownFillWidth->Enabled());
  control_->EditFillWidth->SetText(L"1.00");
  // Setting the text is not typing, so the key handler is called to have the box read.
  control_->EditFillWidthKeyUp(control_->EditFillWidth, key, TShiftState());
  control_->ApplyToControl();
  // The host starts at 600 dpi: 1 cm / 2.54 * 600 = 236.2 pixels.
  EXPECT_NEAR(host_->control.lineWidth, 236.2, 0.05);
  // A 300-dpi document comes in front.
  host_->dpi = 300;
  // The new resolution has to be announced by this call. The box keeps showing 1.00 while the
  // pixels halve: 1 / 2.54 * 300 = 118.1.
  control_->UpdateFillWidthDpi();
  control_->ApplyToControl();
  EXPECT_NEAR(host_->control.lineWidth, 118.1, 0.05);
  // With centimetres the arrows do nothing.
  control_->UpDownFillWidthClick(control_->UpDownFillWidth, true);
  EXPECT_EQ(control_->EditFillWidth->Text(), L"1.00");
}

// The arrows add or take one from the number in the edit box; the up-down's own position plays no
// part in the width.
TEST_F(LineWidth, PixelArrowsStepTheTypedWidthAndStopAtOne) {
  toolbar_->SelectTool(8, false);
  control_->UpDownFillWidth->StepUp();
  EXPECT_EQ(control_->EditFillWidth->Text(), L"16");
  // After each step the position is put back to 5000, so the arrows don't run into an end of the
  // up-down's range.
  EXPECT_EQ(control_->UpDownFillWidth->Position(), 5000);
  control_->ApplyToControl();
  EXPECT_DOUBLE_EQ(host_->control.lineWidth, 16.0);
  control_->EditFillWidth->SetText(L"1");
  control_->UpDownFillWidth->StepDown();
  // 1 pixel is the lower limit for the arrows, since a line of width 0 would draw nothing.
  EXPECT_EQ(control_->EditFillWidth->Text(), L"1");
  control_->ApplyToControl();
  EXPECT_DOUBLE_EQ(host_->control.lineWidth, 1.0);
  control_->EditFillWidth->SetText(L"x");
  control_->UpDownFillWidth->StepUp();
  // There is no number to step from, so the text stays as it is and is not replaced by a made-up
  // width.
  EXPECT_EQ(control_->EditFillWidth->Text(), L"x");
}

// These radio buttons switch modes that are read outside the options copy, so they write at once.
// The vertex mode goes to the tool and has the caption refreshed; the selection pen's mode goes to
// the system settings.
TEST_F(ToolOptions, VertexModeAndSelectionPenModeAreWrittenAtOnce) {
  toolbar_->SelectTool(10, false);
  OpenDocument();
  control_->RadioButtonVertexPick->SetChecked(true);
  EXPECT_TRUE(Tool().IsObjectVertexPick());
  EXPECT_EQ(host_->calls.back(), "caption");
  control_->RadioButtonVertexAdd->SetChecked(true);
  EXPECT_TRUE(Tool().IsObjectVertexAdd());
  control_->RadioButtonVertex->SetChecked(true);
  EXPECT_TRUE(Tool().IsObjectVertex());

  control_->RadioButtonSelectErase->SetChecked(true);
  EXPECT_EQ(host_->system.GetSelectPenErase(), 1);
  control_->RadioButtonSelectPen->SetChecked(true);
  EXPECT_EQ(host_->system.GetSelectPenErase(), 0);
}

// The button ends a move that is still pending, of a layer or of a floating selection; either flag
// alone enables it. The panel doesn't watch the flags, so UpdateToolPanel has to run after a
// change.
TEST_F(ToolOptions, DetermineButtonFollowsThePendingMove) {
  tw::Document& doc = OpenDocument();
  toolbar_->SelectTool(15, false);
  EXPECT_FALSE(control_->ButtonLayerDone->Enabled());
  doc.event.GetMouse()->moveLayer = 1;
  control_->UpdateToolPanel();
  EXPECT_TRUE(control_->ButtonLayerDone->Enabled());
  doc.event.GetMouse()->moveLayer = 0;
  doc.event.GetMouse()->moveFloating = 1;
  control_->UpdateToolPanel();
  EXPECT_TRUE(control_->ButtonLayerDone->Enabled());
  host_->calls.clear();
  control_->ButtonLayerDoneClick(control_->ButtonLayerDone);
  // The click has to report the finished edit exactly once.
  EXPECT_EQ(host_->calls, std::vector<std::string>{"after edit"});
  // Without a document there is no mouse state to ask, so the button must be off and the refresh
  // must not fail. doc is not to be used after this line.
  host_->document.reset();
  control_->UpdateToolPanel();
  EXPECT_FALSE(control_->ButtonLayerDone->Enabled());
}

// Some picks need another window to be useful: the pattern mode opens the brush palette, and the
// gradient box opens the gradient editor.
TEST_F(ToolOptions, PatternModeOpensTheBrushPaletteAndTheGradientBoxTheEditor) {
  control_->ComboBoxStampMode->SetItemIndex(1);
  control_->ComboBoxStampModeSelect(control_->ComboBoxStampMode);
  EXPECT_EQ(host_->calls, std::vector<std::string>{"brush palette"});
  control_->ComboBoxStampMode->SetItemIndex(0);
  control_->ComboBoxStampModeSelect(control_->ComboBoxStampMode);
  // The count is unchanged, so going back to mode 0 opens nothing.
  EXPECT_EQ(host_->calls.size(), 1u);

  toolbar_->SelectTool(13, false);
  host_->calls.clear();
  control_->PaintBoxGradMouseDown(control_->PaintBoxGrad, mbLeft, TShiftState(), 5, 5);
  // A click on the preview also chooses entry 3, "Custom". The type and wrap lists are then
  // disabled, and picking another colour entry enables them again.
  EXPECT_EQ(control_->ComboBoxGradColor->ItemIndex(), 3);
  EXPECT_FALSE(control_->ComboBoxGradType->Enabled());
  EXPECT_FALSE(control_->ComboBoxGradWrap->Enabled());
  EXPECT_EQ(host_->calls, std::vector<std::string>{"gradient editor"});
  control_->ComboBoxGradColor->SetItemIndex(0);
  control_->ComboBoxGradColorSelect(control_->ComboBoxGradColor);
  EXPECT_TRUE(control_->ComboBoxGradType->Enabled());
}

TEST_F(ToolOptions, PreviewsHaveTheirCheckerboardAndBorders) {
  toolbar_->SelectTool(3, false);
  const reru::CImageViewWin32& p1 = control_->stampPreview1;
  const reru::CImageViewWin32& p2 = control_->stampPreview2;
  reru::CImage32 border(1, 1);
  border.Fill(0xFFFFFFFFu);
  // The expected border colour is mixed with the same blend, half black over white, so the check
  // doesn't repeat the blend's rounding as a fixed number.
  border.BlendPixel(0, 0, 0xFF000000u, 128);
  EXPECT_EQ(p1.GetPixel(0, 0), border.GetPixel(0, 0));
  EXPECT_EQ(p2.GetPixel(49, 49), border.GetPixel(0, 0));
  // The three points fit squares of 8 pixels: 4 lies in square 0 and 12 in square 1. White is
  // where the two square numbers add up to an even number, grey where the sum is odd.
  EXPECT_EQ(p2.GetPixel(4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(p2.GetPixel(12, 4), 0xFFD0D0D0u);
  EXPECT_EQ(p2.GetPixel(12, 12), 0xFFFFFFFFu);
  // What the pattern or copy source draws lies between checkerboard and border.
  EXPECT_EQ(p1.GetPixel(25, 25), 0xFF102030u);

  toolbar_->SelectTool(13, false);
  EXPECT_EQ(control_->gradPreview.GetPixel(0, 0), 0xFFADADADu);
  // The far corner of the 168 by 40 preview, which shows that the border reaches the last column
  // and row.
  EXPECT_EQ(control_->gradPreview.GetPixel(167, 39), 0xFFADADADu);
}

// Without pen pressure the boxes for it are disabled, in the brush panel and in the eraser panel;
// options that don't depend on pressure stay as they were.
TEST_F(ToolOptions, NoTabletDisablesThePressureBoxes) {
  control_->DisablePressureOptions();
  EXPECT_FALSE(control_->CheckBoxBrushPress->Enabled());
  EXPECT_FALSE(control_->CheckBoxErasePressureSize->Enabled());
  EXPECT_FALSE(control_->CheckBoxErasePressureTrans->Enabled());
  EXPECT_TRUE(control_->CheckBoxBrushAA->Enabled());
}

// Shortcuts must keep working after a click on a check box, so a hooked control hands its keys to
// the document. An edit box needs its keys itself and is left out.
TEST_F(ToolOptions, KeysOfAHookedControlGoToTheDocumentOthersStayWithTheirControl) {
  control_->Show();
  // sendEvent delivers at once and doesn't take ownership, so the two events can live on the
  // stack.
  const auto press = [](TControl* c, int qtKey) {
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(c->Widget(), &down);
    QCoreApplication::sendEvent(c->Widget(), &up);
  };
  control_->CheckBoxBrushAA->SetFocus();
  press(control_->CheckBoxBrushAA, Qt::Key_B);
  // The host notes a press as the key's code and a release as its negative, so this shows both
  // arriving, in that order.
  EXPECT_EQ(host_->keys, (std::vector<int>{'B', -'B'}));
  host_->keys.clear();
  toolbar_->SelectTool(2, false);
  control_->EditDot->SetFocus();
  press(control_->EditDot, Qt::Key_B);
  EXPECT_TRUE(host_->keys.empty());
}

// Follows the window's place from its first showing, computed from the snap bar, to the settings
// written after it was closed.
TEST_F(ToolOptions, PlacementBelowTheSnapBarAndItsSettings) {
  const TRect snap = host_->SnapBarRect();
  // The bar is 230 wide and 2 away from the right edge at 1300, so it starts at 1068; its top is
  // at 40 + 30 + 200 = 270.
  EXPECT_EQ(snap.Left, 1300 - 230 - 2);
  EXPECT_EQ(snap.Top, 40 + 30 + 200);
  EXPECT_EQ(control_->Left(), snap.Left);
  // Its caption goes below the snap bar, not over it.
  EXPECT_EQ(control_->Top(), snap.Bottom + control_->FrameExtraHeight());
  EXPECT_TRUE(control_->visibleSetting);
  EXPECT_TRUE(control_->Visible());
  // Its first showing was its first activation (and translated it): later ones translate nothing.
  control_->FormActivate(control_);
  control_->FormActivate(control_);
  // An empty log shows that the two extra activations asked the host for nothing.
  EXPECT_TRUE(host_->calls.empty());
  TCloseAction action = caHide;
  // Closing must turn off the stored "Visible", so a window the user closed stays closed at the
  // next start.
  control_->FormClose(control_, action);
  control_->SaveSettings();
  // Both variables start with values other than the expected ones, so a read that leaves them
  // untouched can't pass.
  bool visible = true;
  std::int32_t left = 0;
  ASSERT_TRUE(host_->config.GetBool("ControlWindow", "Visible", visible));
  ASSERT_TRUE(host_->config.GetNum("ControlWindow", "Left", left));
  EXPECT_FALSE(visible);
  EXPECT_EQ(left, control_->Left());
}

}  // namespace

namespace {

// Looks through the owner's components in their order and gives the first with this name, or null
// when there is none.
TComponent* FindNamed(TComponent& owner, const std::wstring& name) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (owner.Components(i)->Name == name) return owner.Components(i);
  }
  return nullptr;
}

// The caption translators and the settings find the controls by these names.
TEST_F(ToolOptions, ControlsCarryTheirDesignNames) {
  // Pairs a name with the member it must belong to, so a control that carries another one's name
  // is found as well as one without a name.
  const struct {
    const wchar_t* name;
    TComponent* component;
  } cases[] = {
      {L"LabelRefBucket", control_->LabelRefBucket},
      {L"ComboBoxBucketType", control_->ComboBoxBucketType},
      {L"EditBucketExtend", control_->EditBucketExtend},
      {L"UpDownBucketExtend", control_->UpDownBucketExtend},
      {L"LabelBucketExpandPx", control_->LabelBucketExpandPx},
      {L"CheckBoxBucketProtect", control_->CheckBoxBucketProtect},
      {L"ComboBoxBucketLeak", control_->ComboBoxBucketLeak},
      {L"LabelBucketToleValue", control_->LabelBucketToleValue},
      {L"LabelRefWand", control_->LabelRefWand},
      {L"ComboBoxWandType", control_->ComboBoxWandType},
      {L"CheckBoxWandRef", control_->CheckBoxWandRef},
      {L"CheckBoxWandLeak", control_->CheckBoxWandLeak},
      {L"PaintBoxWandTole", control_->PaintBoxWandTole},
      {L"CheckBoxFillAA", control_->CheckBoxFillAA},
      {L"CheckBoxFillOddEven", control_->CheckBoxFillOddEven},
      {L"LabelFillRoundRate", control_->LabelFillRoundRate},
      {L"ComboBoxFillRound", control_->ComboBoxFillRound},
      {L"UpDownFillRound", control_->UpDownFillRound},
      {L"LabelFillRoundRatePercent", control_->LabelFillRoundRatePercent},
      {L"CheckBoxSelectCenter", control_->CheckBoxSelectCenter},
      {L"CheckBoxSelectAspect", control_->CheckBoxSelectAspect},
      {L"LabelSelectRoundRatio", control_->LabelSelectRoundRatio},
      {L"UpDownSelectRound", control_->UpDownSelectRound},
      {L"PanelNone", control_->PanelNone},
      {L"TimerUpdate", control_->TimerUpdate},
  };
  for (const auto& c : cases) {
    // Has to come first: FindNamed gives null for an unknown name, and a null member would then
    // compare as equal.
    ASSERT_NE(c.component, nullptr);
    EXPECT_EQ(FindNamed(*control_, c.name), c.component) << std::string(c.name, c.name + std::wcslen(c.name));
  }
}

}  // namespace
