#include "foundation/SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>
#include <vector>

#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"
#include "foundation/WriteError.h"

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

// fsync(fd): 0, or the system's error. Inside a long operation's progress bracket the flush of a
// large file may take long on a slow disk: it then waits on a thread of its own while the
// progress window hears that the operation runs (nothing of the file is touched meanwhile).
int SyncFile(int fd) {
  auto sync = [fd] { return ::fsync(fd) == 0 ? 0 : errno; };
  if (!IsProgressRunning()) return sync();
  std::future<int> synced;
  try {
    synced = std::async(std::launch::async, sync);
  } catch (const std::system_error&) {
    return sync();
  }
  while (synced.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) ProgressTick();
  return synced.get();
}

// The stream over the new file is one of our own, so that a write that fails says why at the
// moment it fails: the libraries that print into the stream themselves (PNG, JPEG, XML) only
// report that it failed, and by the time the file is closed the system's error is long gone.
struct TTempFile {
  int fd;
  std::string target;
};

ssize_t TempWrite(void* cookie, const char* bytes, std::size_t size) {
  auto* file = static_cast<TTempFile*>(cookie);
  if (const int fault = WriteFault(file->target, TWriteStep::kWrite)) {
    NoteWriteError(fault, file->target);
    errno = fault;
    return 0;
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(file->fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      NoteWriteError(error, file->target);
      errno = error;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int TempSeek(void* cookie, off64_t* position, int whence) {
  const off64_t at = ::lseek64(static_cast<TTempFile*>(cookie)->fd, *position, whence);
  if (at < 0) return -1;
  *position = at;
  return 0;
}

int TempClose(void* cookie) {
  auto* file = static_cast<TTempFile*>(cookie);
  const int closed = ::close(file->fd);
  if (closed != 0) NoteWriteError(errno, file->target);
  delete file;
  return closed;
}

// 0 when the target is missing or may be written; else the system's error for writing it.
int TargetRefusal(const std::string& target) {
  if (const int fault = WriteFault(target, TWriteStep::kTarget)) return fault;
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  // A file that no one may write was made read-only on purpose; the superuser, whom the system
  // lets write it, is refused as well.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  return errno == EACCES || errno == EPERM || errno == EROFS ? errno : 0;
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
  if (targetUtf8.find('\0') != std::string::npos) {
    NoteWriteError(EINVAL, targetUtf8);
    return temp;
  }
  if (const int refusal = TargetRefusal(targetUtf8)) {
    NoteWriteError(refusal, targetUtf8, refusal != EROFS);
    return temp;
  }
  if (const int fault = WriteFault(targetUtf8, TWriteStep::kCreate)) {
    NoteWriteError(fault, targetUtf8);
    return temp;
  }
  std::string pattern = targetUtf8 + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    NoteWriteError(errno, targetUtf8);
    return temp;
  }
  ::fchmod(fd, NewFileMode(targetUtf8));
  auto* file = new TTempFile{fd, targetUtf8};
  temp.stream = ::fopencookie(file, "wb", cookie_io_functions_t{nullptr, TempWrite, TempSeek, TempClose});
  if (temp.stream == nullptr) {
    NoteWriteError(errno, targetUtf8);
    delete file;
    ::close(fd);
    ::unlink(name.data());
    return temp;
  }
  temp.tempPath = name.data();
  temp.fd = fd;
  return temp;
}

bool FinishTempBeside(TTempBeside& temp, const std::string& targetUtf8, bool keep) {
  if (temp.stream == nullptr) return false;
  bool ok = std::fflush(temp.stream) == 0 && !std::ferror(temp.stream);
  if (ok) {
    const int synced = SyncFile(temp.fd);
    if (synced != 0) NoteWriteError(synced, targetUtf8);
    ok = synced == 0;
  }
  ok = (std::fclose(temp.stream) == 0) && ok;
  temp.stream = nullptr;
  temp.fd = -1;
  if (ok && keep) {
    const int fault = WriteFault(targetUtf8, TWriteStep::kReplace);
    if (fault == 0 && ::rename(temp.tempPath.c_str(), targetUtf8.c_str()) == 0) {
      SyncFolder(targetUtf8);
      temp.tempPath.clear();
      return true;
    }
    NoteWriteError(fault != 0 ? fault : errno, targetUtf8);
  }
  ::unlink(temp.tempPath.c_str());
  temp.tempPath.clear();
  return false;
}

}  // namespace reru
