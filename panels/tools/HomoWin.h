#pragma once
// TFormHomo: the level (0 .. 255) that homogenising an 8-bit layer gives every drawn pixel, as a
// number, on a track bar and as a percentage. It opens at the darkness of the foreground colour.

#include <cstdint>

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormHomo : public TForm {
 public:
  explicit TFormHomo(TComponent* Owner);
  ~TFormHomo() override;

  TLabel* LabelOpacity = nullptr;
  TEdit* EditValue = nullptr;
  TTrackBar* TrackBar = nullptr;
  TLabel* LabelValue = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The level from the foreground colour of the tool state: 255 minus the mean of its channels.
  void Prepare();
  // The typed level held within 0 .. 255 (read in the C locale); 255 for text that is no whole
  // number.
  int Value() const;
  int Percent() const { return Value() * 100 / 255; }
  void UpdatePercentLabel();

  void TrackBarChange(TObject* Sender);
  void EditValueKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormActivate(TObject* Sender);

 private:
  // Set while the track bar follows the edit: the bar, which starts at 1, must not overwrite a
  // level of 0.
  bool syncing_ = false;
};

extern TFormHomo* FormHomo;
