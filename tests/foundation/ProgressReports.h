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

}  // namespace tvtest
