#pragma once
// Attribute values of the document description. Writers give integers in decimal, booleans as
// "true"/"false", reals in the six-digit stream notation and colours as eight upper-case
// hexadecimal digits, the same whatever the user's locale. Readers never throw: a missing or
// empty attribute, and text that is not a number, give the caller's default, so one damaged
// value costs only itself. The strict forms serve the few values whose damage fails a load.

#include <cstdint>
#include <optional>
#include <string>

class TiXmlElement;

namespace reru {

void SetIntAttr(TiXmlElement* element, const char* name, std::int64_t value);
void SetBoolAttr(TiXmlElement* element, const char* name, bool value);
void SetRealAttr(TiXmlElement* element, const char* name, double value);
// AARRGGBB.
void SetColorAttr(TiXmlElement* element, const char* name, std::uint32_t value);
void SetTextAttr(TiXmlElement* element, const char* name, const std::wstring& value);

// A whole decimal number in the int32 range, optional minus sign; nothing for any other text.
std::optional<std::int32_t> ParseInt(const std::string& text);
// A finite decimal real; nothing for any other text.
std::optional<double> ParseReal(const std::string& text);
// One to eight hexadecimal digits, either case; nothing for any other text.
std::optional<std::uint32_t> ParseHex(const std::string& text);

std::int32_t ReadIntAttr(const TiXmlElement* element, const char* name, std::int32_t fallback);
double ReadRealAttr(const TiXmlElement* element, const char* name, double fallback);
// Exactly "true" or "false"; anything else gives the fallback.
bool ReadBoolAttr(const TiXmlElement* element, const char* name, bool fallback);
std::uint32_t ReadColorAttr(const TiXmlElement* element, const char* name, std::uint32_t fallback);
std::wstring ReadTextAttr(const TiXmlElement* element, const char* name);
// The attribute's text; empty when missing.
std::string ReadAttr(const TiXmlElement* element, const char* name);
bool HasText(const TiXmlElement* element, const char* name);

// Strict reading: true with the value (the fallback for a missing or empty attribute), false for
// text that is not a whole number.
bool ReadIntStrict(const TiXmlElement* element, const char* name, std::int32_t fallback,
                   std::int32_t& value);

}  // namespace reru
