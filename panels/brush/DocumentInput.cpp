/*
 * Passes key presses, key releases and wheel turns that reach a tool window on to the object
 * returned by BrushWindowHost(). ForwardDocumentInput installs the event handlers on the form, and
 * these call the four Form methods.
 */
#include "panels/brush/DocumentInput.h"

#include "panels/brush/BrushWindowHost.h"
#include "forms/Form.h"

void TDocumentInputForwarding::FormMouseWheelDown(TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
  BrushWindowHost().MouseWheel(true, Shift, MousePos);
  Handled = true;
}

void TDocumentInputForwarding::FormMouseWheelUp(TObject*, TShiftState Shift, TPoint MousePos, bool& Handled) {
  BrushWindowHost().MouseWheel(false, Shift, MousePos);
  Handled = true;
}

void TDocumentInputForwarding::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  BrushWindowHost().ForwardKeyDown(Key);
}

void TDocumentInputForwarding::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) {
  BrushWindowHost().ForwardKeyUp(Key);
}

void TDocumentInputForwarding::ForwardDocumentInput(TForm& form) {
  // The handlers capture this, so the object must live as long as the form can raise events.
  form.OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  form.OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  form.OnMouseWheel = [this](TObject* s, TShiftState sh, int delta, TPoint at, bool& handled) {
    // Only the sign of delta picks the direction: -120 goes down, while 120 and also 0 go up.
    if (delta < 0) {
      FormMouseWheelDown(s, sh, at, handled);
    } else {
      FormMouseWheelUp(s, sh, at, handled);
    }
  };
  form.KeyPreview = true;
}
