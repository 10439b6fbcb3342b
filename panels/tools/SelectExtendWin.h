#pragma once
// TFormSelectExtend: one amount in pixels (1 .. 100) for growing, shrinking or blurring the
// selection and for growing or shrinking a layer's image area, with the amount in millimetres at
// the active document's resolution.

#include <string>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormSelectExtend : public TForm {
 public:
  explicit TFormSelectExtend(TComponent* Owner);
  ~TFormSelectExtend() override;

  TLabel* LabelPixel = nullptr;
  TEdit* Edit = nullptr;
  TUpDown* UpDownPixel = nullptr;
  TLabel* LabelUnit = nullptr;
  TLabel* LabelMm = nullptr;
  TCheckBox* CheckBoxRound = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The amount as the up-down holds it: the edit's whole number kept within 1 .. 100, or the last
  // position when the edit holds no whole number.
  int Pixels() const;
  // "( x.xx mm )" for the amount at the active document's resolution; unchanged without one.
  void UpdateMm();

  void FormActivate(TObject* Sender);
  void EditKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void UpDownPixelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

extern TFormSelectExtend* FormSelectExtend;

// The millimetre label of a pixel amount at a resolution: "( " + mm with 2 decimals + " mm )".
std::wstring MillimetreLabel(int pixels, int dpi);
// The up-down's position as its edit shows it: the whole number typed, held within the up-down's
// range, or its last position when the text is none.
int UpDownPosition(const TUpDown& upDown, const TEdit& edit);
// Lets the up-down step on from a whole number typed within its range (the text stays as typed).
void SyncUpDown(TUpDown& upDown, const TEdit& edit);
