/*
 * Wraps the system's file calls for wide-string paths, which pass through SystemPath before the
 * system sees them. CopyFileTo and WriteFileSafely share one sequence: create a temporary file
 * beside the target, fill it, then call FinishTempBeside with a flag telling whether all bytes
 * arrived. CopyFileBytes works on two streams that are already open.
 */
#include "foundation/FileHelpers.h"

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "foundation/FileSeek.h"
#include "foundation/SafeReplace.h"
#include "foundation/TextConvert.h"
#include "foundation/WriteFilter.h"

namespace reru {
namespace {

// Brackets alone do not make a pattern here, so a name such as "a[1].png" is looked up literally,
// although glob would read the brackets as a set.
bool HasWildcard(const std::wstring& path) { return path.find_first_of(L"*?") != std::wstring::npos; }

// The path in the form the system takes; false for a path holding a NUL, which the system would
// read as ending there, so that the call would act on another file than the one named.
bool SystemPath(const std::wstring& path, std::string& out) {
  if (path.find(L'\0') != std::wstring::npos) return false;
  out = WideToUtf8(path);
  return true;
}

bool MatchesSomething(const std::string& pattern) {
  glob_t g{};
  const int r = ::glob(pattern.c_str(), GLOB_NOSORT, nullptr, &g);
  const bool found = r == 0 && g.gl_pathc > 0;
  ::globfree(&g);
  return found;
}

}  // namespace

bool FileExists(const std::wstring& path) {
  std::string p;
  if (path.empty() || !SystemPath(path, p)) return false;
  if (HasWildcard(path)) return MatchesSomething(p);
  struct stat st {};
  // lstat does not follow links, so a link whose target is gone still exists here; FolderExists
  // follows them.
  return ::lstat(p.c_str(), &st) == 0;
}

bool FolderExists(const std::wstring& path) {
  std::string p;
  if (path.empty() || !SystemPath(path, p)) return false;
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::uint32_t FileSize(const std::wstring& path) {
  struct stat st {};
  std::string p;
  if (!SystemPath(path, p) || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  if (::access(p.c_str(), R_OK) != 0) return 0;
  // A file of 4 GiB + 5 bytes gives 5.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size));
}

void RemoveFile(const std::wstring& path) {
  std::string p;
  if (SystemPath(path, p)) ::unlink(p.c_str());
}

void RemoveFolder(const std::wstring& path) {
  std::string p;
  if (SystemPath(path, p)) ::rmdir(p.c_str());
}

void MakeFolder(const std::wstring& path) {
  std::string p;
  if (SystemPath(path, p)) ::mkdir(p.c_str(), 0777);
}

bool CopyFileTo(const std::wstring& source, const std::wstring& destination) {
  std::string from;
  std::string target;
  if (!SystemPath(source, from) || !SystemPath(destination, target)) return false;
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return false;
  TTempBeside temp = CreateTempBeside(target);
  bool ok = temp.stream != nullptr;
  char buf[65536];
  while (ok) {
    const std::size_t got = std::fread(buf, 1, sizeof buf, in);
    if (got > 0 && std::fwrite(buf, 1, got, temp.stream) != got) ok = false;
    // A short read means the end or an error, and only ferror tells them apart. A file of 100000
    // bytes arrives as 65536 and then 34464, which ends the loop.
    if (got < sizeof buf) {
      if (std::ferror(in)) ok = false;
      break;
    }
  }
  std::fclose(in);
  // FinishTempBeside stands first so that it runs after a failed copy too; with ok in front, the
  // temporary file would never be handed back.
  return FinishTempBeside(temp, target, ok) && ok;
}

std::wstring GetTempFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string folder = (env != nullptr && *env != '\0') ? env : "/tmp";
  struct stat st {};
  // A TMPDIR that names no folder gives an empty result; /tmp is used only when the variable is
  // unset or empty.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if (folder.back() != '/') folder.push_back('/');
  return Utf8ToWide(folder);
}

std::FILE* OpenCFile(const std::wstring& path, const std::wstring& mode) {
  std::string p;
  std::string m;
  if (!SystemPath(path, p) || !SystemPath(mode, m)) return nullptr;
  return std::fopen(p.c_str(), m.c_str());
}

void CopyFileBytes(CFileSeek& destination, CFileSeek& source, void* buffer, int bufferSize, int n) {
  if (n <= 0 || bufferSize <= 0 || buffer == nullptr) return;
  // The strict comparison leaves 1 to bufferSize bytes for the last piece, because CFileSeek
  // refuses a length of 0. With a buffer of 4, n = 10 goes as 4, 4, 2 and n = 8 as 4, 4.
  while (n > bufferSize) {
    source.Read(buffer, bufferSize);
    destination.Write(buffer, bufferSize);
    n -= bufferSize;
  }
  source.Read(buffer, n);
  destination.Write(buffer, n);
}

bool WriteFileSafely(const std::wstring& path, const void* data, std::size_t size) {
  std::string target;
  if (!SystemPath(path, target)) return false;
  // When WriteAllowed says no, the caller gets true although nothing is written.
  if (!WriteAllowed(path, data, size)) return true;
  TTempBeside temp = CreateTempBeside(target);
  if (temp.stream == nullptr) return false;
  // Size 0 skips fwrite, so data may be null then.
  const bool written = size == 0 || std::fwrite(data, 1, size, temp.stream) == size;
  return FinishTempBeside(temp, target, written) && written;
}

}  // namespace reru
