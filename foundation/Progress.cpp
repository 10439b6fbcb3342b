#include "foundation/Progress.h"

#include <algorithm>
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
  // The last report or pulse let through.
  std::uint32_t lastAny = 0;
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

// Hands a report, or a pulse repeating one, to the window.
bool ToWindow(const TProgressInfo& info, bool pulse) {
  CProgressWindowBase* window = Window();
  if (window == nullptr) return true;
  TProgressState& s = State();
  if (!pulse) {
    s.last = info;
    s.hasLast = true;
  }
  const bool wasReporting = s.reporting;
  s.reporting = true;
  bool goOn = true;
  if (pulse)
    window->Pulse(info);
  else
    goOn = window->Report(info);
  s.reporting = wasReporting;
  return goOn;
}

bool WindowCallback(TProgressInfo info) { return ToWindow(info, false); }

std::atomic<TProgressPacer> g_pacer{nullptr};

// Only the operation's own reports move the clock: other threads' are held back anyway, and
// reports outside a bracket have no window that counts them.
void Pace() {
  const TProgressPacer pacer = g_pacer.load(std::memory_order_relaxed);
  if (pacer != nullptr && State().owner.load() == std::this_thread::get_id()) pacer();
}

bool OtherThreadThanTheOperations() {
  const std::thread::id owner = State().owner.load();
  return owner != std::thread::id() && owner != std::this_thread::get_id();
}

// Pulses only fill the gaps between reports: one is held back for 100 ms after any report or
// pulse, and it never takes the turn of a report, which is held back only by the reports before
// it. Otherwise parts that pulse often would keep the operation's own reports, its percentages
// and its answer to a cancel, from the window.
bool PulseThrottle() {
  if (OtherThreadThanTheOperations()) return false;
  Pace();
  TProgressState& s = State();
  const std::uint32_t now = GetTickMs();
  if (static_cast<std::uint32_t>(now - s.lastAny) < kThrottleMs) return false;
  s.lastAny = now;
  return true;
}

// A report to the pulse goes the pulses' way.
bool Held(TProgressFunc func) {
  if (func == &ProgressPulse) return !PulseThrottle();
  std::uint32_t now = 0;
  return !ProgressThrottle(now);
}

}  // namespace

bool ProgressThrottle(std::uint32_t& now) {
  if (OtherThreadThanTheOperations()) {
    now = 0;
    return false;
  }
  Pace();
  TProgressState& s = State();
  now = GetTickMs();
  if (static_cast<std::uint32_t>(now - s.lastReport) < kThrottleMs) return false;
  s.lastReport = now;
  s.lastAny = now;
  return true;
}

bool ProgressStep(TProgressFunc func, std::int32_t step, std::int32_t count) {
  if (func == nullptr) return true;
  if (Held(func)) return !IsProgressCancelled();
  if (count == 0) return true;
  return SendPercent(func, static_cast<double>(step) / count * 100.0);
}

bool ProgressPercent(TProgressFunc func, double percent) {
  if (func == nullptr) return true;
  if (Held(func)) return !IsProgressCancelled();
  return SendPercent(func, percent);
}

bool ProgressCount(TProgressFunc func, std::int32_t current, std::int32_t total) {
  if (func == nullptr) return true;
  if (Held(func)) return !IsProgressCancelled();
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
    if (!cancelable && !s.quiet && !window->IsWindowVisible()) window->ShowAtStart();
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

bool IsProgressCancelled() {
  TProgressState& s = State();
  if (s.depth == 0 || s.owner.load() != std::this_thread::get_id()) return false;
  const CProgressWindowBase* window = Window();
  return window != nullptr && window->IsCancelled();
}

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
  if (PulseThrottle()) ProgressPulse(TProgressInfo{});
}

bool ProgressPulse(TProgressInfo) {
  TProgressState& s = State();
  // Outside a bracket the owner is no thread, so the first test covers it.
  if (s.owner.load() != std::this_thread::get_id() || s.depth == 0 || s.reporting) return true;
  TProgressInfo info;
  // A report of 0 % says no more than nothing told yet, and its status line is empty: repeated,
  // it would leave the window without its clock for as long as the first step of the work runs.
  if (s.hasLast && !(s.last.kind == 0 && s.last.percent == 0.0)) {
    info = s.last;
  } else {
    // Nothing told yet: the time elapsed, the bar empty.
    info.kind = 2;
    info.counter = 0;
  }
  ToWindow(info, true);
  return true;
}

void SetProgressCancelNotice(const std::wstring& notice) {
  const TProgressState& s = State();
  if (s.depth == 0 || s.owner.load() != std::this_thread::get_id()) return;
  if (CProgressWindowBase* window = Window()) window->SetCancelNotice(notice);
}

namespace {

thread_local CProgressShare* t_share = nullptr;

}  // namespace

CProgressShare::CProgressShare(TProgressFunc progress, double from, double to)
    : outer_(t_share), progress_(progress), from_(from), to_(to) {
  // The shared function's percentages are those of the share around this one: a part of it.
  if (progress == &ProgressShared) TakePartOfOuter(from, to);
  t_share = this;
}

CProgressShare::CProgressShare(double from, double to) : outer_(t_share), progress_(nullptr), from_(0), to_(0) {
  TakePartOfOuter(from, to);
  t_share = this;
}

void CProgressShare::TakePartOfOuter(double from, double to) {
  progress_ = nullptr;
  from_ = to_ = 0.0;
  if (outer_ == nullptr) return;
  progress_ = outer_->progress_;
  const double span = outer_->to_ - outer_->from_;
  from_ = outer_->from_ + span * from / 100.0;
  to_ = outer_->from_ + span * to / 100.0;
}

CProgressShare::~CProgressShare() { t_share = outer_; }

void ProgressTick(std::uint64_t done, std::uint64_t total) {
  const CProgressShare* share = t_share;
  // After a Cancel the count has nothing more to tell (its reports would answer false and show
  // nothing), but the work that still runs keeps the window's clock.
  if (share == nullptr || share->progress_ == nullptr || total == 0 || IsProgressCancelled()) {
    ProgressTick();
    return;
  }
  const double part = done >= total ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  ProgressPercent(share->progress_, share->from_ + (share->to_ - share->from_) * part);
}

bool ProgressShared(TProgressInfo info) {
  const CProgressShare* share = t_share;
  double part = -1.0;
  if (info.kind == 0)
    part = info.percent / 100.0;
  else if (info.kind == 1 && info.total > 0)
    part = static_cast<double>(info.current) / info.total;
  // A counter has no end to measure against: it only says that the work goes on.
  if (part < 0.0) return ProgressPulse(info);
  part = std::min(part, 1.0);
  if (share == nullptr || share->progress_ == nullptr) return ProgressPulse(info);
  TProgressInfo told;
  told.kind = 0;
  told.percent = share->from_ + (share->to_ - share->from_) * part;
  return share->progress_(told);
}

TProgressPacer InstallProgressPacer(TProgressPacer pacer) { return g_pacer.exchange(pacer); }

CProgressWindowBase* InstallProgressWindow(CProgressWindowBase* window) {
  CProgressWindowBase* previous = Window();
  Window() = window;
  return previous;
}

CProgressWindowBase* GetProgressWindow() { return Window(); }

}  // namespace reru
