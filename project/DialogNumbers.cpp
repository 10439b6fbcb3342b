#include "project/DialogNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

bool ParseWholeNumber(const std::wstring& text, int& value) {
  std::string narrow;
  for (wchar_t c : text) {
    if (c > 0x7F) return false;
    narrow.push_back(static_cast<char>(c));
  }
  const std::size_t first = narrow.find_first_not_of(" \t");
  const std::size_t last = narrow.find_last_not_of(" \t");
  if (first == std::string::npos) return false;
  const char* begin = narrow.data() + first;
  const char* end = narrow.data() + last + 1;
  // from_chars takes a minus but no plus; "+-5" must stay refused.
  if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
  int v = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, v);
  if (ec != std::errc() || ptr != end) return false;
  value = v;
  return true;
}

int WholePixels(double pixels) {
  if (!std::isfinite(pixels)) return 0;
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
  if (end == point + 1) --end;
  return text.substr(0, end);
}
