/*
 * Builds a small modal dialog from a list of field descriptions, one row for each, and writes the
 * answers back into the same list. The builder functions only fill in descriptions;
 * ShowValuePrompt turns them into controls, runs the dialog and reads the controls by position, so
 * the list must keep its order and length meanwhile.
 */
#include "app/ValuePrompt.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/MessageTable.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"
#include "forms/helpers/NumberBoxes.h"

namespace {

constexpr int kMargin = 8;
constexpr int kRowHeight = 28;
constexpr int kLabelWidth = 150;
constexpr int kControlWidth = 160;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// Lets the unique_ptr release the form through TObject::Free, on the OK and the Cancel path alike.
struct TFormFree {
  void operator()(TForm* form) const { TObject::Free(form); }
};

}  // namespace

std::wstring PromptText(const wchar_t* japanese, const wchar_t* english) {
  return reru::GetLanguage() == 0 ? japanese : english;
}

TPromptField PromptEdit(const std::wstring& label, const std::wstring& text) {
  TPromptField f;
  f.label = label;
  f.text = text;
  return f;
}

TPromptField PromptWhole(const std::wstring& label, const std::wstring& text) {
  TPromptField f = PromptEdit(label, text);
  f.number = TPromptField::kWholeNumber;
  return f;
}

TPromptField PromptDecimal(const std::wstring& label, const std::wstring& text) {
  TPromptField f = PromptEdit(label, text);
  f.number = TPromptField::kDecimalNumber;
  return f;
}

// Takes the field by value, so it wraps another builder: PromptInRange(PromptWhole(label, L"5"),
// 1, 10). The limits count only for number boxes; on a plain edit they go unread.
TPromptField PromptInRange(TPromptField field, double min, double max) {
  field.min = min;
  field.max = max;
  return field;
}

TPromptField PromptCheck(const std::wstring& label, bool checked, bool enabled) {
  TPromptField f;
  f.kind = TPromptField::Check;
  f.label = label;
  f.checked = checked;
  f.enabled = enabled;
  return f;
}

TPromptField PromptChoice(const std::wstring& label, std::vector<std::wstring> items, int index) {
  TPromptField f;
  f.kind = TPromptField::Choice;
  f.label = label;
  f.items = std::move(items);
  f.index = index;
  return f;
}

bool ShowValuePrompt(const std::wstring& caption, std::vector<TPromptField>& fields) {
  std::unique_ptr<TForm, TFormFree> form(NewForm<TForm>(nullptr));
  form->SetBorderStyle(bsDialog);
  form->Position = poScreenCenter;
  form->SetCaption(caption);
  // Three margins, left, between the columns and right: 8 * 3 + 150 + 160 = 334.
  const int width = kMargin * 3 + kLabelWidth + kControlWidth;
  std::vector<TControl*> controls;
  std::vector<TNumberBox> numberBoxes;
  int top = kMargin;
  for (const TPromptField& field : fields) {
    TControl* control = nullptr;
    if (field.kind == TPromptField::Check) {
      auto* box = new TCheckBox(form.get());
      box->SetParent(form.get());
      box->SetCaption(field.label);
      box->SetChecked(field.checked);
      // A check box carries its own caption, so it has no label and starts in the label column.
      box->SetBounds(kMargin, top, kLabelWidth + kControlWidth, 21);
      control = box;
    } else {
      auto* label = new TLabel(form.get());
      label->SetParent(form.get());
      label->SetCaption(field.label);
      label->SetBounds(kMargin, top + 3, kLabelWidth, 17);
      label->SetEnabled(field.enabled);
      if (field.kind == TPromptField::Edit) {
        auto* edit = new TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetText(field.text);
        control = edit;
        // Only number boxes are collected for the check at OK; a plain text edit is taken as it
        // is.
        if (field.number != TPromptField::kText) {
          numberBoxes.push_back({edit, label,
                                 field.number == TPromptField::kWholeNumber ? TNumberKind::kWhole : TNumberKind::kDecimal,
                                 field.min, field.max});
        }
      } else {
        auto* list = new TComboBox(form.get());
        list->SetParent(form.get());
        for (const std::wstring& item : field.items) list->AddItem(item);
        list->SetItemIndex(field.index);
        control = list;
      }
      control->SetBounds(kMargin * 2 + kLabelWidth, top, kControlWidth, 21);
    }
    control->SetEnabled(field.enabled);
    // Exactly one control per field, labels left out, so that controls[i] answers fields[i] when
    // the values are read back.
    controls.push_back(control);
    top += kRowHeight;
  }
  auto* ok = new TBitBtn(form.get());
  ok->SetParent(form.get());
  ok->SetCaption(L"OK");
  ok->ModalResult = mrOk;
  ok->SetDefault(true);
  // The buttons line up from the right edge: OK starts at 334 - 2 * 83 = 168 and ends at 243,
  // Cancel starts at 251, one margin further.
  ok->SetBounds(width - 2 * (kMargin + kButtonWidth), top + kMargin, kButtonWidth, kButtonHeight);
  // Has to follow the loop, which gathers the boxes; the list is moved away here.
  RefuseNonNumbersAtOk(*ok, std::move(numberBoxes));
  auto* cancel = new TBitBtn(form.get());
  cancel->SetParent(form.get());
  cancel->SetCaption(PromptText(L"キャンセル", L"Cancel"));
  cancel->ModalResult = mrCancel;
  cancel->SetBounds(width - kMargin - kButtonWidth, top + kMargin, kButtonWidth, kButtonHeight);
  form->SetClientSize(width, top + kMargin * 2 + kButtonHeight);
  // An empty list has no front control to ask. A leading edit gets its text selected, so that
  // typing replaces it.
  if (!controls.empty()) {
    if (auto* edit = dynamic_cast<TEdit*>(controls.front())) {
      edit->SetFocus();
      edit->SelectAll();
    }
  }
  // Any result but OK leaves before the write-back, so the caller's fields stay untouched.
  if (form->ShowModal() != mrOk) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    TPromptField& field = fields[i];
    // The control's type decides which member is written. Numbers come back as text too, for the
    // caller to convert.
    if (auto* edit = dynamic_cast<TEdit*>(controls[i])) field.text = edit->Text();
    if (auto* box = dynamic_cast<TCheckBox*>(controls[i])) field.checked = box->Checked();
    if (auto* list = dynamic_cast<TComboBox*>(controls[i])) field.index = list->ItemIndex();
  }
  return true;
}
