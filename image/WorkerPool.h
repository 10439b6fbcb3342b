#pragma once
// Twelve long-lived worker threads, one per slot, so that a batch of work items costs a wake-up
// instead of twelve thread starts. Large dabs run a batch per dab, many times a second under the
// pen, where starting threads each time cost more than the work itself.

#include <cstdint>

#include "image/ParallelRunner.h"

namespace reru {

// Runs records[0 .. count) (count at most 12), record i on worker i, and returns when every one
// has finished. Batches that several threads hand in at once share the workers: each worker runs
// its record of each batch in turn, in the order the batches came. Returns false without running
// anything when the pool cannot take the batch: a work item starts a batch of its own (it would
// wait for the threads it runs on), or the threads could not be started; the caller then runs the
// batch another way.
bool RunOnWorkerPool(TThreadProc proc, TWorkRecord* records, std::int32_t count);

// For a thread that runs records on behalf of a work item (which holds a worker while it waits for
// them): batches it starts are refused by the pool like those of the workers themselves.
void MarkThreadInsideBatch();

}  // namespace reru
