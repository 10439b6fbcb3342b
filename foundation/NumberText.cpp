/*
 * Converts numbers to text and back with std::to_chars and hand-written digit loops, so no locale
 * is consulted. The wide variants widen the narrow result character by character, which works
 * because the text is plain ASCII.
 */
#include "foundation/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace reru {
namespace {

// std::to_chars formats as printf does in the "C" locale, whatever the process locale.
std::string FormatDouble(double value, std::chars_format format, int precision) {
  // The largest double has 309 digits before the point in fixed notation, which leaves room for a
  // sign and some decimals. A result that still does not fit comes back as an empty string.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, format, precision);
  if (r.ec != std::errc()) return {};
  return std::string(buf, r.ptr);
}

}  // namespace

std::string IntToStr(std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::wstring IntToWStr(std::int32_t value) {
  const std::string s = IntToStr(value);
  return std::wstring(s.begin(), s.end());
}

std::string RealToStr(double value) { return FormatDouble(value, std::chars_format::general, 6); }

std::string RealToStrPrec(double value, int decimals) {
  const double f = std::fabs(value - std::trunc(value));
  // t becomes 10^-(decimals+1). With 2 decimals it is about 0.001, so 2.0004 is written as 2, and
  // -0.0004 as 0 without a minus sign because it passes through an integer.
  double t = 1.0;
  for (int i = 0; i < decimals + 1; ++i) t *= 0.1;
  if (f < t) {
    const double whole = std::trunc(value);
    // Out of int range the value is printed without decimals rather than wrapped.
    if (whole >= -2147483648.0 && whole <= 2147483647.0) {
      return IntToStr(static_cast<std::int32_t>(whole));
    }
    return FormatDouble(whole, std::chars_format::fixed, 0);
  }
  double scale = 10.0;
  // Looks for the first decimal count at which the scaled value is whole: 0.25 with 3 decimals
  // gives 2.5, then 25, so two decimals are printed. The full count needs no test, as it is the
  // fallback below.
  for (int d = 1; d <= decimals - 1; ++d, scale *= 10.0) {
    const double scaled = value * scale;
    if (scaled == std::trunc(scaled)) return FormatDouble(value, std::chars_format::fixed, d);
  }
  return FormatDouble(value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
}

std::wstring RealToWStrPrec(double value, int decimals) {
  const std::string s = RealToStrPrec(value, decimals);
  return std::wstring(s.begin(), s.end());
}

std::string BoolToStr(bool value) { return value ? "true" : "false"; }

bool StrToBool(const std::string& text, bool defaultValue) {
  if (text == "true") return true;
  if (text == "false") return false;
  return defaultValue;
}

bool IsTrueStr(const std::string& text) { return StrToBool(text, false); }

std::string ByteToHex(std::uint8_t value) {
  static const char kDigits[] = "0123456789abcdef";
  return {kDigits[value >> 4], kDigits[value & 15]};
}

std::string UIntToHex(std::uint32_t value, int minDigits) {
  static const char kDigits[] = "0123456789ABCDEF";
  if (minDigits > 32) minDigits = 32;
  std::string digits;
  // The body runs at least once, so zero still yields one digit.
  do {
    digits.insert(digits.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  // The size is compared as a signed number; a negative minDigits would otherwise turn into a huge
  // unsigned one and ask for padding.
  if (static_cast<int>(digits.size()) < minDigits) {
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  }
  return digits;
}

bool IsHexString(const std::string& text) {
  for (char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

std::int32_t HexToInt(const std::string& text) {
  // Unsigned arithmetic makes overflow wrap instead of being undefined; FFFFFFFF comes back as -1.
  std::uint32_t sum = 0;
  for (char c : text) {
    std::uint32_t digit = 1;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    }
    sum = sum * 16u + digit;  // digit x 16^(characters after it), summed left to right
  }
  return static_cast<std::int32_t>(sum);
}

}  // namespace reru
