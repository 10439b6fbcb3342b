#include "image/WorkerPool.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace reru {
namespace {

class CWorkerPool {
 public:
  ~CWorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
  }

  bool Run(TThreadProc proc, TWorkRecord* records, std::int32_t count) {
    std::unique_lock<std::mutex> batch(batchMutex_, std::try_to_lock);
    if (!batch.owns_lock() || !Start()) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    proc_ = proc;
    records_ = records;
    count_ = count;
    pending_ = count;
    ++generation_;
    wake_.notify_all();
    done_.wait(lock, [this] { return pending_ == 0; });
    records_ = nullptr;
    return true;
  }

 private:
  bool Start() {
    if (started_) return true;
    if (failed_) return false;
    try {
      for (std::int32_t i = 0; i < kParallelBatchSize; ++i) {
        threads_[static_cast<std::size_t>(i)] = std::thread([this, i] { Loop(i); });
      }
      started_ = true;
    } catch (const std::system_error&) {
      // Keep whichever threads did start out of the way; batches go elsewhere from now on.
      failed_ = true;
    }
    return started_;
  }

  void Loop(std::int32_t index) {
    std::uint64_t seen = 0;
    for (;;) {
      TThreadProc proc = nullptr;
      TWorkRecord* record = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        if (index >= count_) continue;
        proc = proc_;
        record = &records_[index];
      }
      proc(record);
      std::lock_guard<std::mutex> lock(mutex_);
      if (--pending_ == 0) done_.notify_one();
    }
  }

  std::mutex batchMutex_;  // one batch at a time
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::array<std::thread, kParallelBatchSize> threads_;
  bool started_ = false;
  bool failed_ = false;
  bool stop_ = false;
  std::uint64_t generation_ = 0;
  std::int32_t count_ = 0;
  std::int32_t pending_ = 0;
  TThreadProc proc_ = nullptr;
  TWorkRecord* records_ = nullptr;
};

CWorkerPool& Pool() {
  static CWorkerPool pool;
  return pool;
}

}  // namespace

bool RunOnWorkerPool(TThreadProc proc, TWorkRecord* records, std::int32_t count) {
  if (count <= 0) return true;
  if (count > kParallelBatchSize) return false;
  return Pool().Run(proc, records, count);
}

}  // namespace reru
