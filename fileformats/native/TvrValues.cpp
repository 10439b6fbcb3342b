/*
 * Turns values into attribute text and back. Each lenient reader fetches the text with ReadAttr
 * and converts it, giving the caller's fallback when conversion fails. The number parsers accept a
 * text only when all of it was used, so trailing characters spoil the value. ReadIntStrict keeps
 * apart what ReadIntAttr merges: an absent number and a damaged one.
 */
#include "fileformats/native/TvrValues.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>

#include "foundation/NumberText.h"
#include "foundation/XmlHelpers.h"

namespace reru {

void SetIntAttr(TiXmlElement* element, const char* name, std::int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
  // of room. to_chars writes no terminating zero, hence the string built from its end pointer.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  element->SetAttribute(name, std::string(buf, r.ptr).c_str());
}

void SetBoolAttr(TiXmlElement* element, const char* name, bool value) {
  element->SetAttribute(name, BoolToStr(value).c_str());
}

void SetRealAttr(TiXmlElement* element, const char* name, double value) {
  element->SetAttribute(name, RealToStr(value).c_str());
}

void SetColorAttr(TiXmlElement* element, const char* name, std::uint32_t value) {
  element->SetAttribute(name, UIntToHex(value, 8).c_str());
}

void SetTextAttr(TiXmlElement* element, const char* name, const std::wstring& value) {
  XmlSetAttrW(element, name, value);
}

std::optional<std::int32_t> ParseInt(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  // The end check refuses "12px", and the error code refuses 3000000000 as out of range.
  // from_chars skips no blanks and takes no plus sign, so " 7" and "+7" give nothing either.
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", which the finite check turns away.
  if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint32_t> ParseHex(const std::string& text) {
  // The length is limited as well as the value: "000000001" is refused although it would fit.
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value, 16);
  // "0x1F" fails here, because from_chars takes no prefix and stops at the "x".
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

std::string ReadAttr(const TiXmlElement* element, const char* name) {
  return XmlGetAttr(element, name);
}

bool HasText(const TiXmlElement* element, const char* name) {
  if (element == nullptr) return false;
  const char* value = element->Attribute(name);
  return value != nullptr && *value != '\0';
}

std::int32_t ReadIntAttr(const TiXmlElement* element, const char* name, std::int32_t fallback) {
  return ParseInt(ReadAttr(element, name)).value_or(fallback);
}

double ReadRealAttr(const TiXmlElement* element, const char* name, double fallback) {
  return ParseReal(ReadAttr(element, name)).value_or(fallback);
}

bool ReadBoolAttr(const TiXmlElement* element, const char* name, bool fallback) {
  return StrToBool(ReadAttr(element, name), fallback);
}

std::uint32_t ReadColorAttr(const TiXmlElement* element, const char* name, std::uint32_t fallback) {
  return ParseHex(ReadAttr(element, name)).value_or(fallback);
}

std::wstring ReadTextAttr(const TiXmlElement* element, const char* name) {
  return XmlGetAttrW(element, name);
}

bool ReadIntStrict(const TiXmlElement* element, const char* name, std::int32_t fallback,
                   std::int32_t& value) {
  const std::string text = ReadAttr(element, name);
  // An empty text succeeds with the fallback; "12a" fails further down and leaves the caller's
  // value untouched.
  if (text.empty()) {
    value = fallback;
    return true;
  }
  const std::optional<std::int32_t> parsed = ParseInt(text);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

}  // namespace reru
