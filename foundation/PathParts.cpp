#include "foundation/PathParts.h"

#include <sys/stat.h>

#include "foundation/NumberText.h"
#include "foundation/TextConvert.h"

namespace reru {
namespace {

// Whether something exists under exactly this name. No pattern matching: a name holding "*" or
// "?" is a name like any other here, and one that matched a pattern could never become free.
bool NameTaken(const std::wstring& path) {
  struct stat st {};
  return ::lstat(WideToUtf8(path).c_str(), &st) == 0;
}

}  // namespace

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
  // The file system would end the name at a NUL and test another name than the one returned.
  if (path.find(L'\0') != std::wstring::npos) return {};
  const std::wstring folder = GetFolderPart(path);
  const std::wstring name = GetFileNamePart(path);
  const std::wstring extension = GetExtensionPart(name);
  const std::wstring stem = ReplaceExtension(name, L"");
  std::wstring current = path;
  for (int n = 2; NameTaken(current); ++n) {
    if (n > kMaxUniqueNameCandidates) return {};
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
