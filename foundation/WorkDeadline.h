#pragma once
// How long a piece of long work may run before it hands back to the thread that reports its
// progress. Long commands report on the UI thread between pieces of work, and each report lets the
// progress window paint and handle the user's clicks; so a piece ends once its time is up, at a
// place where the work can go on from, rather than after a count of rows or tiles, which takes any
// time at all on a slow or busy machine.

#include <cstdint>

namespace reru {

// A piece's time between two reports. The reports themselves are held 100 ms apart, so each
// piece's report goes through and the window hears from the work every 100 to 150 ms.
inline constexpr std::uint32_t kWorkSliceMs = 100;

class CWorkDeadline {
 public:
  // Ends `ms` milliseconds from now.
  explicit CWorkDeadline(std::uint32_t ms = kWorkSliceMs);
  // The time is up. Any thread may ask, as often as it likes: it costs a clock reading.
  bool Passed() const;

 private:
  std::int64_t end_ = 0;
};

// The clock deadlines read, in milliseconds from any start. It is read from the worker threads,
// so it must be safe to call from several threads at once. Tests install one they drive; null
// restores the steady clock. Returns the previous one (null for the steady clock).
using TDeadlineClock = std::int64_t (*)();
TDeadlineClock InstallDeadlineClock(TDeadlineClock clock);

}  // namespace reru
