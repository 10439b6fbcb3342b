#pragma once
// Lists a folder's files (optionally filtered by extension, optionally recursive) and subfolders.
// Folder paths passed in end with "/". Results come in the order the system reports the entries
// and accumulate over searches.

#include <string>
#include <vector>

namespace reru {

class CFileEnum {
 public:
  // An extension with its dot in lower case (".png"); none accepts every file.
  void AddExtension(const std::wstring& extension);
  // A subfolder's files stand where the subfolder was met (depth first). Linked folders are not
  // entered, so a link loop cannot make the search endless.
  void Search(const std::wstring& folder, bool recursive);
  int Count() const { return static_cast<int>(m_files.size()); }
  // The found path, or empty outside 0 .. Count() - 1.
  std::wstring GetFile(int index) const;
  // Forgets the found files; the accepted extensions stay.
  void Clear() { m_files.clear(); }

  std::vector<std::wstring> m_files;
  std::vector<std::wstring> m_extensions;
};

class CFolderEnum {
 public:
  // Appends the folder's direct subfolders (folder + name, no trailing "/").
  void Search(const std::wstring& folder);
  int Count() const { return static_cast<int>(m_folders.size()); }
  std::wstring GetFolder(int index) const;

  std::vector<std::wstring> m_folders;
};

}  // namespace reru
