/*
 * Reads typed numbers in two stages: the text is first normalised and reduced to plain ASCII
 * bytes, then std::from_chars parses those bytes without regard to the locale. Whole numbers pass
 * through one classifier that tells no number, in range and beyond range apart, and the two public
 * whole-number readers differ only in how they treat the last case. The caller's value is written
 * only on success.
 */
#include "foundation/TypedNumber.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace reru {

namespace {

constexpr wchar_t kFullWidthFirst = 0xFF01;  // "！", the full-width form of "!"
constexpr wchar_t kFullWidthLast = 0xFF5E;   // "～", that of "~"
constexpr wchar_t kMinusSign = 0x2212;
constexpr wchar_t kIdeographicSpace = 0x3000;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == kIdeographicSpace; }

wchar_t Narrowed(wchar_t c) {
  // Both ranges run in the same order, so one offset serves all: U+FF13 lies 0x12 past the first,
  // and "!" (0x21) plus 0x12 is 0x33, "3".
  if (c >= kFullWidthFirst && c <= kFullWidthLast) return static_cast<wchar_t>(c - kFullWidthFirst + L'!');
  if (c == kMinusSign) return L'-';
  return c;
}

// The normal text as ASCII bytes with one leading "+" taken off, ready for from_chars (which
// takes a minus but no plus); false when a character is not ASCII, nothing is left or a sign
// follows the plus ("+-5").
bool AsciiNumber(std::wstring_view text, std::string& out) {
  const std::wstring normal = NormalTypedNumber(text);
  out.clear();
  for (wchar_t c : normal) {
    // The test for zero or less also refuses an embedded NUL, and negative values where wchar_t is
    // signed.
    if (c <= 0 || c > 0x7E) return false;
    out.push_back(static_cast<char>(c));
  }
  if (!out.empty() && out.front() == '+') {
    // Without the second sign check "+-5" would become "-5" and be accepted.
    out.erase(0, 1);
    if (!out.empty() && (out.front() == '+' || out.front() == '-')) return false;
  }
  return !out.empty();
}

enum class Whole { kNone, kInRange, kBeyond };

Whole ReadWhole(std::wstring_view text, int& value) {
  std::string s;
  if (!AsciiNumber(text, s)) return Whole::kNone;
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  const bool negative = *begin == '-';
  const char* digits = negative ? begin + 1 : begin;
  // Checked before parsing so that a lone "-" and "12a" are no numbers, and so that an overlong
  // text is reported as beyond the range only when it is digits throughout.
  if (digits == end || !std::all_of(digits, end, [](char c) { return c >= '0' && c <= '9'; })) return Whole::kNone;
  int v = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, v);
  if (ec == std::errc::result_out_of_range) {
    // "-3000000000" gives INT_MIN and "3000000000" INT_MAX; the saturating reader hands these on,
    // the strict one drops them.
    value = negative ? INT_MIN : INT_MAX;
    return Whole::kBeyond;
  }
  if (ec != std::errc() || ptr != end) return Whole::kNone;
  value = v;
  return Whole::kInRange;
}

}  // namespace

std::wstring NormalTypedNumber(std::wstring_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  std::wstring out;
  out.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) out.push_back(Narrowed(text[i]));
  return out;
}

bool ReadTypedWhole(std::wstring_view text, int& value) {
  int v = 0;
  if (ReadWhole(text, v) != Whole::kInRange) return false;
  value = v;
  return true;
}

bool ReadTypedWholeSaturated(std::wstring_view text, int& value) {
  int v = 0;
  if (ReadWhole(text, v) == Whole::kNone) return false;
  value = v;
  return true;
}

bool ReadTypedReal(std::wstring_view text, double& value) {
  std::string s;
  if (!AsciiNumber(text, s)) return false;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // from_chars accepts "inf" and "nan", which isfinite refuses; "1e999" already fails with a range
  // error, and "1.5x" leaves the end pointer short.
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace reru
