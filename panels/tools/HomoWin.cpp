/*
 * Lets the user set one level through an edit box and a track bar that follow each other, with a
 * percentage beside them. The edit's text is the real value: Value() and Percent() read it, and
 * the bar is just another way to write it. Prepare() fills both from the foreground colour, and is
 * meant to run before the level is read. The flag syncing_ keeps a bar movement made by code from
 * being written back into the edit.
 */
#include "panels/tools/HomoWin.h"

#include <algorithm>
#include <string>

#include "foundation/MessageTable.h"
#include "input/state/MangaControl.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormHomo* FormHomo = nullptr;

TFormHomo::TFormHomo(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormHomo = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormHomo", japanese ? L"均一化 (0 を除く)" : L"Homogenization (exclude 0)", 258, 102);
  LabelOpacity = AddLabel(this, L"LabelOpacity", 14, 12, japanese ? L"濃度" : L"Opacity");
  EditValue = AddEdit(this, L"EditValue", 76, 8, 45, L"255");
  TrackBar = new TTrackBar(this);
  TrackBar->Name = L"TrackBar";
  TrackBar->SetParent(this);
  TrackBar->SetBounds(8, 35, 209, 29);
  TrackBar->SetRange(1, 255);
  TrackBar->SetPosition(255);
  LabelValue = AddLabel(this, L"LabelValue", 223, 35, L"100%");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 32, 124, 69, 89, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditValue, LabelOpacity, TNumberKind::kWhole}});

  TrackBar->OnChange = [this](TObject* s) { TrackBarChange(s); };
  TrackBar->SetTickStyle(tsAuto);
  TrackBar->SetFrequency(64);
  EditValue->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditValueKeyUp(s, k, sh); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormHomo::~TFormHomo() {
  if (FormHomo == this) FormHomo = nullptr;
}

void TFormHomo::Prepare() {
  const std::uint32_t colour = ToolWindowHost().Control().GetForeColor();
  const int r = int((colour >> 16) & 0xFF);
  const int g = int((colour >> 8) & 0xFF);
  const int b = int(colour & 0xFF);
  // Dark colours give high levels. Pure red has the mean 255 / 3 = 85, so the level is 170 and the
  // label shows 170 * 100 / 255 = 66%; white gives 0, black 255.
  const int level = 255 - (r + g + b) / 3;
  // For white the edit gets 0, which the bar cannot show; without the flag the bar's own lowest
  // position would replace it.
  syncing_ = true;
  EditValue->SetText(std::to_wstring(level));
  TrackBar->SetPosition(level);
  syncing_ = false;
  UpdatePercentLabel();
}

int TFormHomo::Value() const {
  int value = 0;
  // An empty edit also ends up here while the user is still typing, so the bar and the label then
  // show the full level.
  if (!ParseDialogInt(EditValue->Text(), value)) return 255;
  return std::clamp(value, 0, 255);
}

void TFormHomo::UpdatePercentLabel() { LabelValue->SetCaption(std::to_wstring(Percent()) + L"%"); }

void TFormHomo::TrackBarChange(TObject*) {
  // When the edit already means the bar's position its text is left alone, so typed text is not
  // rewritten for nothing.
  if (syncing_ || Value() == TrackBar->Position()) return;
  EditValue->SetText(std::to_wstring(TrackBar->Position()));
  UpdatePercentLabel();
}

void TFormHomo::EditValueKeyUp(TObject*, std::uint16_t&, TShiftState) {
  // The track bar follows what was typed; a typed 0 stays 0 although the bar stops at 1.
  syncing_ = true;
  // Value() is clamped but the edit is not rewritten: a typed 300 stays in the box while the bar
  // goes to 255 and the label to 100%.
  TrackBar->SetPosition(Value());
  syncing_ = false;
  UpdatePercentLabel();
}

void TFormHomo::FormActivate(TObject*) {
  EditValue->SetFocus();
  EditValue->SelectAll();
}
