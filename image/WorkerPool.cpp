#include "image/WorkerPool.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace reru {
namespace {

// Set on the pool's own threads and on the threads a work item starts for a batch of its own: a
// batch started there runs another way rather than wait for workers that may be waiting on it.
thread_local bool t_onPoolThread = false;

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
    if (t_onPoolThread) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!Start()) return false;
    TBatch batch{proc, records, count};
    for (std::int32_t i = 0; i < count; ++i) queues_[static_cast<std::size_t>(i)].push_back(&batch);
    wake_.notify_all();
    done_.wait(lock, [&batch] { return batch.pending == 0; });
    return true;
  }

 private:
  struct TBatch {
    TThreadProc proc;
    TWorkRecord* records;
    std::int32_t pending;
  };

  // Lock held.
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

  // Worker i runs record i of every batch, the batches in the order they came: a slot is never
  // run twice at once, even when several threads hand batches in together.
  void Loop(std::int32_t index) {
    t_onPoolThread = true;
    std::deque<TBatch*>& queue = queues_[static_cast<std::size_t>(index)];
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !queue.empty(); });
      if (queue.empty()) return;
      TBatch* batch = queue.front();
      queue.pop_front();
      lock.unlock();
      batch->proc(&batch->records[index]);
      lock.lock();
      if (--batch->pending == 0) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::array<std::thread, kParallelBatchSize> threads_;
  std::array<std::deque<TBatch*>, kParallelBatchSize> queues_;
  bool started_ = false;
  bool failed_ = false;
  bool stop_ = false;
};

CWorkerPool& Pool() {
  static CWorkerPool pool;
  return pool;
}

}  // namespace

void MarkThreadInsideBatch() { t_onPoolThread = true; }

bool RunOnWorkerPool(TThreadProc proc, TWorkRecord* records, std::int32_t count) {
  if (count <= 0) return true;
  if (count > kParallelBatchSize) return false;
  return Pool().Run(proc, records, count);
}

}  // namespace reru
