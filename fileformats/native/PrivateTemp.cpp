/*
 * Picks a folder that is closed to other users and creates uniquely named files in it. The
 * candidates are tried in a fixed order, and each call repeats the search; only the fallback
 * folder is remembered, under a mutex.
 */
#include "fileformats/native/PrivateTemp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "foundation/FileHelpers.h"
#include "foundation/TextConvert.h"

namespace reru {
namespace {

// A real folder (not a link to one) that belongs to this user and that nobody else may enter.
bool IsPrivateFolder(const std::string& path) {
  // lstat looks at the link itself, where stat would follow it and judge its target.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    return false;
  }
  // The mask 077 keeps the group and other bits: mode 0755 leaves 055, so the folder is tightened
  // to 0700 first, and a failed chmod rejects it.
  return (st.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

// The result of mkdir is ignored because it also fails when the folder already exists; the check
// that follows decides in both cases.
bool MakePrivateFolder(const std::string& path) {
  ::mkdir(path.c_str(), 0700);
  return IsPrivateFolder(path);
}

std::string FindFolder() {
  const std::string uid = std::to_string(::getuid());
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    const std::string folder = std::string(runtime) + "/tovrin++";
    if (MakePrivateFolder(folder)) return folder + "/";
  }
  std::string temp = WideToUtf8(GetTempFolder());
  if (temp.empty()) temp = "/tmp/";
  const std::string shared = temp + "tovrin++-" + uid;
  if (MakePrivateFolder(shared)) return shared + "/";
  // Someone else holds the usual name: a fresh folder of our own, made once per process.
  static std::mutex mutex;
  static std::string fresh;
  std::lock_guard<std::mutex> lock(mutex);
  // Checked again on each use, since the folder may have been removed or changed since the last
  // call; a new one is then made.
  if (!fresh.empty() && IsPrivateFolder(fresh)) return fresh + "/";
  std::string pattern = temp + "tovrin++-" + uid + "-XXXXXX";
  fresh = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  return fresh.empty() ? std::string() : fresh + "/";
}

}  // namespace

std::wstring PrivateTempFolder() { return Utf8ToWide(FindFolder()); }

std::FILE* CreatePrivateTempFile(const std::string& prefix, const std::string& suffix,
                                 std::wstring& path) {
  path.clear();
  const std::string folder = FindFolder();
  if (folder.empty()) return nullptr;
  const std::string pattern = folder + prefix + "XXXXXX" + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // The suffix length tells mkostemps where the six X characters end; it replaces them in place,
  // so name then holds the real path.
  const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(name.data());
    return nullptr;
  }
  path = Utf8ToWide(name.data());
  return file;
}

}  // namespace reru
