#pragma once

// Work cut into many small items that the worker runner's slots pull in
// turn: a few batches, one worker per processor each, instead of one batch
// of twelve for every twelve items, each waited for.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "foundation/MultiThread.h"
#include "foundation/Progress.h"
#include "image/ParallelRunner.h"

namespace reru {

// One worker of a batch: it takes items in turn from the batch's shared
// counter until none is left, so a worker held up by the rest of the
// machine does not hold up the others. Each item is done by exactly one
// worker and writes only its own tile, so the bytes do not depend on which
// worker did it, nor on whether the runner uses threads.
template <class TFn>
struct TPullWorker {
    const TFn* fn = nullptr;
    std::atomic<size_t>* next = nullptr;
    size_t end = 0;
    bool failed = false;

    static uint32_t Run(TWorkRecord* work)
    {
        auto* w = static_cast<TPullWorker*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
        // An exception must not leave a worker thread; the caller learns of it.
        try {
            for (size_t i = (*w->next)++; i < w->end; i = (*w->next)++) {
                if constexpr (std::is_invocable_v<const TFn&, size_t, int32_t>)
                    (*w->fn)(i, work->slot);
                else
                    (*w->fn)(i);
            }
        } catch (const std::bad_alloc&) {
            w->failed = true;
        }
        return 0;
    }
};

// Runs fn(i), or fn(i, slot) with the worker's slot, for i = 0 .. n - 1 on
// the worker runner, in batches of one worker per processor (up to 12) that
// share the batch's items; progress goes to the callback after each batch,
// on the calling thread. RunPulled makes about twenty batches, which keep
// the progress moving while each worker has several items to do, so that a
// batch does not wait on one item held up by the rest of the machine;
// RunPulledIn takes at most the given number. False when fn ran out of
// memory somewhere.
template <class TFn>
bool RunPulledIn(size_t n, size_t mostBatches, TProgressFunc progress, const TFn& fn)
{
    // More workers than processors would only take turns on them, each
    // pushing the others' data out of the caches.
    const int workerCount = std::min(WorkerCount(), int(kParallelBatchSize));
    const size_t batches = std::max<size_t>(1, std::min(mostBatches, n / kParallelBatchSize));
    bool ok = true;
    for (size_t b = 0, start = 0; b < batches && n > 0; ++b) {
        const size_t end = n * (b + 1) / batches;
        std::atomic<size_t> next{start};
        std::vector<TPullWorker<TFn>> workers(std::min(end - start, size_t(workerCount)));
        std::vector<void*> batch;
        for (TPullWorker<TFn>& w : workers) {
            w.fn = &fn;
            w.next = &next;
            w.end = end;
            batch.push_back(&w);
        }
        RunParallel(TPullWorker<TFn>::Run, batch, nullptr);
        ok = ok && std::none_of(workers.begin(), workers.end(), [](const auto& w) { return w.failed; });
        ProgressPercent(progress, 100.0 * double(end) / double(n));
        start = end;
    }
    return ok;
}

template <class TFn>
bool RunPulled(size_t n, TProgressFunc progress, const TFn& fn)
{
    return RunPulledIn(n, 20, progress, fn);
}

// The same in one batch: every worker waits for the others once, at the
// end. For work of some milliseconds, where waking and waiting twenty times
// would cost a good part of it (and a worker held up by the rest of the
// machine would hold up each batch); progress is told once, at the end.
template <class TFn>
bool RunPulledOnce(size_t n, TProgressFunc progress, const TFn& fn)
{
    return RunPulledIn(n, 1, progress, fn);
}

} // namespace reru
