#pragma once
// How the comic guide and image object dialogs read the numbers typed into their boxes. A box
// that holds no number is refused as a whole, so that a dialog can check every box before it
// writes any field.

#include <string>

class TEdit;
class TUpDown;

namespace reru {

// A finite real number, the whole text (spaces around it allowed); false for any other text,
// "nan" and "inf" among them.
bool ReadFiniteReal(const std::wstring& text, double& value);
// The whole number typed into an up-down control's box, clamped into the control's range as the
// control itself would take it; false when the box holds no whole number.
bool ReadUpDownEdit(const TUpDown& upDown, const TEdit& edit, int& value);

} // namespace reru
