#pragma once
// Twelve long-lived worker threads, one per slot, so that a batch of work items costs a wake-up
// instead of twelve thread starts. Large dabs run a batch per dab, many times a second under the
// pen, where starting threads each time cost more than the work itself.

#include <cstdint>

#include "image/ParallelRunner.h"

namespace reru {

// Runs records[0 .. count) (count at most 12), record i on worker i, and returns when every one
// has finished. Returns false without running anything when the pool cannot take the batch: it is
// already running one (a work item that starts a batch of its own, or a second caller thread), or
// its threads could not be started; the caller then runs the batch another way.
bool RunOnWorkerPool(TThreadProc proc, TWorkRecord* records, std::int32_t count);

}  // namespace reru
