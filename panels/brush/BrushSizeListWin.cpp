/*
 * Writes a list of brush sizes into a memo with LoadSizes and reads the edited lines back with
 * StoreSizes. The OK button's query checks the lines in order and refuses the click at the first
 * bad one. ParseSize serves both the query and the storing, so a line reads as the same number in
 * each.
 */
#include "panels/brush/BrushSizeListWin.h"

#include <charconv>
#include <cmath>

#include "brush/BrushInfo.h"
#include "foundation/MessageTable.h"
#include "foundation/TypedNumber.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/FormParts.h"
#include "forms/helpers/NumberBoxes.h"

TFormBrushSizeList* FormBrushSizeList = nullptr;

TFormBrushSizeList::TFormBrushSizeList(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormBrushSizeList = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormBrushSizeList", japanese ? L"ブラシサイズ候補" : L"Brush Size Candidate", 221, 287);

  Memo = new TMemo(this);
  Memo->Name = L"Memo";
  Memo->SetParent(this);
  Memo->SetBounds(10, 10, 201, 225);

  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 24, 114, 248, 83, 27);
  // Blank lines are left out; a line that holds something else than a size a brush can have is
  // refused.
  BitBtnOk->OnClickQuery = [this](TObject*, bool& canClick) {
    const TNumberBox box{Memo, nullptr, TNumberKind::kDecimal, reru::CBrushInfo::kMinSize, reru::CBrushInfo::kMaxSize};
    for (const std::wstring& line : Memo->Lines()) {
      double value = 0;
      if (reru::NormalTypedNumber(line).empty()) continue;
      if (!ParseSize(line, value)) {
        RefuseNumberText(box, line);
      } else if (value < box.min || value > box.max) {
        RefuseOutOfRange(box);
      } else {
        // A good line moves on to the next. Both refusals above fall through to canClick = false
        // and end the loop, so at most one line is refused per click.
        continue;
      }
      canClick = false;
      return;
    }
  };
}

TFormBrushSizeList::~TFormBrushSizeList() {
  // Cleared only while it still points here, as a later dialog may have taken it over.
  if (FormBrushSizeList == this) FormBrushSizeList = nullptr;
}

void TFormBrushSizeList::LoadSizes(const std::vector<double>& sizes) {
  Memo->ClearLines();
  std::wstring text;
  for (double size : sizes) {
    char buffer[64];
    std::to_chars_result r;
    // 15 digits hide binary rounding: 0.1 + 0.2 is written as 0.3. A size of 10 gives "10", and
    // NaN or infinity gives "0".
    if (std::isfinite(size) && size != std::trunc(size)) {
      r = std::to_chars(buffer, buffer + sizeof buffer, size, std::chars_format::general, 15);
    } else {
      r = std::to_chars(buffer, buffer + sizeof buffer,
                        std::isfinite(size) ? static_cast<long long>(std::trunc(size)) : 0LL);
    }
    text += std::wstring(buffer, r.ptr);
    text += L'\n';
  }
  Memo->SetText(text);
}

bool TFormBrushSizeList::ParseSize(const std::wstring& line, double& value) { return reru::ReadTypedReal(line, value); }

void TFormBrushSizeList::StoreSizes(std::vector<double>& sizes) const {
  sizes.clear();
  for (const std::wstring& line : Memo->Lines()) {
    double value = 0;
    if (!ParseSize(line, value)) continue;
    // Clamped here too, because this method doesn't rely on the OK query having run.
    if (value < reru::CBrushInfo::kMinSize) value = reru::CBrushInfo::kMinSize;
    if (value > reru::CBrushInfo::kMaxSize) value = reru::CBrushInfo::kMaxSize;
    sizes.push_back(value);
  }
  if (sizes.empty()) TFormBrush::SetDefaultSizes(sizes);
}
