#pragma once
// Small operations on wide paths. The folder separator is "/": a path's folder part ends with it,
// the name part follows it, and the extension runs from the last dot of the name, dot included.

#include <string>

namespace reru {

std::wstring GetFolderPart(const std::wstring& path);
std::wstring GetFileNamePart(const std::wstring& path);
std::wstring GetExtensionPart(const std::wstring& path);
// Cuts the path at its last dot and appends the new extension (with its dot, or empty to drop
// the old one). A path whose name part is empty comes back unchanged.
std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& extension);
// False for an empty name and for a name holding any of \ / : * ? < > |
bool IsValidFileName(const std::wstring& name);
// How many names MakeUniqueFileName tries, the path itself included, before it gives up.
inline constexpr int kMaxUniqueNameCandidates = 10000;
// The path itself when nothing exists there, otherwise name_2.ext, name_3.ext, ... built from the
// first name, the first that is free. Each name is tested as it is ("*" and "?" are no pattern).
// Empty when the path holds a NUL or when all kMaxUniqueNameCandidates names are taken.
std::wstring MakeUniqueFileName(const std::wstring& path);
// Lower-cases A to Z in place; every other character stays.
void ToLowerW(std::wstring& text);

}  // namespace reru
