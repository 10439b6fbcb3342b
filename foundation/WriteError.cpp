/*
 * Links the open scopes of each thread into a stack through their outer pointers, with the top in
 * a thread-local, so notes need no lock. The installed fault function is shared by all threads and
 * guarded by a mutex.
 */
#include "foundation/WriteError.h"

#include <mutex>
#include <utility>

namespace reru {
namespace {

thread_local CWriteErrorScope* innermost = nullptr;

std::mutex& FaultLock() {
  static std::mutex lock;
  return lock;
}

TWriteFault& Fault() {
  static TWriteFault fault;
  return fault;
}

}  // namespace

CWriteErrorScope::CWriteErrorScope() : outer_(innermost) { innermost = this; }

// Scopes must close in the reverse order of opening.
CWriteErrorScope::~CWriteErrorScope() { innermost = outer_; }

void NoteWriteError(int code, const std::string& target, bool readOnlyFile) {
  CWriteErrorScope* scope = innermost;
  if (code == 0 || scope == nullptr || scope->error_.Known()) return;
  scope->error_ = TWriteError{code, readOnlyFile, target};
}

TWriteFault InstallWriteFault(TWriteFault fault) {
  const std::lock_guard<std::mutex> hold(FaultLock());
  return std::exchange(Fault(), std::move(fault));
}

int WriteFault(const std::string& targetUtf8, TWriteStep step) {
  TWriteFault fault;
  {
    const std::lock_guard<std::mutex> hold(FaultLock());
    if (!Fault()) return 0;
    // Copied under the lock but called after its release, so the function may itself install
    // another without deadlocking.
    fault = Fault();
  }
  return fault(targetUtf8, step);
}

}  // namespace reru
