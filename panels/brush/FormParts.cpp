/*
 * Builds the controls of windows and dialogs in one pattern: create the control with its parent,
 * name it, attach it, then set its place and content where needed. The functions keep no state of
 * their own. They return a raw pointer or fill the pointers passed in, and none of them deletes
 * what it made. AddUpDown needs an edit that already has its final bounds, because it takes its
 * own place from them.
 */
#include "panels/brush/FormParts.h"

#include "foundation/MessageTable.h"
#include "foundation/TypedNumber.h"

TLabel* AddLabel(TControl* parent, const wchar_t* name, int x, int y, const UnicodeString& caption) {
  auto* label = new TLabel(parent);
  label->Name = name;
  label->SetParent(parent);
  label->SetLeft(x);
  label->SetTop(y);
  label->SetCaption(caption);
  return label;
}

TButton* AddButton(TControl* parent, const wchar_t* name, int x, int y, int width, int height,
                   const UnicodeString& caption) {
  auto* button = new TButton(parent);
  button->Name = name;
  button->SetParent(parent);
  button->SetBounds(x, y, width, height);
  button->SetCaption(caption);
  return button;
}

void SetUpDialog(TForm* form, const wchar_t* name, const UnicodeString& caption, int clientWidth, int clientHeight) {
  form->Name = name;
  form->SetCaption(caption);
  form->SetFont(L"MS UI Gothic", 9);
  form->Position = poScreenCenter;
  // This sets the client area, not the outer size, so control coordinates hold whatever the border
  // and caption take up.
  form->SetClientSize(clientWidth, clientHeight);
}

void AddDialogButtons(TControl* parent, TBitBtn*& ok, TBitBtn*& cancel, int okLeft, int cancelLeft, int top,
                      int width, int height) {
  ok = new TBitBtn(parent);
  ok->Name = L"BitBtnOk";
  ok->SetParent(parent);
  ok->SetCaption(L"OK");
  // The modal results tell the code that showed the dialog which button closed it, so neither
  // button needs a click handler here.
  ok->ModalResult = mrOk;
  ok->SetDefault(true);
  ok->SetBounds(okLeft, top, width, height);
  cancel = new TBitBtn(parent);
  cancel->Name = L"BitBtnCancel";
  cancel->SetParent(parent);
  // Language 0 gets the Japanese caption and every other value the English one; OK reads the same
  // in both.
  cancel->SetCaption(reru::GetLanguage() == 0 ? L"キャンセル" : L"Cancel");
  cancel->ModalResult = mrCancel;
  cancel->SetBounds(cancelLeft, top, width, height);
}

TEdit* AddEdit(TControl* parent, const wchar_t* name, int x, int y, int width, const UnicodeString& text) {
  auto* edit = new TEdit(parent);
  edit->Name = name;
  edit->SetParent(parent);
  edit->SetBounds(x, y, width, 21);
  edit->SetText(text);
  return edit;
}

TComboBox* AddCombo(TControl* parent, const wchar_t* name, int x, int y, int width,
                    std::initializer_list<const wchar_t*> items, bool editable) {
  auto* combo = new TComboBox(parent);
  combo->Name = name;
  combo->SetParent(parent);
  combo->SetBounds(x, y, width, 21);
  combo->SetEditable(editable);
  for (const wchar_t* item : items) combo->AddItem(item);
  // The items must be in place before one can be chosen, and an empty list gets no choice. An
  // editable combo is left without a chosen item, so its caller decides what the edit shows.
  if (combo->Count() > 0 && !editable) combo->SetItemIndex(0);
  return combo;
}

TCheckBox* AddCheckBox(TControl* parent, const wchar_t* name, int x, int y, int width,
                       const UnicodeString& caption, bool checked) {
  auto* box = new TCheckBox(parent);
  box->Name = name;
  box->SetParent(parent);
  box->SetBounds(x, y, width, 17);
  box->SetCaption(caption);
  box->SetChecked(checked);
  return box;
}

TGroupBox* AddGroupBox(TControl* parent, const wchar_t* name, int x, int y, int width, int height,
                       const UnicodeString& caption) {
  auto* group = new TGroupBox(parent);
  group->Name = name;
  group->SetParent(parent);
  group->SetBounds(x, y, width, height);
  group->SetCaption(caption);
  return group;
}

TUpDown* AddUpDown(TControl* parent, const wchar_t* name, TEdit* edit, int minimum, int maximum, int position) {
  auto* upDown = new TUpDown(parent);
  upDown->Name = name;
  upDown->SetParent(parent);
  // The control touches the edit's right side and copies its height: an edit at x 100 with width
  // 40 puts it at x 140, 16 pixels wide. Moving the edit before this call moves both; this
  // function does not follow later moves.
  upDown->SetBounds(edit->Left() + edit->Width(), edit->Top(), 16, edit->Height());
  upDown->Min = minimum;
  upDown->Max = maximum;
  upDown->SetAssociate(edit);
  // The position comes last, when the range and the associated edit are already set.
  upDown->SetPosition(position);
  return upDown;
}

TStatusBar* AddSimpleStatusBar(TControl* parent, const wchar_t* name) {
  auto* bar = new TStatusBar(parent);
  bar->Name = name;
  bar->SetParent(parent);
  bar->SimplePanel = true;
  return bar;
}

TPaintBox* AddPaintBox(TControl* parent, const wchar_t* name, int x, int y, int width, int height,
                       reru::CImageViewWin32* picture) {
  auto* box = new TPaintBox(parent);
  box->Name = name;
  box->SetParent(parent);
  box->SetBounds(x, y, width, height);
  // Only the pointer is handed on; the picture is neither created nor freed here.
  box->SetPicture(picture);
  return box;
}

// Use value only after a true result; on failure its content is whatever ReadTypedWhole leaves
// there.
bool ParseDialogInt(const std::wstring& text, int& value) { return reru::ReadTypedWhole(text, value); }
