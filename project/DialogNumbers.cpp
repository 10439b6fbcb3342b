/*
 * Small stateless helpers that read and shape the numbers of dialog fields.
 */
#include "project/DialogNumbers.h"

#include <algorithm>
#include <cmath>

#include "foundation/TypedNumber.h"

bool ParseWholeNumber(const std::wstring& text, int& value) { return reru::ReadTypedWhole(text, value); }

int WholePixels(double pixels) {
  if (!std::isfinite(pixels)) return 0;
  // Clamped while still a double, since casting one beyond the int range is undefined: 3e9 gives
  // 2147483647.
  return static_cast<int>(std::clamp(std::trunc(pixels), -2147483648.0, 2147483647.0));
}

std::wstring WithoutTrailingZeros(const std::wstring& text) {
  const std::size_t point = text.find(L'.');
  if (point == std::wstring::npos) return text;
  for (std::size_t i = point + 1; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return text;
  }
  std::size_t end = text.size();
  while (end > point + 1 && text[end - 1] == L'0') --end;
  // No decimals left, so the point goes too.
  if (end == point + 1) --end;
  return text.substr(0, end);
}
