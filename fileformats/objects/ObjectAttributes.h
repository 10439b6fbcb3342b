#pragma once
// Attribute forms shared by the object elements. Writers: compact numbers for geometry, stream
// numbers (six significant digits) for reals that need more, RRGGBB colours. Readers never stop
// on a damaged value: text that is not a number gives the attribute's default and the read goes
// on, so one bad attribute costs only itself.

#include <cstdint>
#include <string>

class TiXmlElement;

namespace reru {

void SetCompactAttr(TiXmlElement* element, const char* name, double value);
// The colour's red, green and blue as six upper-case hexadecimal digits; alpha is not stored.
void SetRgbAttr(TiXmlElement* element, const char* name, std::uint32_t color);

// Present and not empty.
bool HasValue(const TiXmlElement* element, const char* name);
// An RRGGBB (or any hexadecimal of up to eight digits) with the alpha byte made opaque; the
// fallback when absent, empty or not hexadecimal.
std::uint32_t ReadRgbAttr(const TiXmlElement* element, const char* name, std::uint32_t fallback);
// A real truncated toward zero into the int range (NaN and text that is no number give the
// fallback).
std::int32_t ReadTruncAttr(const TiXmlElement* element, const char* name, std::int32_t fallback);
// On only for the exact text "true".
bool ReadTrueAttr(const TiXmlElement* element, const char* name);

}  // namespace reru
