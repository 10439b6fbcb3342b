#include "panels/brush/FormParts.h"

#include "foundation/MessageTable.h"

TLabel* AddLabel(TControl* parent, const wchar_t* name, int x, int y, const UnicodeString& caption) {
  auto* label = new TLabel(parent);
  label->Name = name;
  label->SetParent(parent);
  label->SetLeft(x);
  label->SetTop(y);
  label->SetCaption(caption);
  return label;
}

void AddDialogButtons(TControl* parent, TBitBtn*& ok, TBitBtn*& cancel, int okLeft, int cancelLeft, int top,
                      int width, int height) {
  ok = new TBitBtn(parent);
  ok->Name = L"BitBtnOk";
  ok->SetParent(parent);
  ok->SetCaption(L"OK");
  ok->ModalResult = mrOk;
  ok->SetDefault(true);
  ok->SetBounds(okLeft, top, width, height);
  cancel = new TBitBtn(parent);
  cancel->Name = L"BitBtnCancel";
  cancel->SetParent(parent);
  cancel->SetCaption(reru::GetLanguage() == 0 ? L"キャンセル" : L"Cancel");
  cancel->ModalResult = mrCancel;
  cancel->SetBounds(cancelLeft, top, width, height);
}

bool NumberText(const std::wstring& text, std::string& number) {
  number.clear();
  for (wchar_t c : text) {
    if (c == L'\t' || c == L'\r') c = L' ';
    if (c < 0x20 || c > 0x7E) return false;
    number += static_cast<char>(c);
  }
  number.erase(0, number.find_first_not_of(' '));
  number.erase(number.find_last_not_of(' ') + 1);
  if (!number.empty() && number.front() == '+') number.erase(0, 1);
  return true;
}
