#pragma once
// TFormSelectBorder: the width in pixels and the position (inside, outside, on the line) of a line
// drawn along the selection's outline, with the width in millimetres.

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormSelectBorder : public TForm {
 public:
  explicit TFormSelectBorder(TComponent* Owner);
  ~TFormSelectBorder() override;

  TLabel* LabelPosition = nullptr;
  TComboBox* ComboBox = nullptr;
  TLabel* LabelWidth = nullptr;
  TEdit* Edit = nullptr;
  TUpDown* UpDownPixel = nullptr;
  TLabel* LabelUnit = nullptr;
  TLabel* LabelMm = nullptr;
  TCheckBox* CheckBoxRound = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The width as the up-down holds it (1 .. 100).
  int Pixels() const;
  void UpdateMm();

  void FormActivate(TObject* Sender);
  void EditKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void UpDownPixelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

extern TFormSelectBorder* FormSelectBorder;
