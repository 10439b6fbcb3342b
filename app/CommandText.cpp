/*
 * Converts between dialog text and numbers: parsing goes to the shared typed-number readers, and
 * formatting uses std::to_chars, which ignores the locale.
 */
#include "app/CommandText.h"

#include <charconv>

#include "foundation/TypedNumber.h"

bool TextToInt(const std::wstring& text, int& value) { return reru::ReadTypedWhole(text, value); }

bool TextToDouble(const std::wstring& text, double& value) { return reru::ReadTypedReal(text, value); }

std::wstring FixedText(double value, int decimals) {
  // The largest double has 309 digits before the point; with sign and point, 89 decimals still
  // fit, and a longer result gives "0".
  char buffer[400];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return L"0";
  return std::wstring(buffer, ptr);
}
