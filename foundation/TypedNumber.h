#pragma once
// Numbers as a user types them into a number box. An input method of a Japanese or Chinese
// desktop types digits, signs and the point full-width ("３００", "－２", "１．５"); they count as
// their ASCII forms, so a box never takes such a text as something else or as nothing. Read in
// the "C" form whatever the user's locale.

#include <string>
#include <string_view>

namespace reru {

// The text with the full-width forms of ASCII characters (U+FF01 to U+FF5E: digits, "＋", "－",
// "．", letters) and the minus sign U+2212 as their ASCII characters, and without the blanks
// around it (spaces, tabs, line ends, ideographic spaces).
std::wstring NormalTypedNumber(std::wstring_view text);

// A whole number: an optional sign ("+" or "-") and decimal digits, nothing else. False, `value`
// untouched, for any other text, an empty one and one beyond the int range.
bool ReadTypedWhole(std::wstring_view text, int& value);
// The same, but a whole number beyond the int range saturates at its nearer end (a box with a
// range clamps it to that anyway).
bool ReadTypedWholeSaturated(std::wstring_view text, int& value);
// A decimal number ("1.5", "-2", ".5", "1e3"), an optional "+" before it; false for any other
// text and for infinities and NaN.
bool ReadTypedReal(std::wstring_view text, double& value);

}  // namespace reru
