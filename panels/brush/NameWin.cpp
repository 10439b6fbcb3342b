/*
 * Asks for one name in a dialog with a single edit field. AskName loads the caption and the
 * proposal, runs the dialog modally and copies the text back on OK, while each activation puts the
 * focus in the field with its text selected, so typing replaces the proposal.
 */
#include "panels/brush/NameWin.h"

#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"

TFormName* FormName = nullptr;

namespace {

std::wstring DesignedCaption() { return reru::GetLanguage() == 0 ? L"名前の指定" : L"Specify Name"; }

}  // namespace

TFormName::TFormName(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormName = this;
  SetUpDialog(this, L"FormName", DesignedCaption(), 233, 73);

  EditName = new TEdit(this);
  EditName->Name = L"EditName";
  EditName->SetParent(this);
  EditName->SetBounds(8, 8, 217, 21);

  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 8, 120, 40, 105, 25);

  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormName::~TFormName() {
  if (FormName == this) FormName = nullptr;
}

void TFormName::FormActivate(TObject*) {
  EditName->SetFocus();
  EditName->SelectAll();
}

bool TFormName::AskName(const std::wstring& caption, std::wstring& name) {
  // The caption is set on each call, because the dialog can be reused and would otherwise keep the
  // previous caller's text.
  SetCaption(caption.empty() ? DesignedCaption() : caption);
  EditName->SetText(name);
  if (ShowModal() != mrOk) return false;
  name = EditName->Text();
  return true;
}
