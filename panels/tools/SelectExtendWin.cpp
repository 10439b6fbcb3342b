/*
 * Runs the dialog that asks for one pixel amount and shows it in millimetres too. A key released
 * in the edit caps the text, moves the up-down to it and refreshes the label, and the up-down in
 * turn supplies the amount when the text is no number. The global FormSelectExtend points to the
 * dialog from construction until destruction.
 */
#include "panels/tools/SelectExtendWin.h"

#include <algorithm>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "foundation/NumberText.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/PixelAmountEvents.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormSelectExtend* FormSelectExtend = nullptr;

std::wstring MillimetreLabel(int pixels, int dpi) {
  // Pixels over dpi gives inches, 2.54 turns them into centimetres and 10 into millimetres: 100
  // pixels at 600 dpi make 4.23. The dpi must be above zero, which UpdateMm checks before it
  // calls.
  const double mm = double(pixels) / dpi * 2.54 * 10;
  return L"( " + reru::RealToWStrPrec(mm, 2) + L" mm )";
}

int UpDownPosition(const TUpDown& upDown, const TEdit& edit) {
  int value = 0;
  if (!ParseDialogInt(edit.Text(), value)) return upDown.Position();
  // Sorting the two limits first keeps std::clamp valid even if Min is larger than Max.
  return std::clamp(value, std::min(upDown.Min, upDown.Max), std::max(upDown.Min, upDown.Max));
}

void SyncUpDown(TUpDown& upDown, const TEdit& edit) {
  int value = 0;
  // A number outside the range leaves the position alone: after typing 0 the up-down stays where
  // it was, while UpDownPosition gives 1.
  if (ParseDialogInt(edit.Text(), value) && value >= upDown.Min && value <= upDown.Max && value != upDown.Position())
    upDown.SetPosition(value);
}

TFormSelectExtend::TFormSelectExtend(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormSelectExtend = this;
  SetBorderIcons(TBorderIcons());
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormSelectExtend", japanese ? L"選択範囲を拡張" : L"Expand Selection", 199, 111);

  LabelPixel = AddLabel(this, L"LabelPixel", 12, 15, japanese ? L"量" : L"Amount");
  Edit = AddEdit(this, L"Edit", 64, 12, 49, L"1");
  UpDownPixel = AddUpDown(this, L"UpDownPixel", Edit, 1, 100, 1);
  LabelUnit = AddLabel(this, L"LabelUnit", 134, 15, L"pixel");
  LabelMm = AddLabel(this, L"LabelMm", 64, 38, L"( xx mm )");
  CheckBoxRound = AddCheckBox(this, L"CheckBoxRound", 12, 58, 180, japanese ? L"角を丸める" : L"Round Corner", false);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 12, 104, 80, 83, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{Edit, LabelPixel, TNumberKind::kClampedWhole}});

  Edit->SetImeMode(imDisable);
  RoutePixelAmountEvents(this);
}

TFormSelectExtend::~TFormSelectExtend() {
  if (FormSelectExtend == this) FormSelectExtend = nullptr;
}

int TFormSelectExtend::Pixels() const { return UpDownPosition(*UpDownPixel, *Edit); }

void TFormSelectExtend::UpdateMm() {
  const reru::CMangaEngine* document = ToolWindowHost().Document();
  if (document == nullptr || document->GetDpi() <= 0) return;
  LabelMm->SetCaption(MillimetreLabel(Pixels(), document->GetDpi()));
}

void TFormSelectExtend::FormActivate(TObject*) {
  Edit->SetFocus();
  Edit->SelectAll();
}

void TFormSelectExtend::EditKeyUp(TObject*, std::uint16_t&, TShiftState) {
  int value = 0;
  // Only the upper limit is forced on the text: 250 becomes 100, while 0 or an empty text stays as
  // typed. This has to come before SyncUpDown, which would ignore 250.
  if (ParseDialogInt(Edit->Text(), value) && value > 100) Edit->SetText(L"100");
  SyncUpDown(*UpDownPixel, *Edit);
  UpdateMm();
}

void TFormSelectExtend::UpDownPixelMouseDown(TObject*, TMouseButton, TShiftState, int, int) { UpdateMm(); }
