#pragma once
// TFormLast: the last form created at start-up. Its creation finishes the start-up of the main
// window, once every tool window exists.

#include "forms/Form.h"

class TFormLast : public TForm {
 public:
  explicit TFormLast(TComponent* Owner);
  void FormCreate(TObject* Sender);
};

extern TFormLast* FormLast;
