#pragma once
// Small pieces the brush, colour and palette windows and their dialogs are built from.

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

#include <initializer_list>
#include <string>

// A whole number (sign allowed, blanks around it ignored, full-width digits as ASCII) read as
// foundation/TypedNumber.h reads it; false for any other text, overflow included.
bool ParseDialogInt(const std::wstring& text, int& value);

// A label at (x, y) on the parent, taking the size of its text.
TLabel* AddLabel(TControl* parent, const wchar_t* name, int x, int y, const UnicodeString& caption);
// An edit at its design place holding a text.
TEdit* AddEdit(TControl* parent, const wchar_t* name, int x, int y, int width, const UnicodeString& text);
// A drop-down list (or, editable, a combo with an edit) with its items, the first one chosen.
TComboBox* AddCombo(TControl* parent, const wchar_t* name, int x, int y, int width,
                    std::initializer_list<const wchar_t*> items, bool editable = false);
// A push button at its design place and size.
TButton* AddButton(TControl* parent, const wchar_t* name, int x, int y, int width, int height,
                   const UnicodeString& caption);
TCheckBox* AddCheckBox(TControl* parent, const wchar_t* name, int x, int y, int width,
                       const UnicodeString& caption, bool checked);
TGroupBox* AddGroupBox(TControl* parent, const wchar_t* name, int x, int y, int width, int height,
                       const UnicodeString& caption);
// An up-down control bound to an edit, to its right.
TUpDown* AddUpDown(TControl* parent, const wchar_t* name, TEdit* edit, int minimum, int maximum, int position);
// A status bar at the bottom showing one simple text.
TStatusBar* AddSimpleStatusBar(TControl* parent, const wchar_t* name);
// A paint box presenting a picture.
TPaintBox* AddPaintBox(TControl* parent, const wchar_t* name, int x, int y, int width, int height,
                       reru::CImageViewWin32* picture);
// A dialog's name, caption, design font (its controls are placed for it), screen-centred place and
// client size.
void SetUpDialog(TForm* form, const wchar_t* name, const UnicodeString& caption, int clientWidth, int clientHeight);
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
