#pragma once
// The X and Y amount rows (an edit and a pixel/cm/inch list each) with OK and Cancel that the
// move and offset dialogs are built from.

#include <cstdint>

#include "panels/brush/FormParts.h"
#include "forms/helpers/NumberBoxes.h"

// The rows and buttons at their design places, the size fields over them. The form holds LabelX,
// LabelY, EditX, EditY, ComboBoxX, ComboBoxY, BitBtnOk, BitBtnCancel and sizeEdit. The edits
// start at editLeft and end where the design's do: a form whose row labels are words rather than
// "X" and "Y" gives them the room.
template <class TAmountForm>
void AddAmountRows(TAmountForm* form, int editLeft = 32) {
  form->LabelX = AddLabel(form, L"LabelX", 12, 15, L"X");
  form->LabelY = AddLabel(form, L"LabelY", 12, 43, L"Y");
  form->EditX = AddEdit(form, L"EditX", editLeft, 12, 121 - editLeft, L"0");
  form->EditY = AddEdit(form, L"EditY", editLeft, 40, 121 - editLeft, L"0");
  form->ComboBoxX = AddCombo(form, L"ComboBoxX", 128, 12, 72, {L"pixel", L"cm", L"inch"});
  form->ComboBoxY = AddCombo(form, L"ComboBoxY", 128, 40, 72, {L"pixel", L"cm", L"inch"});
  AddDialogButtons(form, form->BitBtnOk, form->BitBtnCancel, 12, 108, 70, 89, 25);
  RefuseNonNumbersAtOk(*form->BitBtnOk, {{form->EditX, form->LabelX, TNumberKind::kSize},
                                         {form->EditY, form->LabelY, TNumberKind::kSize}});

  form->sizeEdit.Attach(form->EditX, form->ComboBoxX, form->EditY, form->ComboBoxY);
}

// The rows' key releases and unit changes, and the form's activation, to the form's handlers.
template <class TAmountForm>
void RouteAmountRowEvents(TAmountForm* form) {
  form->EditX->OnKeyUp = [form](TObject* s, std::uint16_t& k, TShiftState sh) { form->EditXKeyUp(s, k, sh); };
  form->EditY->OnKeyUp = [form](TObject* s, std::uint16_t& k, TShiftState sh) { form->EditYKeyUp(s, k, sh); };
  form->ComboBoxX->OnChange = [form](TObject* s) { form->ComboBoxXChange(s); };
  form->ComboBoxY->OnChange = [form](TObject* s) { form->ComboBoxYChange(s); };
  form->OnActivate = [form](TObject* s) { form->FormActivate(s); };
}
