#include "image/ParallelRunner.h"

#include <array>
#include <system_error>
#include <thread>

#include "foundation/MultiThread.h"
#include "image/WorkerPool.h"

namespace reru {
namespace {
constexpr std::int32_t kThreadedIdBase = 1000000;
constexpr std::int32_t kSerialIdBase = 3000000;
}  // namespace

void RunParallel(TThreadProc proc, const std::vector<void*>& items, TProgressFunc progress) {
  if (IsMultiThread()) {
    RunParallelThreaded(proc, items, progress);
  } else {
    RunParallelSerial(proc, items, progress);
  }
}

namespace {
// The fallback when the pool is taken (a work item starting a batch of its own) or has no threads:
// one thread per item, and an item that gets no thread runs here with its own slot.
void RunBatchOnNewThreads(TThreadProc proc, TWorkRecord* work, std::int32_t count) {
  std::array<std::thread, kParallelBatchSize> threads;
  std::array<bool, kParallelBatchSize> runHere{};
  for (std::int32_t i = 0; i < count; ++i) {
    try {
      threads[static_cast<std::size_t>(i)] = std::thread([proc, record = &work[i]] {
        MarkThreadInsideBatch();
        proc(record);
      });
    } catch (const std::system_error&) {
      runHere[static_cast<std::size_t>(i)] = true;
    }
  }
  for (std::int32_t i = 0; i < count; ++i) {
    if (runHere[static_cast<std::size_t>(i)]) proc(&work[i]);
  }
  for (std::thread& t : threads) {
    if (t.joinable()) t.join();
  }
}
}  // namespace

void RunParallelThreaded(TThreadProc proc, const std::vector<void*>& items, TProgressFunc progress) {
  const std::int32_t n = static_cast<std::int32_t>(items.size());
  const std::int32_t batches = (n + kParallelBatchSize - 1) / kParallelBatchSize;
  std::array<TWorkRecord, kParallelBatchSize> work{};
  for (std::int32_t b = 0; b < batches; ++b) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < kParallelBatchSize; ++i) {
      const std::int32_t k = kParallelBatchSize * b + i;
      if (k >= n) break;
      work[static_cast<std::size_t>(i)] =
          TWorkRecord{i, kParallelBatchSize, kThreadedIdBase + k, items[static_cast<std::size_t>(k)]};
      ++count;
    }
    if (!RunOnWorkerPool(proc, work.data(), count)) RunBatchOnNewThreads(proc, work.data(), count);
    ProgressStep(progress, b, batches);
  }
}

void RunParallelSerial(TThreadProc proc, const std::vector<void*>& items, TProgressFunc progress) {
  // The size is read on every round: an item may append further items to the caller's list.
  for (std::size_t k = 0; k < items.size(); ++k) {
    TWorkRecord work{0, kParallelBatchSize, kSerialIdBase + static_cast<std::int32_t>(k), items[k]};
    proc(&work);
    ProgressStep(progress, static_cast<std::int32_t>(k), static_cast<std::int32_t>(items.size()));
  }
}

void* UnpackWorkItem(const TWorkRecord* work, std::int32_t* slot, std::int32_t* batchSize,
                     std::int32_t* threadId) {
  if (slot != nullptr) *slot = work->slot;
  if (batchSize != nullptr) *batchSize = work->batchSize;
  if (threadId != nullptr) *threadId = work->threadId;
  return work->item;
}

}  // namespace reru
