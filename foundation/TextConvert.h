#pragma once
// Conversions between the system's wide strings (one unit per character), UTF-8 byte strings and
// byte strings in the 8-bit code page that outside formats ask for (CP932). None of them fails:
// text a target cannot hold is replaced.

#include <string>

namespace reru {

std::wstring Utf8ToWide(std::string text);
std::string WideToUtf8(std::wstring text);
std::string Utf8ToAnsi(std::string text);
std::wstring AnsiToWide(std::string text);
std::string WideToAnsi(std::wstring text);
std::wstring Utf8ToUString(std::string text);
// Lets code that is generic over the string kinds ask any of them for a wide string.
std::wstring ToWString(std::wstring text);

}  // namespace reru
