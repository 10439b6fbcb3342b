#include "app/TestClock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "app/TestLog.h"
#include "foundation/Progress.h"
#include "foundation/WorkDeadline.h"
#include "platform/Clock.h"

namespace {

// Read on worker threads too.
std::atomic<std::uint32_t> g_offset{0};
std::atomic<std::uint32_t> g_step{0};
std::atomic<std::int64_t> g_looks{0};

std::uint32_t SteadyMs() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// The clock that was installed before, shifted ahead.
struct ShiftedClock {
  plat::TickSource under;
  std::uint32_t operator()() const { return (under ? under() : SteadyMs()) + g_offset.load(std::memory_order_relaxed); }
};

void InstallShiftedClock() {
  plat::TickSource current = plat::InstallTickSource({});
  if (current.target<ShiftedClock>() != nullptr) {
    plat::InstallTickSource(std::move(current));
    return;
  }
  plat::InstallTickSource(ShiftedClock{std::move(current)});
}

void PaceReport() { g_offset.fetch_add(g_step.load(std::memory_order_relaxed), std::memory_order_relaxed); }

// A piece of work (kWorkSliceMs, a tenth of a second) ends after ten looks: pieces of tiles or of
// bands of rows small enough that even work of a few dozen bands reports several times.
constexpr std::int64_t kLookMs = 10;

std::int64_t CountLook() { return g_looks.fetch_add(kLookMs, std::memory_order_relaxed); }

}  // namespace

void ShiftTestClock(std::uint32_t ms) {
  InstallShiftedClock();
  g_offset.fetch_add(ms, std::memory_order_relaxed);
}

void PaceByWork(std::uint32_t stepMs) {
  g_step = stepMs;
  if (stepMs == 0) {
    reru::InstallProgressPacer(nullptr);
    reru::InstallDeadlineClock(nullptr);
    return;
  }
  InstallShiftedClock();
  reru::InstallProgressPacer(&PaceReport);
  reru::InstallDeadlineClock(&CountLook);
}

void StartTestPacing() {
  if (!TestLogEnabled()) return;
  const char* step = std::getenv("TOVRIN_TEST_PACE");
  if (step == nullptr || std::atoi(step) <= 0) return;
  PaceByWork(static_cast<std::uint32_t>(std::atoi(step)));
}
