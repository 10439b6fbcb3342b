#pragma once
// Runs independent work items on threads in batches of up to 12 and waits for each batch, or one
// after another on the calling thread when multithreading is switched off. Each item learns its
// worker slot (0 to 11), which picks the private row buffer of a tiled image, so items writing
// disjoint pixels need no locks. Progress is reported between batches (or items) on the calling
// thread; the runner does not stop early when it is told to cancel.

#include <cstdint>
#include <vector>

#include "foundation/Progress.h"

namespace reru {

constexpr std::int32_t kParallelBatchSize = 12;

// What the thread procedure receives for one item.
struct TWorkRecord {
  std::int32_t slot;       // index within the batch, 0 to 11; 0 in serial mode
  std::int32_t batchSize;  // always 12
  std::int32_t threadId;   // 1000000 + item index threaded, 3000000 + item index serial
  void* item;              // the caller's parameter record
};

// The runner ignores the result.
using TThreadProc = std::uint32_t (*)(TWorkRecord* work);

void RunParallel(TThreadProc proc, const std::vector<void*>& items, TProgressFunc progress);
void RunParallelThreaded(TThreadProc proc, const std::vector<void*>& items, TProgressFunc progress);
void RunParallelSerial(TThreadProc proc, const std::vector<void*>& items, TProgressFunc progress);
// The thread procedure's first step: copies the first three fields out and returns the item.
void* UnpackWorkItem(const TWorkRecord* work, std::int32_t* slot, std::int32_t* batchSize,
                     std::int32_t* threadId);

}  // namespace reru
