/*
 * Publishes itself in the global pointer and, once created, calls the main window's FinishStartUp;
 * destruction clears only its own pointer.
 */
#include "app/FormLast.h"

#include "app/main.h"

TFormLast* FormLast = nullptr;

TFormLast::TFormLast(TComponent* Owner) : TForm(Owner) {
  FormLast = this;
  Name = L"FormLast";
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject*) {
    if (FormLast == this) FormLast = nullptr;
  };
}

void TFormLast::FormCreate(TObject*) {
  if (MainForm != nullptr) MainForm->FinishStartUp();
}
