#pragma once
// TFormBrushSizeList: the dialog that edits the brush size candidates as text, one per line.

#include <string>
#include <vector>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/Memo.h"

class TFormBrushSizeList : public TForm {
 public:
  explicit TFormBrushSizeList(TComponent* Owner);
  ~TFormBrushSizeList() override;

  TMemo* Memo = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // One line per candidate: up to 15 significant digits for a fraction, else the whole number.
  void LoadSizes(const std::vector<double>& sizes);
  // Every line that reads as a finite number (C locale), clamped to 0.1 .. 2000, in the memo's
  // order; the default candidates when no line gives one.
  void StoreSizes(std::vector<double>& sizes) const;

  // The number a line holds; false for anything else (a word, trailing text, "nan", "inf").
  static bool ParseSize(const std::wstring& line, double& value);
};

extern TFormBrushSizeList* FormBrushSizeList;
