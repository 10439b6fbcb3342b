#include "panels/tools/MoveWin.h"

#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"

TFormMove* FormMove = nullptr;

TFormMove::TFormMove(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormMove = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormMove", japanese ? L"移動量" : L"Amount of Movement", 209, 101);

  LabelX = AddLabel(this, L"LabelX", 12, 15, L"X");
  LabelY = AddLabel(this, L"LabelY", 12, 43, L"Y");
  EditX = AddEdit(this, L"EditX", 32, 12, 89, L"0");
  EditY = AddEdit(this, L"EditY", 32, 40, 89, L"0");
  ComboBoxX = AddCombo(this, L"ComboBoxX", 128, 12, 72, {L"pixel", L"cm", L"inch"});
  ComboBoxY = AddCombo(this, L"ComboBoxY", 128, 40, 72, {L"pixel", L"cm", L"inch"});
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 12, 108, 70, 89, 25);

  sizeEdit.Attach(EditX, ComboBoxX, EditY, ComboBoxY);
  Reset(resolution);

  EditX->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditXKeyUp(s, k, sh); };
  EditY->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditYKeyUp(s, k, sh); };
  ComboBoxX->OnChange = [this](TObject* s) { ComboBoxXChange(s); };
  ComboBoxY->OnChange = [this](TObject* s) { ComboBoxYChange(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormMove::~TFormMove() {
  if (FormMove == this) FormMove = nullptr;
}

void TFormMove::Reset(int dpi) {
  resolution = dpi > 0 ? dpi : 600;
  sizeEdit.Set(CUnitSizeEdit::kPixel, CUnitSizeEdit::kPixel, 0, 0, resolution);
}

void TFormMove::FormActivate(TObject*) {
  EditX->SetFocus();
  EditX->SelectAll();
}

void TFormMove::EditXKeyUp(TObject*, std::uint16_t&, TShiftState) { sizeEdit.EditXChanged(resolution); }
void TFormMove::EditYKeyUp(TObject*, std::uint16_t&, TShiftState) { sizeEdit.EditYChanged(resolution); }
void TFormMove::ComboBoxXChange(TObject*) { sizeEdit.UnitXChanged(resolution); }
void TFormMove::ComboBoxYChange(TObject*) { sizeEdit.UnitYChanged(resolution); }
