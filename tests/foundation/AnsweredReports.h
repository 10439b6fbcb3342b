#pragma once
// A progress function that answers every report as the progress window does: true while the
// operation may go on, false from the moment the user clicked Cancel (here, from a given report
// on). It counts the reports it was given. While one of these scopes lives the tick clock moves
// 200 ms at every reading, so that every report goes through the throttle: the operation hears of
// the cancel at the very report it comes at. One scope at a time, on one thread.

#include <limits>

#include "foundation/Progress.h"
#include "tests/foundation/ProgressReports.h"

namespace tvtest {

class CAnsweredReports {
 public:
  static constexpr int kNever = std::numeric_limits<int>::max();

  // Report number `cancelAt` (counted from 0) and every later one are answered false: 0 is a
  // user who cancelled before the operation's first report, kNever one who lets it run.
  explicit CAnsweredReports(int cancelAt = kNever) : ticks_(200) {
    CancelAt() = cancelAt;
    Reports() = 0;
  }
  CAnsweredReports(const CAnsweredReports&) = delete;
  CAnsweredReports& operator=(const CAnsweredReports&) = delete;

  reru::TProgressFunc Func() const { return &Answer; }
  int Count() const { return Reports(); }

 private:
  static int& CancelAt() {
    static int cancelAt = kNever;
    return cancelAt;
  }
  static int& Reports() {
    static int reports = 0;
    return reports;
  }
  static bool Answer(reru::TProgressInfo) {
    return Reports()++ < CancelAt();
  }

  CSteppingTicks ticks_;
};

}  // namespace tvtest
