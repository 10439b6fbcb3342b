#include "foundation/SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <system_error>
#include <vector>

#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"

namespace reru {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

mode_t NewFileMode(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// fsync(fd) == 0. Inside a long operation's progress bracket the flush of a large file may take
// long on a slow disk: it then waits on a thread of its own while the progress window hears that
// the operation runs (nothing of the file is touched meanwhile).
bool SyncFile(int fd) {
  if (!IsProgressRunning()) return ::fsync(fd) == 0;
  std::future<int> synced;
  try {
    synced = std::async(std::launch::async, [fd] { return ::fsync(fd); });
  } catch (const std::system_error&) {
    return ::fsync(fd) == 0;
  }
  while (synced.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) ProgressTick();
  return synced.get() == 0;
}

void SyncFolder(const std::string& target) {
  const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TTempBeside CreateTempBeside(const std::string& targetUtf8) {
  TTempBeside temp;
  // The system would end the name at a NUL and replace another file than the one named.
  if (targetUtf8.find('\0') != std::string::npos) return temp;
  std::string pattern = targetUtf8 + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return temp;
  ::fchmod(fd, NewFileMode(targetUtf8));
  temp.stream = ::fdopen(fd, "wb");
  if (temp.stream == nullptr) {
    ::close(fd);
    ::unlink(name.data());
    return temp;
  }
  temp.tempPath = name.data();
  return temp;
}

bool FinishTempBeside(TTempBeside& temp, const std::string& targetUtf8, bool keep) {
  if (temp.stream == nullptr) return false;
  bool ok = std::fflush(temp.stream) == 0 && !std::ferror(temp.stream);
  ok = ok && SyncFile(::fileno(temp.stream));
  ok = (std::fclose(temp.stream) == 0) && ok;
  temp.stream = nullptr;
  if (ok && keep && ::rename(temp.tempPath.c_str(), targetUtf8.c_str()) == 0) {
    SyncFolder(targetUtf8);
    temp.tempPath.clear();
    return true;
  }
  ::unlink(temp.tempPath.c_str());
  temp.tempPath.clear();
  return false;
}

}  // namespace reru
