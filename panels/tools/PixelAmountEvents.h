#pragma once
// The wiring the selection border and selection extend dialogs share: a pixel amount typed in an
// edit with an up-down beside it, shown again in millimetres.

#include <cstdint>

#include "forms/Form.h"

// The edit's key releases, the up-down's presses and position changes, and the form's activation,
// to the form's handlers. The form holds Edit and UpDownPixel.
template <class TPixelAmountForm>
void RoutePixelAmountEvents(TPixelAmountForm* form) {
  form->Edit->OnKeyUp = [form](TObject* s, std::uint16_t& k, TShiftState sh) { form->EditKeyUp(s, k, sh); };
  form->UpDownPixel->OnMouseDown = [form](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    form->UpDownPixelMouseDown(s, b, sh, x, y);
  };
  form->UpDownPixel->OnChangePosition = [form](TObject*) { form->UpdateMm(); };
  form->OnActivate = [form](TObject* s) { form->FormActivate(s); };
}
