#pragma once
// Caps the size of every file this process writes while it lives: writes past the cap fail with
// EFBIG (the signal the system would send instead is ignored meanwhile), as on a full disk.

#include <sys/resource.h>

#include <csignal>

namespace tvtest {

class TFileSizeCap {
 public:
  explicit TFileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit cap = saved_;
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  ~TFileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, signal_);
  }
  TFileSizeCap(const TFileSizeCap&) = delete;
  TFileSizeCap& operator=(const TFileSizeCap&) = delete;

 private:
  struct rlimit saved_ {};
  void (*signal_)(int) = nullptr;
};

}  // namespace tvtest
