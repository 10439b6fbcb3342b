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

}  // namespace plat
