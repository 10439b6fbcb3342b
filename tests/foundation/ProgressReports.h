#pragma once
// Progress reports are held back for 100 ms after the last one the process let through, whichever
// test made it, and tests run their own clocks from wherever they like: a test that counts the
// reports of its clock first moves that last report a second before its clock's start, so that its
// own first report goes through as in a process of its own.

#include <cstdint>

#include "foundation/Progress.h"
#include "platform/Clock.h"

namespace tvtest {

inline void ForgetEarlierProgressReports(std::uint32_t clockStart) {
  const plat::TickSource previous = plat::InstallTickSource([clockStart] { return clockStart - 1000; });
  std::uint32_t ignored = 0;
  reru::ProgressThrottle(ignored);
  plat::InstallTickSource(previous);
}

// While one of these scopes lives, the tick clock moves `step` ms at every reading: with a step of
// 100 ms or more the throttle lets every report through, and a step of work that runs until its
// budget is used returns after a few readings. Earlier tests' reports are forgotten first. The
// clock is the calling thread's alone.
class CSteppingTicks {
 public:
  explicit CSteppingTicks(std::uint32_t step, std::uint32_t start = 0) : now_(start) {
    ForgetEarlierProgressReports(start);
    previous_ = plat::InstallTickSource([this, step] { return now_ += step; });
  }
  ~CSteppingTicks() { plat::InstallTickSource(previous_); }
  CSteppingTicks(const CSteppingTicks&) = delete;
  CSteppingTicks& operator=(const CSteppingTicks&) = delete;

 private:
  std::uint32_t now_;
  plat::TickSource previous_;
};

}  // namespace tvtest
