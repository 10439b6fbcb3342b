#pragma once
// Numbers in the object elements. Geometry is written in the compact form, which keeps at most
// three decimals and writes whole numbers without any; point lists join such numbers with
// commas. Both read back through the locale-free decimal reader.

#include <string>
#include <vector>

namespace reru {

// A whole number as an integer ("12"); else fixed notation with one, two or three decimals,
// the fewest that show the value ("12.5", "12.25", "0.333"); a fractional part below 0.0001 is
// dropped ("2"). A value that is not finite is written "0".
std::string RealToStrCompact(double value);

// The numbers of a point list, groupSize (2 or 3) per point. The text is cut at every comma and
// empty items are dropped; an item that is not a number reads as 0, and a last group that is
// short takes 0 for what it lacks. The result always holds whole groups.
std::vector<double> SplitPointNumbers(const std::string& text, int groupSize);

}  // namespace reru
