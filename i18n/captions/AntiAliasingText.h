#pragma once
// The caption that the anti-aliasing check boxes of several windows share.

#include <string>

namespace reru {

// "消除锯齿" in language 2 and "Anti-aliasing" in any other language.
std::wstring AntiAliasingText(int language);
// The same for the current language.
std::wstring AntiAliasingText();

}  // namespace reru
