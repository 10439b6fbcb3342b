#pragma once
// Names of page documents inside a project folder.

#include <string>

namespace reru {

// The decimal number with a "0" put in front once for each of n < 1000, n < 100 and n < 10:
// 7 gives "0007", 42 "0042", 1234 "1234".
std::wstring PageFileName(int n);

// A page name read from a project file with every "\" as "/".
std::wstring NormalisePageName(const std::wstring& name);

// True when the name, joined to the project folder, stays inside it: not empty, not absolute, no
// ".." part and no NUL.
bool IsSafePageName(const std::wstring& name);

} // namespace reru
