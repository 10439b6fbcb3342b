// The road from the tool options to the canvas tools: every option control copied into the shared
// tool state (ApplyToControl, every 250 ms and before each panel update), and the handlers that
// write their field at once (stroke shape, fill opacity, tolerances, vertex mode, selection pen
// mode, line width).

#include <cmath>
#include <string>

#include "brush/BrushInfo.h"
#include "foundation/MangaTool.h"
#include "foundation/TypedNumber.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ToolWindowHost.h"

namespace {

// The whole text as a whole number, as every number box reads it.
bool ParseInteger(const std::wstring& text, int& value) { return reru::ReadTypedWhole(text, value); }

// A percentage 0 .. 100 as an opacity 0 .. 255, rounded half away from zero.
int OpacityOf(double percent) { return static_cast<int>(std::round(percent * 255.0 / 100.0)); }

}  // namespace

// The copy goes one way: whatever else wrote these fields is overwritten by the controls at the
// next call. Brush shape, tolerances and fill opacity are not copied here, so the handlers further
// down have to write them. Flags become 1 or 0, and list choices are passed on as plain indexes,
// so reordering a list changes what the tools receive.
void TFormControl::ApplyToControl() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaControl& c = host.Control();
  c.antiAlias = CheckBoxBrushAA->Checked() ? 1 : 0;
  c.pressure = CheckBoxBrushPress->Checked() ? 1 : 0;
  c.brushDither = CheckBoxBrushDither->Checked() ? 1 : 0;
  c.eraseDither = CheckBoxEraseDither->Checked() ? 1 : 0;
  c.curveInterpolation = CheckBoxBrushBezier->Checked() ? 1 : 0;
  c.dotSize = UpDownDot->Position();
  c.correction = ComboBoxBrushBuffer->ItemIndex();
  c.stampMode = ComboBoxStampMode->ItemIndex();
  c.stampType = ComboBoxStampType->ItemIndex();
  // This has to follow the copying of stampMode and stampType, since the test and the host both
  // work from the new state.
  if (reru::GetMangaTool().IsStamp() && c.stampMode == 1) {
    // The pointers are dropped, not freed. Clearing all three first means that one
    // PreparePatternStamp leaves unset is null instead of still naming the previous pattern.
    c.stampPattern32 = nullptr;
    c.stampPattern8 = nullptr;
    c.stampPattern1 = nullptr;
    host.PreparePatternStamp(c);
    // The pattern may just have changed, so the stamp pictures are redrawn after it is prepared,
    // not before.
    RepaintPreviews();
  }
  c.spoitIgnoreColor = CheckBoxSpoitIgnore->Checked() ? 1 : 0;
  c.spoitIgnoreDraft = CheckBoxSpoitDraft->Checked() ? 1 : 0;
  // Only the eraser's three switches are set here. Its size, minimum size and opacity must stay
  // untouched, as no control holds them and the values loaded from the settings would be lost.
  c.eraserInfo.pressWidth = CheckBoxErasePressureSize->Checked();
  c.eraserInfo.pressTrans = CheckBoxErasePressureTrans->Checked();
  c.eraserInfo.softEdge = CheckBoxEraseFade->Checked();
  // Soft and dithered stamps have a soft edge.
  c.stampInfo.softEdge = ComboBoxStampType->ItemIndex() != 0;
  c.fillAntiAlias = CheckBoxFillAA->Checked() ? 1 : 0;
  c.bucketType = ComboBoxBucketType->ItemIndex();
  c.bucketExtend = UpDownBucketExtend->Position();
  c.bucketAntiAlias = CheckBoxBucketAA->Checked() ? 1 : 0;
  c.bucketProtect = CheckBoxBucketProtect->Checked() ? 1 : 0;
  c.SetBucketLeak(CheckBoxBucketLeak->Checked(), ComboBoxBucketLeak->ItemIndex());
  c.fillRound = CheckBoxFillRound->Checked() ? 1 : 0;
  // The ratio is the number its list shows, chosen or typed.
  FollowRoundText(ComboBoxFillRound, UpDownFillRound);
  // The position is a percentage and the tool state wants a fraction: 25 becomes 0.25.
  // FollowRoundText must run first, or a number just typed would count only from the next call.
  c.fillRoundRatio = UpDownFillRound->Position() * 0.01;
  // This is the width fillWidth worked out, not the text in the edit, so code that changes the
  // text must also call UpdateFillWidthDpi.
  c.lineWidth = fillWidth.Width();
  c.fillOddEven = CheckBoxFillOddEven->Checked() ? 1 : 0;
  c.fillAspect = CheckBoxFillAspect->Checked() ? 1 : 0;
  c.fillCentre = CheckBoxFillCenter->Checked() ? 1 : 0;
  c.gradColor = ComboBoxGradColor->ItemIndex();
  c.gradType = ComboBoxGradType->ItemIndex();
  c.gradWrap = ComboBoxGradWrap->ItemIndex();
  c.selectAntiAlias = CheckBoxSelectAA->Checked() ? 1 : 0;
  c.wandType = ComboBoxWandType->ItemIndex();
  c.wandExtend = UpDownWandExtend->Position();
  c.wandRef = CheckBoxWandRef->Checked() ? 1 : 0;
  c.wandAntiAlias = CheckBoxWandAA->Checked() ? 1 : 0;
  c.selectPenAntiAlias = CheckBoxSelectPenAA->Checked() ? 1 : 0;
  c.SetWandLeak(CheckBoxWandLeak->Checked(), ComboBoxWandLeak->ItemIndex());
  c.selectOddEven = CheckBoxSelectOddEven->Checked() ? 1 : 0;
  c.selectAspect = CheckBoxSelectAspect->Checked() ? 1 : 0;
  c.selectCentre = CheckBoxSelectCenter->Checked() ? 1 : 0;
  c.selectRound = CheckBoxSelectRound->Checked() ? 1 : 0;
  FollowRoundText(ComboBoxSelectRound, UpDownSelectRound);
  c.selectRoundRatio = UpDownSelectRound->Position() * 0.01;
  c.divideUseEnvironment = CheckBoxEnvDiv->Checked() ? 1 : 0;
  c.divideWidth = UpDownDivWidth->Position();
  c.divideHeight = UpDownDivHeight->Position();
  c.divideWidthUnit = ComboBoxDivWidthUnit->ItemIndex();
  c.divideHeightUnit = ComboBoxDivHeightUnit->ItemIndex();
  c.moveActive = CheckBoxMoveActive->Checked() ? 1 : 0;
  c.moveUndo = CheckBoxMoveUndo->Checked() ? 1 : 0;
}

