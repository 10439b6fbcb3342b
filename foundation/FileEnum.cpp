/*
 * Both classes get their entries from ListEntries, which reads a whole directory and closes it
 * before any entry is judged. CFileEnum keeps the non-folders that pass its extension list and can
 * descend into subfolders, while CFolderEnum keeps the folders. Paths are joined without adding a
 * separator, which is why Search appends "/" before it calls itself.
 */
#include "foundation/FileEnum.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cwctype>

#include "foundation/TextConvert.h"

namespace reru {
namespace {

struct TEntry {
  std::string name;
  bool folder = false;
  bool link = false;
};

// Every entry but "." and "..", in the order the system reports them; hidden entries included.
std::vector<TEntry> ListEntries(const std::string& folder) {
  std::vector<TEntry> entries;
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be opened looks the same as an empty one.
  if (dir == nullptr) return entries;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    TEntry entry{name, false, false};
    const std::string full = folder + name;
    struct stat st {};
    // lstat looks at the link itself and stat at its target. A link to a folder therefore gets
    // both flags, and a link whose target is gone counts as a file.
    if (::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) entry.link = true;
    if (::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) entry.folder = true;
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return entries;
}

std::wstring LowerExtension(const std::wstring& path) {
  const std::size_t slash = path.rfind(L'/');
  const std::size_t dot = path.rfind(L'.');
  // A dot before the last slash belongs to a folder name: "/a.b/c" gives an empty extension,
  // "/a.b/c.PNG" gives ".png".
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  std::wstring ext = path.substr(dot);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return ext;
}

}  // namespace

void CFileEnum::AddExtension(const std::wstring& extension) { m_extensions.push_back(extension); }

void CFileEnum::Search(const std::wstring& folder, bool recursive) {
  for (const TEntry& e : ListEntries(WideToUtf8(folder))) {
    const std::wstring path = folder + Utf8ToWide(e.name);
    if (e.folder) {
      if (recursive && !e.link) Search(path + L"/", true);
      continue;
    }
    if (m_extensions.empty() ||
        std::find(m_extensions.begin(), m_extensions.end(), LowerExtension(path)) !=
            m_extensions.end()) {
      m_files.push_back(path);
    }
  }
}

std::wstring CFileEnum::GetFile(int index) const {
  if (index < 0 || index >= Count()) return {};
  return m_files[static_cast<std::size_t>(index)];
}

void CFolderEnum::Search(const std::wstring& folder) {
  for (const TEntry& e : ListEntries(WideToUtf8(folder))) {
    if (e.folder) m_folders.push_back(folder + Utf8ToWide(e.name));
  }
}

std::wstring CFolderEnum::GetFolder(int index) const {
  if (index < 0 || index >= Count()) return {};
  return m_folders[static_cast<std::size_t>(index)];
}

}  // namespace reru
