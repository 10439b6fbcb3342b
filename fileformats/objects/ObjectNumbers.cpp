/*
 * Formats reals with at most three decimals and cuts comma-separated text into numbers, padded to
 * whole groups.
 */
#include "fileformats/objects/ObjectNumbers.h"

#include <cmath>

#include "fileformats/native/TvrValues.h"
#include "foundation/NumberText.h"

namespace reru {

std::string RealToStrCompact(double value) {
  if (!std::isfinite(value)) return "0";
  return RealToStrPrec(value, 3);
}

std::vector<double> SplitPointNumbers(const std::string& text, int groupSize) {
  std::vector<double> numbers;
  std::size_t start = 0;
  // The test is <= so that an empty text gets one pass, which finds nothing and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) numbers.push_back(ParseReal(text.substr(start, end - start)).value_or(0.0));
    start = end + 1;
  }
  if (groupSize > 1) {
    // With groupSize 2, "1,2,3" leaves a rest of 1, so the list grows to 3 + 2 - 1 = 4 numbers: 1,
    // 2, 3, 0.
    const std::size_t rest = numbers.size() % static_cast<std::size_t>(groupSize);
    if (rest != 0) numbers.resize(numbers.size() + static_cast<std::size_t>(groupSize) - rest, 0.0);
  }
  return numbers;
}

}  // namespace reru