// --- Stroke shape ----------------------------------------------------------------------------------

void TFormControl::ComboBoxBrushTypeSelect(TObject*) {
  ToolWindowHost().Control().brushShapeMode = ComboBoxBrushType->ItemIndex();
}

// --- Tolerances --------------------------------------------------------------------------------------

void TFormControl::ApplyWandTolerance() {
  // The fraction is cut off, so 31.9 gives 31, and the label shows the same whole number the tool
  // state receives.
  const int t = static_cast<int>(wandToleranceBar.GetValue(0));
  ToolWindowHost().Control().wandTolerance = t;
  LabelWandToleValue->SetCaption(std::to_wstring(t));
}

void TFormControl::ApplyBucketTolerance() {
  const int t = static_cast<int>(bucketToleranceBar.GetValue(0));
  ToolWindowHost().Control().bucketTolerance = t;
  LabelBucketToleValue->SetCaption(std::to_wstring(t));
}

// Both tolerance bars share this path: the bar takes the mouse event first, then it is redrawn and
// its new value is applied. The value therefore reaches the tool state during the drag, not just
// at its end.
void TFormControl::ToleranceMouse(bool wand, int phase, int x, int y) {
  reru::CMultiTrackBar& bar = wand ? wandToleranceBar : bucketToleranceBar;
  switch (phase) {
    case kMouseDown: bar.MouseDown(x, y); break;
    case kMouseMove:
      bar.MouseMove(x, y);
      // A move without a held button changes no value, so it ends here without a redraw or a
      // write.
      if (!bar.IsDragging()) return;
      break;
    // Any phase other than down or move counts as a release, which needs no coordinates.
    default: bar.MouseUp(); break;
  }
  if (wand) {
    RepaintWandToleranceBar();
    ApplyWandTolerance();
  } else {
    RepaintBucketToleranceBar();
    ApplyBucketTolerance();
  }
}

