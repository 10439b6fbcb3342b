/*
 * Builds the dialog for renaming a pattern and decides when its OK button may be pressed. Each key
 * release in the edit runs Validate, which checks the name and the path it would lead to, then
 * updates button and status bar together. The dialog itself renames nothing. Its opener has to set
 * the pattern's path, and should call Validate after changing it, since setting the field triggers
 * no check.
 */
#include "panels/brush/TextureNameWin.h"

#include "foundation/MessageTable.h"
#include "foundation/PathParts.h"
#include "i18n/messages/MessageTables.h"
#include "panels/brush/FormParts.h"
#include "panels/brush/PatternFiles.h"

TFormTextureName* FormTextureName = nullptr;

TFormTextureName::TFormTextureName(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormTextureName = this;
  SetUpDialog(this, L"FormTextureName",
              reru::GetLanguage() == 0 ? L"パターン名の変更" : L"Edit Pattern Name", 188, 97);

  EditName = new TEdit(this);
  EditName->Name = L"EditName";
  EditName->SetParent(this);
  EditName->SetBounds(8, 16, 137, 21);
  EditName->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditNameKeyUp(s, k, sh); };

  LabelExt = AddLabel(this, L"LabelExt", 151, 19, L".xxx");

  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 8, 95, 48, 85, 25);
  BitBtnCancel->SetWidth(84);

  StatusBar = AddSimpleStatusBar(this, L"StatusBar");
  StatusBar->SetHeight(19);
  StatusBar->SetAlign(alBottom);

  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormTextureName::~TFormTextureName() {
  // Cleared only if it still points here, so destroying an older dialog does not drop a newer one.
  if (FormTextureName == this) FormTextureName = nullptr;
}

void TFormTextureName::FormActivate(TObject*) {
  EditName->SetFocus();
  // With everything selected, typing replaces the whole old name.
  EditName->SelectAll();
}

// On key release the edit already contains the typed character, so the check sees the new text.
void TFormTextureName::EditNameKeyUp(TObject*, std::uint16_t&, TShiftState) { Validate(); }

void TFormTextureName::Validate() {
  std::wstring status;
  const std::wstring text = EditName->Text();
  bool acceptable = reru::IsValidFileName(text);
  if (!acceptable) status = TextureNameMessageText(0);
  if (patternPath.empty()) {
    acceptable = false;
  } else {
    // The old folder and extension are kept: "set/paper.png" with the text "wood" gives
    // "set/wood.png".
    const std::wstring candidate =
        reru::GetFolderPart(patternPath) + text + reru::GetExtensionPart(reru::GetFileNamePart(patternPath));
    // The unchanged name leads to the pattern's own file, so it counts as taken while that file
    // exists. This message replaces the one for an invalid name.
    if (reru::PathTaken(candidate)) {
      status = TextureNameMessageText(1);
      acceptable = false;
    }
  }
  BitBtnOk->SetEnabled(acceptable);
  if (StatusBar->SimpleText() != status) StatusBar->SetSimpleText(status);
}
