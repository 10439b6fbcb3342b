#pragma once
// TFormMoveItem: picks the folder a pattern moves to. OK stays off while the chosen folder is the
// one the pattern is in.

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormMoveItem : public TForm {
 public:
  explicit TFormMoveItem(TComponent* Owner);
  ~TFormMoveItem() override;

  TLabel* LabelDest = nullptr;
  TComboBox* ComboBox = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // The combo index of the folder the item is in now.
  int currentIndex = 0;

  void FormCreate(TObject* Sender);
  // OK on exactly when the chosen folder is another one.
  void UpdateOk();
  void ComboBoxSelect(TObject* Sender);
};

extern TFormMoveItem* FormMoveItem;
