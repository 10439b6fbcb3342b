#pragma once
// Numbers typed into the commands' dialogs, read as foundation/TypedNumber.h reads them: in the
// "C" locale, full-width digits, signs and point as ASCII.

#include <string>

// The whole text (blanks around it and a leading "+" allowed) as an int; false for anything
// else, an empty text or a value beyond the int range.
bool TextToInt(const std::wstring& text, int& value);
// The same for a decimal number ("1.5", "-2", "1e3"); false for infinities and NaN.
bool TextToDouble(const std::wstring& text, double& value);
// Fixed notation with that many decimals ("1.00").
std::wstring FixedText(double value, int decimals);
