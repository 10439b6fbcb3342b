// The path helpers on any wide text, and the free-name search in a scratch folder, with names
// that hold patterns, NULs, dots and separators.

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "foundation/FileHelpers.h"
#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool Taken(const std::wstring& path) {
  struct stat st {};
  return ::lstat(reru::WideToUtf8(path).c_str(), &st) == 0;
}

bool HasNul(const std::wstring& text) { return text.find(L'\0') != std::wstring::npos; }

}  // namespace

TV_FUZZ_TARGET(PathParts) {
  const std::wstring path = reru::Utf8ToWide(std::string(reinterpret_cast<const char*>(data), size));

  const std::wstring folder = reru::GetFolderPart(path);
  const std::wstring name = reru::GetFileNamePart(path);
  const std::wstring extension = reru::GetExtensionPart(path);
  TV_FUZZ_CHECK(folder + name == path);
  TV_FUZZ_CHECK(name.find(L'/') == std::wstring::npos);
  TV_FUZZ_CHECK(folder.empty() || folder.back() == L'/');
  TV_FUZZ_CHECK(extension.empty() || (extension[0] == L'.' && name.size() >= extension.size() &&
                                      name.compare(name.size() - extension.size(), extension.size(),
                                                   extension) == 0));
  const std::wstring replaced = reru::ReplaceExtension(path, L".png");
  if (name.empty()) {
    TV_FUZZ_CHECK(replaced == path);
  } else {
    TV_FUZZ_CHECK(replaced == path.substr(0, path.size() - extension.size()) + L".png");
  }
  TV_FUZZ_CHECK(reru::IsValidFileName(name) ==
                (!name.empty() && name.find_first_of(L"\\/:*?<>|") == std::wstring::npos));
  std::wstring lower = path;
  reru::ToLowerW(lower);
  TV_FUZZ_CHECK(lower.size() == path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const wchar_t c = path[i];
    TV_FUZZ_CHECK(lower[i] == ((c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c));
  }

  // The free-name search only looks; it never makes or changes anything, so the path may lead
  // anywhere from the scratch folder.
  const std::wstring scratch = reru::Utf8ToWide(tvfuzz::ScratchFolder().string()) + L"/";
  const std::wstring candidate = scratch + path;
  const std::wstring unique = reru::MakeUniqueFileName(candidate);
  if (HasNul(candidate)) {
    TV_FUZZ_CHECK(unique.empty());
    TV_FUZZ_CHECK(!reru::FileExists(candidate) && !reru::FolderExists(candidate));
  } else if (!Taken(candidate)) {
    TV_FUZZ_CHECK(unique == candidate);
  } else {
    TV_FUZZ_CHECK(!unique.empty() && !Taken(unique));
  }

  // A file of that name in the scratch folder: the search must step past it to name_2.
  const std::string plain = reru::WideToUtf8(name);
  if (name.empty() || HasNul(name) || name == L"." || name == L".." || plain.size() > 200) return;
  const std::filesystem::path made = tvfuzz::ScratchPath(plain);
  if (!tvfuzz::WriteFileBytes(made, "x")) return;
  const std::wstring inside = scratch + name;
  const std::wstring next = reru::MakeUniqueFileName(inside);
  TV_FUZZ_CHECK(next == scratch + reru::ReplaceExtension(name, L"") + L"_2" + reru::GetExtensionPart(name));
  TV_FUZZ_CHECK(!Taken(next));
  if (name.find_first_of(L"*?[") == std::wstring::npos) TV_FUZZ_CHECK(reru::FileExists(inside));
  ::unlink(made.c_str());
}