void TFormControl::PaintBoxBucketToleMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  ToleranceMouse(false, kMouseDown, X, Y);
}
void TFormControl::PaintBoxBucketToleMouseMove(TObject*, TShiftState, int X, int Y) {
  ToleranceMouse(false, kMouseMove, X, Y);
}
void TFormControl::PaintBoxBucketToleMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  ToleranceMouse(false, kMouseUp, X, Y);
}
void TFormControl::PaintBoxWandToleMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  ToleranceMouse(true, kMouseDown, X, Y);
}
void TFormControl::PaintBoxWandToleMouseMove(TObject*, TShiftState, int X, int Y) {
  ToleranceMouse(true, kMouseMove, X, Y);
}
void TFormControl::PaintBoxWandToleMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  ToleranceMouse(true, kMouseUp, X, Y);
}

// --- Fill opacity ------------------------------------------------------------------------------------

void TFormControl::PaintBoxFillAlphaMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  fillAlphaBar.MouseDown(X, Y);
  RepaintFillAlphaBar();
}

// Dragging only redraws the bar. Unlike the tolerances, the opacity reaches the tool state when
// the button is released.
void TFormControl::PaintBoxFillAlphaMouseMove(TObject*, TShiftState, int X, int Y) {
  fillAlphaBar.MouseMove(X, Y);
  if (fillAlphaBar.IsDragging()) RepaintFillAlphaBar();
}

// The up-down gets the whole part while the opacity is worked out from the full value: 50.7 sets
// the up-down to 50 and the opacity to 129, where 50 itself would give 128.
void TFormControl::PaintBoxFillAlphaMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  fillAlphaBar.MouseUp();
  RepaintFillAlphaBar();
  const double v = fillAlphaBar.GetValue(0);
  // The up-down keeps its own range (from 1), the opacity takes the bar's value as it is.
  UpDownFillAlpha->SetPosition(static_cast<int>(v));
  ToolWindowHost().Control().fillOpacity = OpacityOf(v);
}

// Used when the percentage comes from the up-down or its edit, so here the bar follows. The
// percentage is not limited in this method; callers pass the up-down's position, which is already
// within its range.
void TFormControl::ApplyFillAlphaPercent(int percent) {
  fillAlphaBar.SetValue(0, percent);
  ToolWindowHost().Control().fillOpacity = OpacityOf(percent);
  RepaintFillAlphaBar();
}

void TFormControl::UpDownFillAlphaClick(TObject*) { ApplyFillAlphaPercent(UpDownFillAlpha->Position()); }

// Text that is not a whole number, such as an emptied box, changes nothing. Otherwise the position
// is read back after being set, so the bar and the opacity get the limited number and not the
// typed one.
void TFormControl::EditFillAlphaKeyUp(TObject*, std::uint16_t&, TShiftState) {
  int typed = 0;
  if (!ParseInteger(EditFillAlpha->Text(), typed)) return;
  UpDownFillAlpha->SetPosition(typed);
  ApplyFillAlphaPercent(UpDownFillAlpha->Position());
}

// --- Round ratios ---------------------------------------------------------------------------------------

