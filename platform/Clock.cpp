/*
 * Reads time and sleeps through replaceable functions, falling back to the standard library while
 * a slot is empty.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace plat {
namespace {
TickSource& Source() {
  static TickSource source;
  return source;
}
Sleeper& InstalledSleeper() {
  static Sleeper sleeper;
  return sleeper;
}
}  // namespace

std::uint32_t TickMs() {
  const TickSource& s = Source();
  if (s) return s();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so readings wrap after about 49.7 days. Unsigned subtraction
  // still works across the wrap: 5 - 4294967290 gives 11.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TickSource InstallTickSource(TickSource source) {
  return std::exchange(Source(), std::move(source));
}

void SleepMs(std::uint32_t ms) {
  if (const Sleeper& s = InstalledSleeper()) {
    s(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Sleeper InstallSleeper(Sleeper sleeper) { return std::exchange(InstalledSleeper(), std::move(sleeper)); }

}  // namespace plat
