#include "forms/helpers/NumberBoxes.h"

#include <charconv>

#include "document/ImageSizeClamp.h"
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
  TForm* form = box.ParentForm();
  if (form != nullptr && form->Visible()) {
    box.SetFocus();
    form->KeepFocusAtNextActivation(&box);
  }
  if (auto* edit = dynamic_cast<TEdit*>(&box)) {
    edit->SelectAll();
  } else if (auto* combo = dynamic_cast<TComboBox*>(&box)) {
    combo->SelectAll();
  }
}

// The number the box holds, read as its kind reads it; false when it holds none.
bool ReadBoxNumber(const TNumberBox& box, double& value) {
  const std::wstring text = NumberBoxText(*box.box);
  int whole = 0;
  switch (box.kind) {
    case TNumberKind::kWhole:
      if (!reru::ReadTypedWhole(text, whole)) return false;
      value = whole;
      return true;
    case TNumberKind::kClampedWhole:
      if (!reru::ReadTypedWholeSaturated(text, whole)) return false;
      value = whole;
      return true;
    case TNumberKind::kDecimal: return reru::ReadTypedReal(text, value);
    case TNumberKind::kSize: return ParseEditNumber(text, value);
  }
  return false;
}

// An end of a range as the message shows it: "5", "0.1", "2000".
std::wstring RangeEndText(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return L"?";
  return std::wstring(buffer, end);
}

std::wstring DialogCaption(const TControl& box) {
  const TForm* form = box.ParentForm();
  return form != nullptr ? WithoutMarks(form->Caption()) : std::wstring();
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
  double value = 0;
  return box.box == nullptr || ReadBoxNumber(box, value);
}

bool HoldsNumberInRange(const TNumberBox& box) {
  double value = 0;
  return box.box == nullptr || (ReadBoxNumber(box, value) && value >= box.min && value <= box.max);
}

void RefuseBox(TControl& box, const std::wstring& message) {
  // The box has the keyboard while the message is up, so that the dialog is left with it there and
  // keeps it when the desktop activates the dialog again; and again after the message, whatever
  // took it meanwhile.
  FocusAndSelect(box);
  reru::MsgBoxCaption(box.ParentForm(), DialogCaption(box), message, 2, 0);
  FocusAndSelect(box);
}

bool ImageSizeHolds(TControl& widthBox, int width, TControl& heightBox, int height) {
  const auto fits = [](int side) { return side >= 1 && side <= reru::kMaxImageSize; };
  if (fits(width) && fits(height)) return true;
  // Both sides may be out of range where one follows the other by the proportions: the one typed
  // into is the one to mend.
  TControl& refused = !fits(height) && (fits(width) || heightBox.Focused()) ? heightBox : widthBox;
  RefuseBox(refused, MainMessageText(kMainMsgImageSizeRange) + L"\n\n" + std::to_wstring(width) + L" * " +
                         std::to_wstring(height) + L" pixel");
  return false;
}

void RefuseNumberText(const TNumberBox& box, const std::wstring& typed) {
  if (box.box == nullptr) return;
  reru::SetMessageArg(0, NumberBoxCaption(box));
  reru::SetMessageArg(1, Shortened(typed));
  std::wstring text = MainMessageText(box.kind == TNumberKind::kDecimal || box.kind == TNumberKind::kSize ? kMainMsgNotANumber
                                                                                                      : kMainMsgNotAWholeNumber);
  reru::ReplaceMessageArgs(text);
  RefuseBox(*box.box, text);
}

void RefuseOutOfRange(const TNumberBox& box) {
  if (box.box == nullptr) return;
  reru::SetMessageArg(0, NumberBoxCaption(box));
  reru::SetMessageArg(1, RangeEndText(box.min));
  reru::SetMessageArg(2, RangeEndText(box.max));
  std::wstring text = MainMessageText(kMainMsgNumberRange);
  reru::ReplaceMessageArgs(text);
  RefuseBox(*box.box, text);
}

bool NumberBoxesHold(const std::vector<TNumberBox>& boxes) {
  for (const TNumberBox& b : boxes) {
    if (b.box == nullptr || !b.box->Enabled() || HoldsNumberInRange(b)) continue;
    if (!HoldsNumber(b)) {
      RefuseNumberText(b, NumberBoxText(*b.box));
      return false;
    }
    RefuseOutOfRange(b);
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

void RefuseNonNumbersAtOk(TButton& ok, std::vector<TNumberBox> boxes, std::function<bool()> thenHold) {
  ok.OnClickQuery = [boxes = std::move(boxes), thenHold = std::move(thenHold)](TObject*, bool& canClick) {
    canClick = NumberBoxesHold(boxes) && thenHold();
  };
}
