#pragma once
// TFormProjectInsert: asks how many empty pages the project window inserts before the current
// page (1 to 999). The answer is the modal result and the position of UpDown.

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormProjectInsert : public TForm {
 public:
  explicit TFormProjectInsert(TComponent* Owner);
  ~TFormProjectInsert() override;

  TEdit* EditNum = nullptr;
  TUpDown* UpDown = nullptr;
  TLabel* LabelPage = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  void FormActivate(TObject* Sender);
  // Count 1, whatever was chosen the last time; the caller runs it before every showing.
  void Reset();
};

extern TFormProjectInsert* FormProjectInsert;
