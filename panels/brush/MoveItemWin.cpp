/*
 * Builds a dialog with a combo box of destinations and an OK/Cancel pair, and publishes it through
 * the global FormMoveItem while it lives. Choosing an entry leads to UpdateOk, which compares the
 * choice with currentIndex; FormCreate puts that index back to 0, so a caller sets its own value
 * after creation.
 */
#include "panels/brush/MoveItemWin.h"

#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"

TFormMoveItem* FormMoveItem = nullptr;

namespace {

UnicodeString Lang(const wchar_t* ja, const wchar_t* en) { return reru::GetLanguage() == 0 ? ja : en; }

}  // namespace

TFormMoveItem::TFormMoveItem(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormMoveItem = this;
  SetUpDialog(this, L"FormMoveItem", Lang(L"アイテムの移動", L"Move Item"), 224, 98);

  LabelDest = AddLabel(this, L"LabelDest", 16, 16, Lang(L"移動先", L"Destination"));
  ComboBox = AddCombo(this, L"ComboBox", 16, 35, 193, {});
  ComboBox->OnSelect = [this](TObject* s) { ComboBoxSelect(s); };

  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 16, 111, 62, 89, 25);
  BitBtnCancel->SetWidth(98);

  OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFormMoveItem::~TFormMoveItem() {
  // A dialog clears the global only if it still points at itself, so destroying an older instance
  // leaves a newer one registered.
  if (FormMoveItem == this) FormMoveItem = nullptr;
}

void TFormMoveItem::FormCreate(TObject*) { currentIndex = 0; }

void TFormMoveItem::UpdateOk() { BitBtnOk->SetEnabled(ComboBox->ItemIndex() != currentIndex); }

void TFormMoveItem::ComboBoxSelect(TObject*) { UpdateOk(); }
