#pragma once
// Time up at once for the pieces of long work (foundation/WorkDeadline.h): while one of these
// scopes lives, every reading of the deadline clock lies far past the last, so every piece of work
// stops as soon as it may and goes on in a later one. The bytes of such a run must be those of a
// run in one go. The clock is safe for the workers to read.

#include <atomic>
#include <cstdint>

#include "foundation/WorkDeadline.h"

namespace tvtest {

class CTimeUpAtOnce {
 public:
  CTimeUpAtOnce() : previous_(reru::InstallDeadlineClock(&Read)) {}
  ~CTimeUpAtOnce() { reru::InstallDeadlineClock(previous_); }
  CTimeUpAtOnce(const CTimeUpAtOnce&) = delete;
  CTimeUpAtOnce& operator=(const CTimeUpAtOnce&) = delete;

 private:
  static std::int64_t Read() {
    static std::atomic<std::int64_t> now{0};
    return now += 1000000;
  }
  reru::TDeadlineClock previous_;
};

// The opposite: while one of these scopes lives the deadline clock stands still, so no piece of
// work is ever cut by its time, however slow the machine: a run in one go, for the others to be
// compared with.
class CTimeNeverUp {
 public:
  CTimeNeverUp() : previous_(reru::InstallDeadlineClock(&Read)) {}
  ~CTimeNeverUp() { reru::InstallDeadlineClock(previous_); }
  CTimeNeverUp(const CTimeNeverUp&) = delete;
  CTimeNeverUp& operator=(const CTimeNeverUp&) = delete;

 private:
  static std::int64_t Read() { return 0; }
  reru::TDeadlineClock previous_;
};

}  // namespace tvtest
