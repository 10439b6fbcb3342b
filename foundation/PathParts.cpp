#include "foundation/PathParts.h"

#include "foundation/FileHelpers.h"
#include "foundation/NumberText.h"

namespace reru {

std::wstring GetFolderPart(const std::wstring& path) {
  const std::size_t slash = path.rfind(L'/');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring GetFileNamePart(const std::wstring& path) {
  const std::size_t slash = path.rfind(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring GetExtensionPart(const std::wstring& path) {
  const std::wstring name = GetFileNamePart(path);
  const std::size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& extension) {
  if (GetFileNamePart(path).empty()) return path;
  // Only a dot in the name part starts an extension: cutting at a dot of a folder name would
  // turn "/a.b/name" into "/a" and send the file somewhere else.
  std::wstring result = path;
  const std::size_t slash = path.rfind(L'/');
  const std::size_t dot = path.rfind(L'.');
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) {
    result.erase(dot);
  }
  return result + extension;
}

bool IsValidFileName(const std::wstring& name) {
  if (name.empty()) return false;
  return name.find_first_of(L"\\/:*?<>|") == std::wstring::npos;
}

std::wstring MakeUniqueFileName(const std::wstring& path) {
  const std::wstring folder = GetFolderPart(path);
  const std::wstring name = GetFileNamePart(path);
  const std::wstring extension = GetExtensionPart(name);
  const std::wstring stem = ReplaceExtension(name, L"");
  std::wstring current = path;
  for (int n = 2; FileExists(current); ++n) {
    current = folder + stem + L"_" + IntToWStr(n) + extension;
  }
  return current;
}

void ToLowerW(std::wstring& text) {
  for (wchar_t& c : text) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
}

}  // namespace reru
