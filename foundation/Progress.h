#pragma once
// Progress reporting for long operations. Senders build a record, drop reports that come less than
// 100 ms after the last one and map percentages into the current stage of a multi-stage
// operation. A progress function returns false when the user cancelled; the operation then stops.
// UI thread only (the parallel runner reports between batches, on the calling thread).

#include <cstdint>
#include <string>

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

// A report held back by the throttle below answers true, unless the user has cancelled the
// operation whose bracket this thread opened: then false, at once, so that the operation stops at
// its next report and not at the next one the clock lets through. Reports to ProgressPulse are
// held back as pulses are (see ProgressTick).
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
// otherwise records `now` as the last report. While an operation's bracket is open, a report from
// another thread than the bracket's (a file written beside the operation, whose parts report as
// they would on the UI thread) is always held back, without a look at the clock (`now` is 0), and
// leaves the last report as it was: the window and its progress function belong to the bracket's
// thread, and a worker's reports must not hold back the operation's own, through which the window
// paints and hears a Cancel.
bool ProgressThrottle(std::uint32_t& now);

// Called on the operation's thread, inside its bracket, for every report or pulse offered to the
// throttle, before the throttle reads the clock. The program's end-to-end test mode moves its
// clock there by a fixed step, so that when the window shows and which reports it shows follow
// the work done, not how fast the machine does it. Null for none; returns the previous one.
using TProgressPacer = void (*)();
TProgressPacer InstallProgressPacer(TProgressPacer pacer);

// Frames an operation: wait cursor, quiet when Shift or Ctrl is held, progress window reset;
// a non-cancelable operation shows the window at once unless quiet.
void BeginProgress(bool cancelable);
// Hides the progress window and restores the cursor BeginProgress replaced.
void EndProgress();
// When the window is visible: no more cancelling from here on.
void DisableProgressCancel();
bool IsProgressQuiet();
// The user clicked Cancel in the window of the operation whose bracket this thread opened (false
// outside a bracket and on other threads).
bool IsProgressCancelled();
// The progress window's progress function.
TProgressFunc GetProgressCallback();
// A progress function for the parts of an operation that cannot tell how far the operation is
// (packing its undo record, copies, refreshing what shows the result): whatever it is told, it only
// tells the progress window that the operation still runs. The window keeps the bar and text of the
// operation's last report (the time elapsed alone before the first), brings the time up to date
// and handles the waiting events. It is a progress function, so that the senders and the parallel
// runner hold its reports apart like any others. It does nothing outside a bracket, on another
// thread than the one that opened the bracket, or within a report; it never cancels: the
// operation's own next report answers a cancel. After a Cancel, while the operation finishes what it
// must, it goes on bringing the time up to date, beside the cancel notice when there is one.
bool ProgressPulse(TProgressInfo info);
// A pulse for code that calls it itself between pieces of work (ProgressPulse is for the senders
// and runners that take a progress function). Pulses only fill the gaps between reports: one is
// held back for 100 ms after any report or pulse, and never takes the turn of a report, which is
// held back by the reports before it alone; parts that pulse often must not keep the operation's
// own reports (its percentages, its answer to a cancel) from the window.
void ProgressTick();

// A part of an operation that can count its own work but is handed no progress function (a
// layer's tiles as they are coded, a chunk's bytes as they are read): while a share lives on a
// thread, the counted ticks of the code below it there tell the share's progress function the
// operation's percentage, so the window's bar moves through that part instead of standing still.
// A share made inside another takes a part of that one's span. One thread's shares are its own.
class CProgressShare {
 public:
  // The span from `from` to `to` percent of what `progress` reports. With a null function the
  // counted ticks below it are plain pulses. With ProgressShared it is the part from `from` to `to`
  // of the share living on this thread, as below.
  CProgressShare(TProgressFunc progress, double from, double to);
  // The part from `from` to `to` percent of the span of the share living on this thread; without
  // one, the counted ticks below it are plain pulses.
  CProgressShare(double from, double to);
  ~CProgressShare();
  CProgressShare(const CProgressShare&) = delete;
  CProgressShare& operator=(const CProgressShare&) = delete;

 private:
  void TakePartOfOuter(double from, double to);

  CProgressShare* outer_;
  TProgressFunc progress_;
  double from_;
  double to_;
  friend void ProgressTick(std::uint64_t done, std::uint64_t total);
  friend bool ProgressShared(TProgressInfo info);
};

// A tick of work that knows how far it is: `done` of `total`. Within a share it reports the
// share's percentage for it to the share's progress function, held back like any report; the
// answer is not heard here (the code that counts runs whole), but by the operation at its own next
// report. Outside a share, and once the operation is cancelled, it is a plain ProgressTick().
void ProgressTick(std::uint64_t done, std::uint64_t total);

// The progress function to hand to a part of an operation that reports as any other (a layer's
// rows as it is turned) but is one share of it: its percentage, or its count of done of total,
// becomes the share's percentage for the share's progress function, whose answer comes back (so a
// cancel is heard). The senders have held the report apart already. Outside a share, or for a share
// without a function, it is a pulse.
bool ProgressShared(TProgressInfo info);

// What the progress window says from the moment its Cancel is clicked, while the operation of the
// bracket this thread opened finishes what it must before it stops (a print ends the page under
// way): the text, then the seconds elapsed, which its pulses keep running. Empty for nothing: the
// window then goes on showing the last report. Every operation begins without one.
void SetProgressCancelNotice(const std::wstring& notice);

}  // namespace reru
