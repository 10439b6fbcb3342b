/*
 * Runs a one-number modal dialog: a box with an up-down of 1 to 999, checked at OK, focused with
 * its text selected on activation, and put back to 1 by Reset.
 */
#include "project/ProjectInsertWin.h"

#include "foundation/MessageTable.h"
#include "forms/helpers/NumberBoxes.h"
#include "panels/brush/FormParts.h"

TFormProjectInsert* FormProjectInsert = nullptr;

TFormProjectInsert::TFormProjectInsert(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormProjectInsert = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormProjectInsert", japanese ? L"空ページの挿入" : L"Insert Empty Page", 193, 81);
  EditNum = AddEdit(this, L"EditNum", 16, 16, 57, L"1");
  UpDown = AddUpDown(this, L"UpDown", EditNum, 1, 999, 1);
  LabelPage = AddLabel(this, L"LabelPage", 96, 20, japanese ? L"ページ" : L"page");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 16, 100, 46, 75, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditNum, LabelPage, TNumberKind::kClampedWhole}});
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormProjectInsert::~TFormProjectInsert() {
  // A form created later may already have taken the global pointer, so only the form it still
  // names clears it.
  if (FormProjectInsert == this) FormProjectInsert = nullptr;
}

void TFormProjectInsert::FormActivate(TObject*) {
  EditNum->SetFocus();
  EditNum->SelectAll();
}

void TFormProjectInsert::Reset() {
  // The box is written along with the position, so it reads 1 whatever text was left in it.
  UpDown->SetPosition(1);
  EditNum->SetText(L"1");
}
