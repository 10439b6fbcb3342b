#pragma once

#include <string>

namespace reru {

// Strict text-to-number conversions of the settings and preset readers.
// Empty text gives the default; any other text must be a number in full
// (no blanks, no trailing characters, within range; a real must be finite,
// so "nan" and "inf" are refused), otherwise boost::bad_lexical_cast is
// thrown for the caller to handle. Parsing does not depend on the user's
// locale.
int StrToNumDef(const std::string& text, int def);
double StrToRealDef(const std::string& text, double def);

// The same with 0 as the default.
int StrToNum(const std::string& text);
double StrToReal(const std::string& text);

} // namespace reru
