/*
 * Builds the dialog that asks for a movement per axis and hands key releases and unit changes to
 * sizeEdit, which holds the amounts MoveX and MoveY return.
 */
#include "panels/tools/MoveWin.h"

#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/AmountRows.h"

TFormMove* FormMove = nullptr;

TFormMove::TFormMove(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormMove = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormMove", japanese ? L"移動量" : L"Amount of Movement", 209, 101);

  AddAmountRows(this);
  Reset(resolution);
  RouteAmountRowEvents(this);
}

TFormMove::~TFormMove() {
  // A newer form may have taken over the global, which must then stay.
  if (FormMove == this) FormMove = nullptr;
}

void TFormMove::Reset(int dpi) {
  // A resolution of 0 or less becomes 600, so the unit conversion gets a positive one.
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
