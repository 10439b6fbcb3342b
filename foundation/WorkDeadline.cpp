/*
 * Fixes an end time once, at construction, and compares later clock readings with it.
 */
#include "foundation/WorkDeadline.h"

#include <atomic>
#include <chrono>

namespace reru {
namespace {

std::atomic<TDeadlineClock> g_clock{nullptr};

std::int64_t NowMs() {
  // Loaded into a local once, so a clock uninstalled meanwhile by another thread cannot turn the
  // call into one through null.
  if (const TDeadlineClock clock = g_clock.load(std::memory_order_relaxed)) return clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CWorkDeadline::CWorkDeadline(std::uint32_t ms) : end_(NowMs() + ms) {}

bool CWorkDeadline::Passed() const { return NowMs() >= end_; }

TDeadlineClock InstallDeadlineClock(TDeadlineClock clock) { return g_clock.exchange(clock); }

}  // namespace reru
