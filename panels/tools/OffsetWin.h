#pragma once
// TFormOffset: how far to move the current layer, in pixels, cm or inch per axis.

#include "forms/helpers/UnitSizeEdit.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormOffset : public TForm {
 public:
  explicit TFormOffset(TComponent* Owner);
  ~TFormOffset() override;

  TLabel* LabelX = nullptr;
  TLabel* LabelY = nullptr;
  TEdit* EditX = nullptr;
  TEdit* EditY = nullptr;
  TComboBox* ComboBoxX = nullptr;
  TComboBox* ComboBoxY = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  CUnitSizeEdit sizeEdit;

  // Both values back to 0 pixels.
  void Reset();
  // The values truncated toward zero, then held within minus to plus the active document's width
  // and height (not held without a document).
  void GetOffset(int& x, int& y) const;
  // The active document's resolution, 600 without one.
  int Dpi() const;

  void FormActivate(TObject* Sender);
  void EditXKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditYKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ComboBoxXChange(TObject* Sender);
  void ComboBoxYChange(TObject* Sender);
};

extern TFormOffset* FormOffset;
