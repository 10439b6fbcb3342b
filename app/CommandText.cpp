#include "app/CommandText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The text narrowed to ASCII without the spaces around it and one leading "+"; false when a
// character is not ASCII or nothing is left.
bool Narrow(const std::wstring& text, std::string& out) {
  out.clear();
  for (wchar_t c : text) {
    if (c > 0x7F) return false;
    out.push_back(static_cast<char>(c));
  }
  const std::size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::size_t last = out.find_last_not_of(" \t");
  out = out.substr(first, last - first + 1);
  if (out.front() == '+') {
    out.erase(0, 1);
    if (out.empty() || out.front() == '+' || out.front() == '-') return false;
  }
  return true;
}

}  // namespace

bool TextToInt(const std::wstring& text, int& value) {
  std::string s;
  if (!Narrow(text, s)) return false;
  int v = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

bool TextToDouble(const std::wstring& text, double& value) {
  std::string s;
  if (!Narrow(text, s)) return false;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::wstring FixedText(double value, int decimals) {
  char buffer[400];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return L"0";
  return std::wstring(buffer, ptr);
}
