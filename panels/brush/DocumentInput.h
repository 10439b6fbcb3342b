#pragma once
// Keys and wheel turns over a brush, colour or palette window belong to the active document, so
// that canvas shortcuts and zooming work whichever window has the focus. A window derives from
// this and routes its events here in its constructor.

#include <cstdint>

#include "forms/Types.h"

class TForm;

class TDocumentInputForwarding {
 public:
  void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

 protected:
  // The form sees its controls' keys first and hands keys and wheel turns to the handlers above.
  void ForwardDocumentInput(TForm& form);
};
