#pragma once
// Why a file could not be written, as the system said it. Every write that replaces a file goes
// through SafeReplace.h; each of its steps that fails (making the new file beside the target,
// writing its bytes, flushing them, putting the file in place) notes the system's error here, so
// that a caller several layers up, which only heard "false" from a format's writer, can still
// tell the user which file it was and why: a full disk, a missing permission, a read-only file
// or disk.
//
// A note lands in the innermost CWriteErrorScope open on the thread, and only the first note of
// a scope is kept: later failures of the same write (the flush after a failed write, the removal
// of the unfinished file) are its consequences, not its cause. Without an open scope a note goes
// nowhere.

#include <functional>
#include <string>

namespace reru {

struct TWriteError {
  // errno of the failed step; 0 when no file step failed (the writer gave up for another reason).
  int code = 0;
  // The target existed and could not be written itself (its folder may be writable).
  bool readOnlyFile = false;
  // UTF-8 path of the file the failed write was to replace.
  std::string target;

  bool Known() const { return code != 0; }
};

class CWriteErrorScope {
 public:
  CWriteErrorScope();
  ~CWriteErrorScope();
  CWriteErrorScope(const CWriteErrorScope&) = delete;
  CWriteErrorScope& operator=(const CWriteErrorScope&) = delete;

  // The first failure noted while this was the innermost scope.
  const TWriteError& Error() const { return error_; }

 private:
  friend void NoteWriteError(int code, const std::string& target, bool readOnlyFile);
  CWriteErrorScope* outer_;
  TWriteError error_;
};

// Notes a failed step of a write (errno `code`, 0 is ignored) for the innermost open scope.
void NoteWriteError(int code, const std::string& target, bool readOnlyFile = false);

// The steps of a write into a file beside its target that a test may fail.
enum class TWriteStep {
  kTarget,   // the existing target may be written (a failure here is a read-only file)
  kCreate,   // the new file beside the target
  kWrite,    // bytes reaching the new file
  kReplace,  // the new file put in place of the target
};
// Test seam: asked before the system at each step of a write whose target is `targetUtf8`; a
// non-zero errno fails that step as if the system had answered it (a full disk, a read-only disk
// or missing permission, also where the tests run as root). Returns the previous function; an
// empty function lets the system answer.
using TWriteFault = std::function<int(const std::string& targetUtf8, TWriteStep step)>;
TWriteFault InstallWriteFault(TWriteFault fault);
// The installed function's answer for a step; 0 without one.
int WriteFault(const std::string& targetUtf8, TWriteStep step);

}  // namespace reru
