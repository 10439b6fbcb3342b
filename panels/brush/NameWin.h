#pragma once
// TFormName: the dialog that asks for one name (a brush group, a pattern folder, a snap preset).
// The caller sets the caption and the proposed name, shows it modally and reads EditName on OK.

#include <string>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormName : public TForm {
 public:
  explicit TFormName(TComponent* Owner);
  ~TFormName() override;

  TEdit* EditName = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // Caption (empty: the designed one) and proposal in, the name as left on OK out; false (name untouched) otherwise.
  bool AskName(const std::wstring& caption, std::wstring& name);

  void FormActivate(TObject* Sender);
};

extern TFormName* FormName;
