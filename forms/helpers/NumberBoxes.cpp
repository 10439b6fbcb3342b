#include "forms/helpers/NumberBoxes.h"

#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/TypedNumber.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"
#include "forms/helpers/UnitSizeEdit.h"
#include "i18n/messages/MessageTables.h"

namespace {

// A pasted page of text is not repeated whole in the message.
constexpr std::size_t kShownTextLength = 40;

std::wstring Shortened(const std::wstring& text) {
  if (text.size() <= kShownTextLength) return text;
  return text.substr(0, kShownTextLength) + L"…";
}

std::wstring WithoutMarks(const std::wstring& caption) {
  std::wstring out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // "&&" shows one "&"; a single one marks the access key and is not shown.
    if (caption[i] == L'&') {
      if (i + 1 < caption.size() && caption[i + 1] == L'&') out.push_back(caption[++i]);
      continue;
    }
    out.push_back(caption[i]);
  }
  while (!out.empty() && (out.back() == L':' || out.back() == L'\uFF1A' || out.back() == L' ')) out.pop_back();
  return out;
}

void FocusAndSelect(TControl& box) {
  // A box on a page of tabs that is not shown: its page comes to the front first.
  for (TControl* c = box.Parent(); c != nullptr; c = c->Parent()) {
    auto* sheet = dynamic_cast<TTabSheet*>(c);
    TPageControl* pages = sheet != nullptr ? sheet->PageControl() : nullptr;
    if (pages == nullptr || pages->ActivePage() == sheet) continue;
    for (int i = 0; i < pages->PageCount(); ++i) {
      if (pages->Pages(i) == sheet) pages->SetActivePageIndex(i);
    }
  }
  if (TForm* form = box.ParentForm(); form != nullptr && form->Visible()) box.SetFocus();
  if (auto* edit = dynamic_cast<TEdit*>(&box)) {
    edit->SelectAll();
  } else if (auto* combo = dynamic_cast<TComboBox*>(&box)) {
    combo->SelectAll();
  }
}

}  // namespace

std::wstring NumberBoxText(const TControl& box) {
  if (const auto* edit = dynamic_cast<const TEdit*>(&box)) return edit->Text();
  if (const auto* combo = dynamic_cast<const TComboBox*>(&box)) return combo->Text();
  return {};
}

std::wstring NumberBoxCaption(const TNumberBox& box) {
  std::wstring caption = box.label != nullptr ? WithoutMarks(box.label->Caption()) : std::wstring();
  if (caption.empty() && box.box != nullptr) {
    if (const TForm* form = box.box->ParentForm()) caption = WithoutMarks(form->Caption());
  }
  return caption;
}

bool HoldsNumber(const TNumberBox& box) {
  if (box.box == nullptr) return true;
  const std::wstring text = NumberBoxText(*box.box);
  int whole = 0;
  double decimal = 0;
  switch (box.kind) {
    case TNumberKind::kWhole: return reru::ReadTypedWhole(text, whole);
    case TNumberKind::kClampedWhole: return reru::ReadTypedWholeSaturated(text, whole);
    case TNumberKind::kDecimal: break;
    case TNumberKind::kSize: return ParseEditNumber(text, decimal);
  }
  return reru::ReadTypedReal(text, decimal);
}

void RefuseNumberText(const TNumberBox& box, const std::wstring& typed) {
  if (box.box == nullptr) return;
  reru::SetMessageArg(0, NumberBoxCaption(box));
  reru::SetMessageArg(1, Shortened(typed));
  std::wstring text = MainMessageText(box.kind == TNumberKind::kDecimal || box.kind == TNumberKind::kSize ? kMainMsgNotANumber
                                                                                                      : kMainMsgNotAWholeNumber);
  reru::ReplaceMessageArgs(text);
  TForm* form = box.box->ParentForm();
  reru::MsgBoxCaption(form, form != nullptr ? WithoutMarks(form->Caption()) : std::wstring(), text, 2, 0);
  FocusAndSelect(*box.box);
}

bool NumberBoxesHold(const std::vector<TNumberBox>& boxes) {
  for (const TNumberBox& b : boxes) {
    if (b.box == nullptr || !b.box->Enabled() || HoldsNumber(b)) continue;
    RefuseNumberText(b, NumberBoxText(*b.box));
    return false;
  }
  return true;
}

void RefuseNonNumbersAtOk(TButton& ok, std::vector<TNumberBox> boxes) {
  ok.OnClickQuery = [boxes = std::move(boxes)](TObject*, bool& canClick) { canClick = NumberBoxesHold(boxes); };
}

void RefuseNonNumbersAtOk(TButton& ok, std::function<std::vector<TNumberBox>()> boxes) {
  ok.OnClickQuery = [boxes = std::move(boxes)](TObject*, bool& canClick) { canClick = NumberBoxesHold(boxes()); };
}
