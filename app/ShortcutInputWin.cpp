/*
 * Captures a key press as the new binding of the command held in pattern, which the caller must
 * fill before showing the form. The first key-down of a press clears the old binding; that and
 * later key-downs of the press set the key, gather modifiers and look the result up in the main
 * window's table. A free binding is left in pattern for the caller to store after OK, whereas
 * Overwrite changes the table itself before closing.
 */
#include "app/ShortcutInputWin.h"

#include "app/ShortcutWin.h"
#include "foundation/MessageTable.h"
#include "i18n/messages/MessageTables.h"
#include "i18n/shortcuts/ShortcutKeyNames.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "forms/ControlBuilder.h"

TFormShortcutInput* FormShortcutInput = nullptr;

namespace {

// Language 0 takes the Japanese text and 2 the Chinese one; other values take English. A caption
// without a Chinese text falls back to English, so the Cancel button reads "Cancel" in language 2.
const wchar_t* InLanguage(const wchar_t* japanese, const wchar_t* english, const wchar_t* chinese = nullptr) {
  switch (reru::GetLanguage()) {
    case 0: return japanese;
    case 2: return chinese != nullptr ? chinese : english;
    default: return english;
  }
}

}  // namespace

TFormShortcutInput::TFormShortcutInput(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormShortcutInput = this;
  Name = L"FormShortcutInput";
  Position = poScreenCenter;
  // Lets the form's key handlers see a key even while one of the buttons has the focus.
  KeyPreview = true;
  SetCaption(InLanguage(L"ショートカットキー設定", L"Shortcut Key Settings", L"快捷键设置"));
  SetClientSize(349, 172);

  LabelInput = MakeLabel(*this, this, L"LabelInput", 16, 12,
                         InLanguage(L"ショートカットキーを入力してください", L"Input Shortcut Key"));
  Label1 = MakeLabel(*this, this, L"Label1", 32, 44, L"");
  Label1->SetFont(L"MS UI Gothic", 14);
  Label2 = MakeLabel(*this, this, L"Label2", 32, 80, L"");
  Label3 = MakeLabel(*this, this, L"Label3", 32, 104, L"");
  ButtonOver = MakeControl<TButton>(*this, this, L"ButtonOver", 16, 136, 89, 25);
  ButtonOver->SetCaption(InLanguage(L"上書き", L"Overwrite", L"覆盖"));
  BitBtnOk = MakeControl<TBitBtn>(*this, this, L"BitBtnOk", 178, 136, 75, 25);
  BitBtnOk->SetCaption(L"OK");
  BitBtnOk->ModalResult = mrOk;
  BitBtnOk->SetDefault(true);
  BitBtnCancel = MakeControl<TBitBtn>(*this, this, L"BitBtnCancel", 262, 136, 75, 25);
  BitBtnCancel->SetCaption(InLanguage(L"キャンセル", L"Cancel"));
  BitBtnCancel->ModalResult = mrCancel;
  BitBtnCancel->SetCancel(true);

  OnShow = [this](TObject* s) { FormShow(s); };
  OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState shift) { FormKeyDown(s, key, shift); };
  OnKeyUp = [this](TObject* s, std::uint16_t& key, TShiftState shift) { FormKeyUp(s, key, shift); };
  ButtonOver->OnClick = [this](TObject* s) { ButtonOverClick(s); };
}

TFormShortcutInput::~TFormShortcutInput() {
  // A newer instance may have taken over the global pointer, so only its current owner clears it.
  if (FormShortcutInput == this) FormShortcutInput = nullptr;
}

// Resets the display and the count but not pattern, which still carries the command's old binding
// until the first key-down clears it.
void TFormShortcutInput::FormShow(TObject*) {
  keyDownCount = 0;
  BitBtnOk->SetEnabled(false);
  ButtonOver->SetVisible(false);
  Label1->SetCaption(L"");
  Label2->SetCaption(L"");
  Label3->SetCaption(L"");
}

// Releasing any key ends the press. With Ctrl held down, A and then B are two captures, and the
// second gets its Ctrl flag again from Shift.
void TFormShortcutInput::FormKeyUp(TObject*, std::uint16_t&, TShiftState) { keyDownCount = 0; }

void TFormShortcutInput::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState Shift) {
  if (keyDownCount == 0) {
    // A new press starts from nothing.
    pattern.ClearBinding();
    BitBtnOk->SetEnabled(false);
    ButtonOver->SetVisible(false);
    Label2->SetCaption(L"");
    Label3->SetCaption(L"");
  }
  ++keyDownCount;
  const std::wstring name = reru::ShortcutKeyName(Key);
  // Each key-down replaces the key, so the last one pressed counts.
  pattern.key = name;
  // The flags only gather during a press: a modifier let go before the key keeps its flag.
  std::wstring prefix;
  if (Shift.Contains(ssCtrl)) {
    prefix += L"Ctrl + ";
    pattern.ctrl = true;
  }
  if (Shift.Contains(ssShift)) {
    prefix += L"Shift + ";
    pattern.shift = true;
  }
  if (Shift.Contains(ssAlt)) {
    prefix += L"Alt + ";
    pattern.alt = true;
  }
  Label1->SetCaption(prefix + name);
  if (name.empty()) return;
  const CTovrinShortcut* table = MainShortcutTable();
  CShortcutPattern holder;
  // Without a table no holder can be found, and the key is offered as free.
  if (table != nullptr && table->FindBinding(pattern, holder)) {
    Label2->SetCaption(ShortcutInputMessageText(0));
    Label3->SetCaption(holder.category + L" -> " + holder.name);
    BitBtnOk->SetEnabled(false);
    ButtonOver->SetVisible(true);
  } else {
    Label2->SetCaption(L"OK");
    Label3->SetCaption(L"");
    BitBtnOk->SetEnabled(true);
  }
  // The key goes on to the platform's own handling.
}

void TFormShortcutInput::ButtonOverClick(TObject*) {
  CTovrinShortcut* table = MainShortcutTable();
  // A key without a name pressed after a taken one leaves Overwrite shown with nothing captured:
  // taking "no key" would unbind the edited command (and look for a holder among the unbound).
  if (table == nullptr || pattern.key.empty()) return;
  CShortcutPattern holder;
  // The holder loses the binding before the edited command gets it, so the two never share it in
  // the table.
  if (table->FindBinding(pattern, holder)) table->ClearBindingOf(holder.id);
  table->SetBinding(pattern);
  // Ends the dialog as OK does; ButtonEditClick then stores the same binding once more, which
  // changes nothing.
  SetModalResult(mrOk);
}
