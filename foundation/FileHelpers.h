#pragma once
// Tests for files and folders and the small file operations the engine needs. Paths are wide
// strings with "/" as the folder separator. Nothing throws; failure shows in the result. A path
// holding a NUL names no file: tests on it are false and operations on it fail.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace reru {

class CFileSeek;

// True when something exists at the path (a file or a folder); a pattern with * or ? is true
// when it matches something.
bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
// The low 32 bits of the file's length; 0 when it cannot be read.
std::uint32_t FileSize(const std::wstring& path);
void RemoveFile(const std::wstring& path);
// Removes an empty folder.
void RemoveFolder(const std::wstring& path);
// Creates one folder level.
void MakeFolder(const std::wstring& path);
// Copies a file over an existing destination. The destination is replaced only once the whole
// copy is on disk, so a failed copy leaves the old destination intact.
bool CopyFileTo(const std::wstring& source, const std::wstring& destination);
// The user's temporary folder, ending with "/"; empty when there is none.
std::wstring GetTempFolder();
// fopen with wide path and mode; null on failure.
std::FILE* OpenCFile(const std::wstring& path, const std::wstring& mode);
// Copies n bytes from the source's position to the destination through the caller's buffer;
// failures show in the two streams' flags.
void CopyFileBytes(CFileSeek& destination, CFileSeek& source, void* buffer, int bufferSize, int n);

// Writes a whole file so that the old one survives any failure: the bytes go to a new file in
// the same folder, which is flushed to disk and then renamed over the target.
bool WriteFileSafely(const std::wstring& path, const void* data, std::size_t size);

}  // namespace reru
