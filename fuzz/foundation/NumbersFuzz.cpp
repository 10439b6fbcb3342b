// Numbers read from settings and preset files, and the writers whose text those readers take.

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <cstring>
#include <string>

#include "foundation/NumberText.h"
#include "foundation/StrToNum.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool IsDigits(const std::string& text, std::size_t from) {
  return from < text.size() && text.find_first_not_of("0123456789", from) == std::string::npos;
}

}  // namespace

TV_FUZZ_TARGET(Numbers) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // A text is accepted only as a number in full: a real finite and made of number characters,
  // an integer an optional sign and digits.
  try {
    const double real = reru::StrToRealDef(text, 512.0);
    TV_FUZZ_CHECK(std::isfinite(real));
    TV_FUZZ_CHECK(text.find_first_not_of("0123456789+-.eE") == std::string::npos);
    TV_FUZZ_CHECK(!text.empty() || real == 512.0);
  } catch (const boost::bad_lexical_cast&) {
    TV_FUZZ_CHECK(!text.empty());
  }
  try {
    const int num = reru::StrToNumDef(text, 600);
    TV_FUZZ_CHECK(text.empty() ? num == 600 : IsDigits(text, text[0] == '+' || text[0] == '-' ? 1 : 0));
  } catch (const boost::bad_lexical_cast&) {
    TV_FUZZ_CHECK(!text.empty());
  }
  reru::HexToInt(text);
  reru::IsHexString(text);
  const bool flag = reru::StrToBool(text, true);
  TV_FUZZ_CHECK(flag || text == "false");

  // What the writers produce, the readers take back.
  if (size >= sizeof(double)) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    if (std::isfinite(value)) {
      const std::string written = reru::RealToStr(value);
      const double back = reru::StrToReal(written);
      TV_FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 1e-5);
      const int decimals = data[0] % 7;
      reru::StrToReal(reru::RealToStrPrec(value, decimals));
    }
  }
  if (size >= sizeof(std::int32_t)) {
    std::int32_t value = 0;
    std::memcpy(&value, data, sizeof value);
    TV_FUZZ_CHECK(reru::StrToNum(reru::IntToStr(value)) == value);
    const std::string hex = reru::UIntToHex(static_cast<std::uint32_t>(value), data[0] % 40);
    TV_FUZZ_CHECK(reru::IsHexString(hex) && reru::HexToInt(hex) == value);
  }
}
