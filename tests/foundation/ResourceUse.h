#pragma once
// What a piece of work costs the test process: processor time (every thread) and how far the
// process's memory rose above where it stood when the meter was made. For the tests that hold a
// hostile input to a bound in an ordinary build; each test runs in a process of its own under
// CTest, so the peak belongs to the test.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace tvtest {

// Processor seconds of the whole process so far.
inline double ProcessSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Highest resident memory of the process so far, in bytes.
inline std::uint64_t PeakResidentBytes() {
  rusage use{};
  ::getrusage(RUSAGE_SELF, &use);
  return std::uint64_t(use.ru_maxrss) * 1024u;
}

// Resident memory now, in bytes (0 when it cannot be read).
inline std::uint64_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  unsigned long long size = 0, resident = 0;
  const int read = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  return read == 2 ? std::uint64_t(resident) * std::uint64_t(::sysconf(_SC_PAGESIZE)) : 0;
}

class ResourceMeter {
 public:
  ResourceMeter() : seconds_(ProcessSeconds()), resident_(ResidentBytes()) {}
  // Processor seconds since the meter was made.
  double Seconds() const { return ProcessSeconds() - seconds_; }
  // The highest the memory stood since then, above where it stood then. A peak the process
  // reached before the meter counts too, so the figure errs on the high side.
  std::uint64_t PeakGrowth() const {
    const std::uint64_t peak = PeakResidentBytes();
    return peak > resident_ ? peak - resident_ : 0;
  }

 private:
  double seconds_;
  std::uint64_t resident_;
};

inline constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;

}  // namespace tvtest
