// The conversions between wide text, UTF-8 and the 8-bit code page, fed arbitrary bytes.

#include <string>

#include "foundation/TextConvert.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool IsScalar(wchar_t c) { return c >= 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

TV_FUZZ_TARGET(TextConvert) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // Decoding never makes more characters than bytes, only scalar values, and the UTF-8 it
  // writes decodes to the same characters again.
  const std::wstring wide = reru::Utf8ToWide(bytes);
  TV_FUZZ_CHECK(wide.size() <= bytes.size());
  for (wchar_t c : wide) TV_FUZZ_CHECK(IsScalar(c));
  const std::string utf8 = reru::WideToUtf8(wide);
  TV_FUZZ_CHECK(reru::Utf8ToWide(utf8) == wide);
  TV_FUZZ_CHECK(reru::Utf8ToUString(bytes) == wide);

  // Every character comes out of the code page as its own form or as one default character,
  // never as nothing.
  const std::string ansi = reru::WideToAnsi(wide);
  TV_FUZZ_CHECK(ansi.size() >= wide.size() && ansi.size() <= 2 * wide.size());
  TV_FUZZ_CHECK(reru::AnsiToWide(ansi).size() == wide.size());
  TV_FUZZ_CHECK(reru::Utf8ToAnsi(bytes) == ansi);

  // Any bytes read as the code page give scalar values, at most one per byte.
  const std::wstring fromAnsi = reru::AnsiToWide(bytes);
  TV_FUZZ_CHECK(fromAnsi.size() <= bytes.size());
  for (wchar_t c : fromAnsi) TV_FUZZ_CHECK(IsScalar(c));

  // Wide text of any code units, lone surrogates and values beyond U+10FFFF included.
  std::wstring units;
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    units.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) |
                                         (static_cast<unsigned>(data[i + 3]) << 24)));
  }
  const std::wstring back = reru::Utf8ToWide(reru::WideToUtf8(units));
  TV_FUZZ_CHECK(back.size() == units.size());
  const std::string unitsAnsi = reru::WideToAnsi(units);
  TV_FUZZ_CHECK(unitsAnsi.size() >= units.size());
  TV_FUZZ_CHECK(reru::ToWString(units) == units);
}
