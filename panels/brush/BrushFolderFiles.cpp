/*
 * Tells bare file names from names with a folder part and copies a file into a folder, returning
 * an empty string for a name it can't use.
 */
#include "panels/brush/BrushFolderFiles.h"

#include "foundation/FileHelpers.h"
#include "foundation/PathParts.h"

namespace reru {

bool NamesPath(const std::wstring& name) { return name.find_first_of(L"/\\") != std::wstring::npos; }

bool IsBareFileName(const std::wstring& name) {
  // An embedded null is refused because a C string call would stop at it and use a shorter name
  // than the one checked.
  return !name.empty() && !NamesPath(name) && name != L"." && name != L".." &&
         name.find(L'\0') == std::wstring::npos;
}

std::wstring CopyIntoFolder(const std::wstring& source, const std::wstring& folder) {
  // A name written with backslashes keeps only its last part.
  std::wstring name = GetFileNamePart(source);
  const std::size_t backslash = name.rfind(L'\\');
  if (backslash != std::wstring::npos) name.erase(0, backslash + 1);
  if (folder.empty() || !IsBareFileName(name)) return {};
  const std::wstring target = MakeUniqueFileName(folder + name);
  if (target.empty()) return {};
  return CopyFileTo(source, target) ? target : std::wstring();
}

} // namespace reru
