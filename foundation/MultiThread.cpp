#include "foundation/MultiThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace reru {
namespace {
std::atomic<bool> g_multiThread{true};
}

bool IsMultiThread() { return g_multiThread.load(std::memory_order_relaxed); }

void SetMultiThread(bool on) { g_multiThread.store(on, std::memory_order_relaxed); }

int ProcessorCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

int WorkerCountFor(int processors) {
  if (processors <= 3) return 4;
  if (processors >= 12) return 12;
  return processors;
}

int WorkerCount() { return WorkerCountFor(ProcessorCount()); }

void LowerThisThreadsPriority() {
  // On Linux a nice value set for a thread id holds for that thread alone. A refusal leaves the
  // thread as it was: it only runs sooner.
  const id_t self = static_cast<id_t>(gettid());
  const int now = getpriority(PRIO_PROCESS, self);
  if (now < 10) setpriority(PRIO_PROCESS, self, 10);
}

}  // namespace reru
