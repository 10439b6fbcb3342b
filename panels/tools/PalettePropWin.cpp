/*
 * Edits one palette entry, its name and three colour channels, in a small dialog. LoadEntry splits
 * the packed colour into decimal text for the fields, and StoreEntry parses the fields and packs
 * them back into the entry the caller passes. The form keeps no reference to the entry between the
 * two, so the caller supplies it both times.
 */
#include "panels/tools/PalettePropWin.h"

#include <algorithm>

#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"
#include "forms/helpers/NumberBoxes.h"

TFormPaletteProp* FormPaletteProp = nullptr;

namespace {

// The form is both owner and parent of the edit, so callers keep the pointer for access and do not
// delete it.
TEdit* MakeEdit(TForm* form, const wchar_t* name, int x, int y, int width, const wchar_t* text) {
  auto* edit = new TEdit(form);
  edit->Name = name;
  edit->SetParent(form);
  edit->SetBounds(x, y, width, 21);
  edit->SetText(text);
  return edit;
}

}  // namespace

TFormPaletteProp::TFormPaletteProp(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormPaletteProp = this;
  SetBorderIcons(TBorderIcons());
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormPaletteProp", japanese ? L"パレット情報" : L"Palette", 226, 101);

  LabelName = AddLabel(this, L"LabelName", 8, 11, japanese ? L"名前" : L"Name");
  EditName = MakeEdit(this, L"EditName", 48, 8, 169, L"NONAME");
  TLabel* labelR = AddLabel(this, L"LabelR", 34, 39, L"R");
  TLabel* labelG = AddLabel(this, L"LabelG", 98, 39, L"G");
  TLabel* labelB = AddLabel(this, L"LabelB", 162, 39, L"B");
  EditR = MakeEdit(this, L"EditR", 48, 36, 41, L"255");
  EditG = MakeEdit(this, L"EditG", 112, 36, 41, L"255");
  EditB = MakeEdit(this, L"EditB", 176, 36, 41, L"255");

  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 40, 124, 68, 75, 25);
  // Each field is paired with its own label for the check at OK, which is why the three channel
  // labels are held in local variables although the form has no members for them.
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditR, labelR, TNumberKind::kWhole},
                                   {EditG, labelG, TNumberKind::kWhole},
                                   {EditB, labelB, TNumberKind::kWhole}});

  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormPaletteProp::~TFormPaletteProp() {
  if (FormPaletteProp == this) FormPaletteProp = nullptr;
}

void TFormPaletteProp::FormActivate(TObject*) {
  EditName->SetFocus();
  EditName->SelectAll();
}

void TFormPaletteProp::LoadEntry(const reru::CMangaPalette& entry) {
  EditName->SetText(entry.name);
  // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x336699 shows as 51, 102 and
  // 153. The top byte is not shown.
  EditR->SetText(std::to_wstring((entry.colour >> 16) & 0xFF));
  EditG->SetText(std::to_wstring((entry.colour >> 8) & 0xFF));
  EditB->SetText(std::to_wstring(entry.colour & 0xFF));
}

void TFormPaletteProp::StoreEntry(reru::CMangaPalette& entry) const {
  entry.name = EditName->Text();
  // The order matters: the index gives the shift below, 16 for red, 8 for green and 0 for blue.
  const TEdit* channels[] = {EditR, EditG, EditB};
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    if (!ParseDialogInt(channels[i]->Text(), value)) return;
    // Out-of-range numbers keep to the nearest channel value instead of wrapping round.
    value = std::clamp(value, 0, 255);
    const int shift = 16 - 8 * i;
    // Only this channel's eight bits are cleared and refilled, so the other channels and the top
    // byte survive. Typing 300 for green stores 255, which sets bits 8 to 15 to 0xFF.
    entry.colour = (entry.colour & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(value) << shift);
  }
}
