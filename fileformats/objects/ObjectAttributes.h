#pragma once
// Attribute forms shared by the object elements. Writers: compact numbers for geometry, stream
// numbers (six significant digits) for reals that need more, RRGGBB colours. Readers never stop
// on a damaged value: text that is not a number gives the attribute's default and the read goes
// on, so one bad attribute costs only itself.

#include <cstdint>
#include <string>

class TiXmlElement;

namespace reru {

// Geometry read from files (positions, sizes, points, line widths) stays within this distance of
// the origin, thirty times the largest canvas: the bounds and outlines the document builds from
// it in integers must not leave the int range, whatever a damaged file holds.
inline constexpr double kMaxFileCoordinate = 1000000.0;

void SetCompactAttr(TiXmlElement* element, const char* name, double value);
// The colour's red, green and blue as six upper-case hexadecimal digits; alpha is not stored.
void SetRgbAttr(TiXmlElement* element, const char* name, std::uint32_t color);

// Present and not empty.
bool HasValue(const TiXmlElement* element, const char* name);
// An RRGGBB (or any hexadecimal of up to eight digits) with the alpha byte made opaque; the
// fallback when absent, empty or not hexadecimal.
std::uint32_t ReadRgbAttr(const TiXmlElement* element, const char* name, std::uint32_t fallback);
// A coordinate: the value within +-kMaxFileCoordinate.
double BoundCoordinate(double value);
// A coordinate read as a real (the fallback when absent, empty or no number), then bounded.
double ReadCoordinateAttr(const TiXmlElement* element, const char* name, double fallback);
// The same truncated toward zero.
std::int32_t ReadTruncAttr(const TiXmlElement* element, const char* name, std::int32_t fallback);
// On only for the exact text "true".
bool ReadTrueAttr(const TiXmlElement* element, const char* name);

}  // namespace reru
