/*
 * Converts single attributes of the object elements to and from text. The coordinate readers build
 * on each other: ReadTruncAttr calls ReadCoordinateAttr, which bounds the number, so the
 * conversion to an integer gets a value already within range.
 */
#include "fileformats/objects/ObjectAttributes.h"

#include <tinyxml.h>

#include <algorithm>

#include "fileformats/native/TvrValues.h"
#include "fileformats/objects/ObjectNumbers.h"
#include "foundation/NumberText.h"
#include "image/Geometry.h"

namespace reru {

void SetCompactAttr(TiXmlElement* element, const char* name, double value) {
  element->SetAttribute(name, RealToStrCompact(value).c_str());
}

void SetRgbAttr(TiXmlElement* element, const char* name, std::uint32_t color) {
  // The mask drops alpha: 0x80FF0000 is written as "FF0000" and reads back as 0xFFFF0000.
  element->SetAttribute(name, UIntToHex(color & 0xFFFFFFu, 6).c_str());
}

bool HasValue(const TiXmlElement* element, const char* name) { return HasText(element, name); }

std::uint32_t ReadRgbAttr(const TiXmlElement* element, const char* name, std::uint32_t fallback) {
  const std::optional<std::uint32_t> value = ParseHex(ReadAttr(element, name));
  // Only a parsed value is made opaque; the fallback is returned with its own alpha.
  return value ? (*value | 0xFF000000u) : fallback;
}

double BoundCoordinate(double value) { return std::clamp(value, -kMaxFileCoordinate, kMaxFileCoordinate); }

double ReadCoordinateAttr(const TiXmlElement* element, const char* name, double fallback) {
  return BoundCoordinate(ReadRealAttr(element, name, fallback));
}

std::int32_t ReadTruncAttr(const TiXmlElement* element, const char* name, std::int32_t fallback) {
  // 5000000 is bounded to 1000000 first, and -2.7 becomes -2. The fallback passes through the same
  // bounds.
  return TruncToInt(ReadCoordinateAttr(element, name, fallback));
}

bool ReadTrueAttr(const TiXmlElement* element, const char* name) {
  return ReadAttr(element, name) == "true";
}

}  // namespace reru
