/*
 * Builds the dialog in which two percentages are typed and hands them back as numbers. The
 * constructor lays out the controls and hooks up the handlers, and the key-up handlers copy one
 * box into the other while the proportions box is ticked. The values live only as text in the two
 * edits until GetPercent parses them.
 */
#include "panels/tools/ZoomWin.h"

#include "foundation/MessageTable.h"
#include "forms/helpers/UnitSizeEdit.h"
#include "panels/brush/FormParts.h"
#include "forms/helpers/NumberBoxes.h"

TFormZoom* FormZoom = nullptr;

TFormZoom::TFormZoom(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormZoom = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormZoom", japanese ? L"拡大縮小" : L"Stretch", 185, 124);

  LabelX = AddLabel(this, L"LabelX", 12, 15, japanese ? L"横" : L"Horizontal");
  LabelY = AddLabel(this, L"LabelY", 12, 43, japanese ? L"縦" : L"Vertical");
  EditX = AddEdit(this, L"EditX", 80, 12, 73, L"100");
  EditY = AddEdit(this, L"EditY", 80, 40, 73, L"100");
  LabelPercentX = AddLabel(this, L"LabelPercentX", 158, 15, L"%");
  LabelPercentY = AddLabel(this, L"LabelPercentY", 158, 43, L"%");
  CheckBoxAspect = AddCheckBox(this, L"CheckBoxAspect", 12, 68, 165,
                               japanese ? L"縦横比を固定" : L"Constrain Proportions", true);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 8, 96, 92, 81, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditX, LabelX, TNumberKind::kSize}, {EditY, LabelY, TNumberKind::kSize}});

  EditX->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditXKeyUp(s, k, sh); };
  EditY->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditYKeyUp(s, k, sh); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormZoom::~TFormZoom() {
  // A form created later has already put itself in the global, and that pointer must survive this
  // one's end.
  if (FormZoom == this) FormZoom = nullptr;
}

bool TFormZoom::GetPercent(double& x, double& y) const {
  double px = 0, py = 0;
  // Parsed into locals first, so a failure in either box leaves both of the caller's values
  // untouched.
  if (!ParseEditNumber(EditX->Text(), px) || !ParseEditNumber(EditY->Text(), py)) return false;
  x = px;
  y = py;
  return true;
}

void TFormZoom::FormActivate(TObject*) {
  EditX->SetFocus();
  EditX->SelectAll();
}

void TFormZoom::EditXKeyUp(TObject*, std::uint16_t&, TShiftState) {
  // The text is copied as it stands, so the ratio kept is 1:1: typing 150 here makes both 150,
  // even if they were 100 and 50.
  if (CheckBoxAspect->Checked()) EditY->SetText(EditX->Text());
}

void TFormZoom::EditYKeyUp(TObject*, std::uint16_t&, TShiftState) {
  if (CheckBoxAspect->Checked()) EditX->SetText(EditY->Text());
}
