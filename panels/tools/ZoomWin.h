#pragma once
// TFormZoom: horizontal and vertical scale in percent for the selected vector objects.

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormZoom : public TForm {
 public:
  explicit TFormZoom(TComponent* Owner);
  ~TFormZoom() override;

  TLabel* LabelX = nullptr;
  TLabel* LabelY = nullptr;
  TEdit* EditX = nullptr;
  TEdit* EditY = nullptr;
  TLabel* LabelPercentX = nullptr;
  TLabel* LabelPercentY = nullptr;
  TCheckBox* CheckBoxAspect = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // Both percentages read in the C locale; false when either text is not a finite number.
  bool GetPercent(double& x, double& y) const;

  void FormActivate(TObject* Sender);
  void EditXKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditYKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
};

extern TFormZoom* FormZoom;