void TFormControl::FollowRoundText(TComboBox* combo, TUpDown* upDown) {
  // While the text is empty or half typed the up-down keeps its last position, and ApplyToControl
  // goes on using that ratio.
  int value = 0;
  if (ParseInteger(combo->Text(), value)) upDown->SetPosition(value);
}

void TFormControl::FollowEditText(TEdit* edit, TUpDown* upDown) {
  // The up-down writes its (limited) position back into the edit, which changes it again.
  if (following_) return;
  int value = 0;
  if (!ParseInteger(edit->Text(), value)) return;
  // The flag must be up before SetPosition, because the change it causes in the edit arrives while
  // that call is still running. One flag serves the whole form.
  following_ = true;
  upDown->SetPosition(value);
  following_ = false;
}

// Returns true when the edit had to be rewritten. With position 5, the text "5" is left alone,
// while "7" or an empty box is replaced by 5.
bool TFormControl::ShowUpDownPosition(TEdit* edit, TUpDown* upDown) {
  int value = 0;
  if (ParseInteger(edit->Text(), value) && value == upDown->Position()) return false;
  // Setting the position to itself is not idle: it makes the up-down write its number into the
  // edit again.
  upDown->SetPosition(upDown->Position());
  return true;
}

// --- Line width ------------------------------------------------------------------------------------------

void TFormControl::UpdateFillWidthDpi() { fillWidth.EditXChanged(ToolWindowHost().DocumentDpi()); }

void TFormControl::ComboBoxFillWidthSelect(TObject*) {
  fillWidth.UnitXChanged(ToolWindowHost().DocumentDpi());
  // The up-down steps by whole pixels, so it is enabled for that unit alone.
  UpDownFillWidth->SetEnabled(ComboBoxFillWidth->ItemIndex() == CUnitSizeEdit::kPixel);
}

void TFormControl::EditFillWidthKeyUp(TObject*, std::uint16_t&, TShiftState) { UpdateFillWidthDpi(); }

// Only the direction of the click counts; the step starts from the number in the edit, not from
// the up-down's position. Going down from 1 stays at 1, and text that is not a whole number is
// left as it is.
void TFormControl::UpDownFillWidthClick(TObject*, bool up) {
  if (ComboBoxFillWidth->ItemIndex() != CUnitSizeEdit::kPixel) return;
  int width = 0;
  if (!ParseInteger(EditFillWidth->Text(), width)) return;
  width += up ? 1 : -1;
  if (width < 1) width = 1;
  EditFillWidth->SetText(std::to_wstring(width));
  UpdateFillWidthDpi();
}

// --- Object tool and selection pen ---------------------------------------------------------------------

void TFormControl::SetVertexMode(int mode) {
  // The mode is stored before the texts are updated, so that they can reflect the new one. Without
  // an event object the mode still changes, but the caption is not refreshed.
  reru::GetMangaTool().SetSubKind(mode);
  IToolWindowHost& host = ToolWindowHost();
  if (reru::CMangaEvent* event = host.Event()) {
    event->UpdateTexts();
    host.UpdateCaption();
  }
}

// These numbers are stored as the tool's sub-kind, so they must agree with the code that reads it.
void TFormControl::RadioButtonVertexClick(TObject*) { SetVertexMode(0); }
void TFormControl::RadioButtonVertexAddClick(TObject*) { SetVertexMode(1); }
void TFormControl::RadioButtonVertexDeleteClick(TObject*) { SetVertexMode(2); }
void TFormControl::RadioButtonVertexPickClick(TObject*) { SetVertexMode(3); }

// Pen or eraser is kept by the system object, not in the state ApplyToControl fills, so it takes
// effect with the click.
void TFormControl::RadioButtonSelectPenClick(TObject*) { ToolWindowHost().System().SetSelectPenErase(0); }
void TFormControl::RadioButtonSelectEraseClick(TObject*) { ToolWindowHost().System().SetSelectPenErase(1); }
