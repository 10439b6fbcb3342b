#pragma once
// Numbers as text in the forms the system's own files use. Every function gives the same text
// whatever the user's locale: files written under one locale are read under another.

#include <cstdint>
#include <string>

namespace reru {

std::string IntToStr(std::int32_t value);
std::wstring IntToWStr(std::int32_t value);
// General notation with 6 significant digits, as a default-formatted output stream writes it
// (0.5, 512, 1e+06).
std::string RealToStr(double value);
// Fixed notation with the fewest decimals, at most `decimals`, that show the value exactly; a
// value within 10^-(decimals+1) of an integer is written as that integer, truncated.
std::string RealToStrPrec(double value, int decimals);
std::wstring RealToWStrPrec(double value, int decimals);
std::string BoolToStr(bool value);
// Exactly "true" or "false" (case matters); anything else gives the default.
bool StrToBool(const std::string& text, bool defaultValue);
bool IsTrueStr(const std::string& text);
// Two lower-case digits, high nibble first.
std::string ByteToHex(std::uint8_t value);
// Upper-case digits, at least one and at least minDigits (limited to 32).
std::string UIntToHex(std::uint32_t value, int minDigits);
// True when every character is a hexadecimal digit (also for the empty text).
bool IsHexString(const std::string& text);
// Reads hexadecimal, either case; a character that is no digit counts as 1 and the sum wraps at
// 32 bits. Callers check user text with IsHexString first.
std::int32_t HexToInt(const std::string& text);

}  // namespace reru
