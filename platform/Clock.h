#pragma once
// Millisecond clock for timing and throttling. Readings wrap at 2^32; subtract two of them as
// unsigned numbers.

#include <cstdint>
#include <functional>

namespace plat {

std::uint32_t TickMs();

// Replaces the clock (tests drive time by hand); an empty function restores the steady clock.
// Returns the previous source.
using TickSource = std::function<std::uint32_t()>;
TickSource InstallTickSource(TickSource source);

// Waits the given milliseconds on the calling thread.
void SleepMs(std::uint32_t ms);
// Replaces the wait (tests note it instead of waiting); an empty function restores the real one.
// Returns the previous one.
using Sleeper = std::function<void(std::uint32_t ms)>;
Sleeper InstallSleeper(Sleeper sleeper);

}  // namespace plat
