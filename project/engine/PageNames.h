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

// True when the file the name gives in the folder, with every symbolic link on its way followed
// (the folder's own included), really lies inside the folder: a page that is a link to a
// document elsewhere is not a page of the project. A file that does not exist yet is judged by
// the part of its path that does. False when the folder cannot be resolved.
bool PageStaysInFolder(const std::wstring& folder, const std::wstring& name);
// The two halves of that test, for a caller that asks of many pages: the folder with every link
// followed (empty when it cannot be resolved), and the test against it.
std::wstring RealFolder(const std::wstring& folder);
bool PageStaysInRealFolder(const std::wstring& realFolder, const std::wstring& name);

} // namespace reru
