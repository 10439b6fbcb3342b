#include "foundation/Progress.h"

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/ProgressWindow.h"
#include "foundation/SystemServices.h"
#include "platform/Keys.h"

namespace reru {
namespace {

struct TProgressState {
  std::uint32_t lastReport = 0;
  std::int32_t stageIndex = 0;
  std::int32_t stageCount = 0;
  TCursorHandle savedCursor = plat::kNormalCursor;
  bool quiet = false;
  // Open brackets: an operation may call another that brackets its own part.
  int depth = 0;
  // The Cancel button's state in each open bracket, outermost first. A part that cannot be
  // cancelled takes Cancel away for its span; the operation's own state comes back at its end.
  std::vector<bool> cancelEnabled;
  // The thread of the outermost open bracket; pulses come only from it. Other threads may read
  // it, so it is atomic; the fields below are that thread's own.
  std::atomic<std::thread::id> owner{};
  // The window is handling a report.
  bool reporting = false;
  // The last record the window was given in this bracket, which a pulse repeats.
  bool hasLast = false;
  TProgressInfo last;
};

TProgressState& State() {
  static TProgressState state;
  return state;
}

CProgressWindowBase*& Window() {
  static CProgressWindowBase* window = nullptr;
  return window;
}

constexpr std::uint32_t kThrottleMs = 100;

bool SendPercent(TProgressFunc func, double percent) {
  const TProgressState& s = State();
  if (s.stageCount != 0) {
    percent = percent / s.stageCount + static_cast<double>(100 / s.stageCount) * s.stageIndex;
  }
  TProgressInfo info;
  info.kind = 0;
  info.percent = percent;
  return func(info);
}

bool WindowCallback(TProgressInfo info) {
  CProgressWindowBase* window = Window();
  if (window == nullptr) return true;
  TProgressState& s = State();
  s.last = info;
  s.hasLast = true;
  const bool wasReporting = s.reporting;
  s.reporting = true;
  const bool goOn = window->Report(info);
  s.reporting = wasReporting;
  return goOn;
}

}  // namespace

bool ProgressThrottle(std::uint32_t& now) {
  now = GetTickMs();
  if (static_cast<std::uint32_t>(now - State().lastReport) < kThrottleMs) return false;
  State().lastReport = now;
  return true;
}

bool ProgressStep(TProgressFunc func, std::int32_t step, std::int32_t count) {
  if (func == nullptr) return true;
  std::uint32_t now = 0;
  if (!ProgressThrottle(now)) return true;
  if (count == 0) return true;
  return SendPercent(func, static_cast<double>(step) / count * 100.0);
}

bool ProgressPercent(TProgressFunc func, double percent) {
  if (func == nullptr) return true;
  std::uint32_t now = 0;
  if (!ProgressThrottle(now)) return true;
  return SendPercent(func, percent);
}

bool ProgressCount(TProgressFunc func, std::int32_t current, std::int32_t total) {
  if (func == nullptr) return true;
  std::uint32_t now = 0;
  if (!ProgressThrottle(now)) return true;
  TProgressInfo info;
  info.kind = 1;
  info.current = current;
  info.total = total;
  return func(info);
}

void SetProgressStage(std::int32_t index, std::int32_t count) {
  State().stageIndex = index;
  State().stageCount = count;
}

void ResetProgressStage() { SetProgressStage(0, 0); }

void BeginProgress(bool cancelable) {
  TProgressState& s = State();
  // A part of an operation with its own bracket keeps the cursor the operation replaced.
  const TCursorHandle replaced = SetWaitCursor();
  const bool outermost = s.depth == 0;
  if (outermost) {
    s.savedCursor = replaced;
    s.quiet = IsKeyDown(plat::kVkShift) || IsKeyDown(plat::kVkControl);
    s.owner.store(std::this_thread::get_id());
    s.hasLast = false;
    s.cancelEnabled.clear();
  }
  ++s.depth;
  // A bracket opened inside the operation, by a part of it or by anything its window's events
  // started, is the operation's: its clock, its quiet flag and its window stay as they are, and
  // Cancel is never offered where the operation did not offer it.
  const bool enabled = cancelable && (outermost || s.cancelEnabled.back());
  s.cancelEnabled.push_back(enabled);
  if (CProgressWindowBase* window = Window()) {
    if (outermost) {
      window->OperationBegan();
      window->Reset();
    }
    window->SetCancelEnabled(enabled);
    if (!cancelable && !s.quiet && !window->IsWindowVisible()) window->ShowWindow();
  }
}

void EndProgress() {
  TProgressState& s = State();
  if (s.depth == 0) return;
  const bool outermost = s.depth == 1;
  --s.depth;
  s.cancelEnabled.pop_back();
  if (CProgressWindowBase* window = Window()) {
    if (outermost) {
      window->HideWindow();
      window->OperationEnded();
    } else {
      // The operation goes on, with the Cancel button it had before the part began.
      window->SetCancelEnabled(s.cancelEnabled.back());
    }
  }
  if (outermost) {
    RestoreCursor(s.savedCursor);
    s.owner.store(std::thread::id());
  }
}

bool IsProgressRunning() { return State().depth > 0; }

void DisableProgressCancel() {
  CProgressWindowBase* window = Window();
  if (window == nullptr || !window->IsWindowVisible()) return;
  // From here on the whole operation, its parts and what follows them, cannot be cancelled.
  TProgressState& s = State();
  s.cancelEnabled.assign(s.cancelEnabled.size(), false);
  window->SetCancelEnabled(false);
  window->Pump();
}

bool IsProgressQuiet() { return State().quiet; }

TProgressFunc GetProgressCallback() { return &WindowCallback; }

void ProgressTick() {
  // Only the bracket's thread touches the throttle.
  if (State().owner.load() != std::this_thread::get_id()) return;
  std::uint32_t now = 0;
  if (ProgressThrottle(now)) ProgressPulse(TProgressInfo{});
}

bool ProgressPulse(TProgressInfo) {
  TProgressState& s = State();
  // Outside a bracket the owner is no thread, so the first test covers it.
  if (s.owner.load() != std::this_thread::get_id() || s.depth == 0 || s.reporting) return true;
  TProgressInfo info;
  if (s.hasLast) {
    info = s.last;
  } else {
    // Nothing told yet: the time elapsed, the bar empty.
    info.kind = 2;
    info.counter = 0;
  }
  WindowCallback(info);
  return true;
}

CProgressWindowBase* InstallProgressWindow(CProgressWindowBase* window) {
  CProgressWindowBase* previous = Window();
  Window() = window;
  return previous;
}

CProgressWindowBase* GetProgressWindow() { return Window(); }

}  // namespace reru
