#pragma once
// TFormMove: how far to move the selected vector objects, in pixels, cm or inch per axis.

#include "forms/helpers/UnitSizeEdit.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormMove : public TForm {
 public:
  explicit TFormMove(TComponent* Owner);
  ~TFormMove() override;

  TLabel* LabelX = nullptr;
  TLabel* LabelY = nullptr;
  TEdit* EditX = nullptr;
  TEdit* EditY = nullptr;
  TComboBox* ComboBoxX = nullptr;
  TComboBox* ComboBoxY = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  CUnitSizeEdit sizeEdit;
  // The document's resolution the caller sets; the units convert through it.
  int resolution = 600;

  // Both values to 0 pixels at the resolution.
  void Reset(int dpi);
  // The amounts in pixels, fractions kept.
  double MoveX() const { return sizeEdit.Width(); }
  double MoveY() const { return sizeEdit.Height(); }

  void FormActivate(TObject* Sender);
  void EditXKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void EditYKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void ComboBoxXChange(TObject* Sender);
  void ComboBoxYChange(TObject* Sender);
};

extern TFormMove* FormMove;
