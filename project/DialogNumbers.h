#pragma once
// Whole numbers typed into the project dialogs' combo boxes (page counts, first page,
// resolution).

#include <string>

// The text as a whole number, blanks around it, a leading "+" and full-width digits allowed; false
// (value untouched) for anything else, a number beyond the int range included.
bool ParseWholeNumber(const std::wstring& text, int& value);

// The whole part of a pixel size, kept inside the int range so that an absurd size can still be
// shown and refused; 0 for a value that is no number.
int WholePixels(double pixels);

// A size text of the unit fields with the zeros that end its decimals dropped ("51.60" gives
// "51.6", "2.00" gives "2"); a text without a decimal point comes back as it is.
std::wstring WithoutTrailingZeros(const std::wstring& text);
