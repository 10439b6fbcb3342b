#pragma once
// Progress reporting for long operations. Senders build a record, drop reports that come less than
// 100 ms after the last one and map percentages into the current stage of a multi-stage
// operation. A progress function returns false when the user cancelled; the operation then stops.
// UI thread only (the parallel runner reports between batches, on the calling thread).

#include <cstdint>

namespace reru {

struct TProgressInfo {
  std::int32_t kind = 0;  // 0 percent, 1 current/total, 2 counter
  double percent = 0.0;
  std::int32_t current = 0;
  std::int32_t total = 0;
  std::int32_t counter = 0;
};

// Null means the operation reports nothing.
using TProgressFunc = bool (*)(TProgressInfo);

// Step i of n as a percentage (n = 0 reports nothing).
bool ProgressStep(TProgressFunc func, std::int32_t step, std::int32_t count);
bool ProgressPercent(TProgressFunc func, double percent);
// A current/total pair, not staged.
bool ProgressCount(TProgressFunc func, std::int32_t current, std::int32_t total);
// Later percentages map into stage `index` of `count`: percent / count + (100 / count) * index,
// the second quotient in integers.
void SetProgressStage(std::int32_t index, std::int32_t count);
void ResetProgressStage();
// Reads the clock into `now`; false when less than 100 ms passed since the last accepted report,
// otherwise records `now` as the last report.
bool ProgressThrottle(std::uint32_t& now);

// Frames an operation: wait cursor, quiet when Shift or Ctrl is held, progress window reset;
// a non-cancelable operation shows the window at once unless quiet.
void BeginProgress(bool cancelable);
// Hides the progress window and restores the cursor BeginProgress replaced.
void EndProgress();
// When the window is visible: no more cancelling from here on.
void DisableProgressCancel();
bool IsProgressQuiet();
// The progress window's progress function.
TProgressFunc GetProgressCallback();
// A progress function for the parts of an operation that cannot tell how far the operation is
// (packing its undo record, copies, refreshing what shows the result): whatever it is told, it only
// tells the progress window that the operation still runs. The window keeps the bar and text of the
// operation's last report (the time elapsed alone before the first), brings the time up to date
// and handles the waiting events. It is a progress function, so that the senders and the parallel
// runner hold its reports apart like any others. It does nothing outside a bracket, on another
// thread than the one that opened the bracket, or within a report; it never cancels: the
// operation's own next report answers a cancel.
bool ProgressPulse(TProgressInfo info);
// A pulse for code that calls it itself between pieces of work (ProgressPulse is for the senders
// and runners that take a progress function): held back like the other reports.
void ProgressTick();

}  // namespace reru
