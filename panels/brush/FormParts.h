#pragma once
// Small pieces the brush, colour and palette windows and their dialogs are built from.

#include "platform/forms/Buttons.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"

#include <string>

// The number a user typed, ready for std::from_chars: printable ASCII only (false otherwise), tabs
// and carriage returns taken as spaces, the spaces around it and a leading "+" dropped.
bool NumberText(const std::wstring& text, std::string& number);

// A label at (x, y) on the parent, taking the size of its text.
TLabel* AddLabel(TControl* parent, const wchar_t* name, int x, int y, const UnicodeString& caption);
// A dialog's OK (the default button) and Cancel, side by side at the top given.
void AddDialogButtons(TControl* parent, TBitBtn*& ok, TBitBtn*& cancel, int okLeft, int cancelLeft, int top,
                      int width, int height);

// The box's presses, moves and releases reach the form's FormMouseDown, FormMouseMove and
// FormMouseUp in the form's client coordinates, as if the form itself drew where the box is.
template <class TOwnerForm>
void RouteMouseToForm(TPaintBox* box, TOwnerForm* form) {
  box->OnMouseDown = [form, box](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    form->FormMouseDown(s, b, sh, x + box->Left(), y + box->Top());
  };
  box->OnMouseMove = [form, box](TObject* s, TShiftState sh, int x, int y) {
    form->FormMouseMove(s, sh, x + box->Left(), y + box->Top());
  };
  box->OnMouseUp = [form, box](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    form->FormMouseUp(s, b, sh, x + box->Left(), y + box->Top());
  };
}
