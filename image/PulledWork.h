#pragma once

// Work cut into many small items that the worker runner's slots pull in
// turn: one worker per processor takes items from a shared counter until
// none is left, instead of one batch of twelve for every twelve items, each
// waited for.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "foundation/MultiThread.h"
#include "foundation/Progress.h"
#include "foundation/WorkDeadline.h"
#include "image/ParallelRunner.h"

namespace reru {

// One worker of a batch: it takes items in turn from the batch's shared
// counter until none is left or the batch's time is up, so a worker held up
// by the rest of the machine does not hold up the others. Each item is done
// by exactly one worker and writes only its own tile, so the bytes do not
// depend on which worker did it, in which batch, nor on whether the runner
// uses threads.
template <class TFn>
struct TPullWorker {
    const TFn* fn = nullptr;
    std::atomic<size_t>* next = nullptr;
    size_t end = 0;
    // Null: the batch runs until its items are done.
    const CWorkDeadline* deadline = nullptr;
    bool failed = false;

    static uint32_t Run(TWorkRecord* work)
    {
        auto* w = static_cast<TPullWorker*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
        // An exception must not leave a worker thread; the caller learns of it.
        try {
            // The time is asked after an item, never before the first: every
            // worker of a batch takes at least one item, so a batch always
            // gets on.
            for (size_t i = (*w->next)++; i < w->end; i = (*w->next)++) {
                if constexpr (std::is_invocable_v<const TFn&, size_t, int32_t>)
                    (*w->fn)(i, work->slot);
                else
                    (*w->fn)(i);
                if (w->deadline != nullptr && w->deadline->Passed())
                    break;
            }
        } catch (const std::bad_alloc&) {
            w->failed = true;
        }
        return 0;
    }
};

// Runs fn(i), or fn(i, slot) with the worker's slot, for i = 0 .. n - 1 on
// the worker runner, in batches of one worker per processor (up to 12) that
// share the batch's items. With `reporting`, a batch ends once its time
// (kWorkSliceMs) is up and the workers have finished the items they hold,
// and report(done), done being the count of items finished, runs after it on
// the calling thread: the reports come every slice of time however long the
// items are together, on a slow machine as on a fast one. Without, all
// items go in one batch. False when fn ran out of memory somewhere.
template <class TFn, class TReport>
bool RunPulledBatches(size_t n, bool reporting, const TReport& report, const TFn& fn)
{
    // More workers than processors would only take turns on them, each
    // pushing the others' data out of the caches.
    const int workerCount = std::min(WorkerCount(), int(kParallelBatchSize));
    bool ok = true;
    for (size_t start = 0; start < n;) {
        std::atomic<size_t> next{start};
        const CWorkDeadline deadline;
        std::vector<TPullWorker<TFn>> workers(std::min(n - start, size_t(workerCount)));
        std::vector<void*> batch;
        for (TPullWorker<TFn>& w : workers) {
            w.fn = &fn;
            w.next = &next;
            w.end = n;
            w.deadline = reporting ? &deadline : nullptr;
            batch.push_back(&w);
        }
        RunParallel(TPullWorker<TFn>::Run, batch, nullptr);
        ok = ok && std::none_of(workers.begin(), workers.end(), [](const auto& w) { return w.failed; });
        // Every item taken from the counter below n has been done.
        start = std::min(next.load(), n);
        if (reporting)
            report(start);
    }
    return ok;
}

// A worker of RunPulledResumable: first the item it left unfinished when
// the last batch's time was up, then items from the shared counter, each
// until it is finished or the time is up.
template <class TFn>
struct TResumeWorker {
    const TFn* fn = nullptr;
    std::atomic<size_t>* next = nullptr;
    size_t end = 0;
    const CWorkDeadline* deadline = nullptr;
    size_t* held = nullptr; // the item this worker left unfinished; end for none
    bool failed = false;

    static uint32_t Run(TWorkRecord* work)
    {
        auto* w = static_cast<TResumeWorker*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
        try {
            if (*w->held < w->end) {
                if (!(*w->fn)(*w->held, work->slot, *w->deadline))
                    return 0;
                *w->held = w->end;
                if (w->deadline->Passed())
                    return 0;
            }
            for (size_t i = (*w->next)++; i < w->end; i = (*w->next)++) {
                // Held before it runs: an item that runs out of memory is not counted done.
                *w->held = i;
                if (!(*w->fn)(i, work->slot, *w->deadline))
                    return 0;
                *w->held = w->end;
                if (w->deadline->Passed())
                    break;
            }
        } catch (const std::bad_alloc&) {
            w->failed = true;
        }
        return 0;
    }
};

// Items too long to wait for within one slice of time, which can stop part
// way and go on later: fn(i, slot, deadline) does item i, or goes on with
// it where it stopped, and returns true when it is finished, false when it
// stopped because the deadline passed. An unfinished item is taken up again
// in the next batch by the worker of the same slot, before anything else, so
// that what the caller keeps per slot for it (an engine half way through)
// is still there. Otherwise as RunPulledBatches with reporting: each batch
// ends when its time is up, and report(done), done being the count of items
// finished, runs after it. Without multithreading one worker does them all
// in turn. False when fn ran out of memory somewhere.
template <class TFn, class TReport>
bool RunPulledResumable(size_t n, const TReport& report, const TFn& fn)
{
    // Fixed for the whole run: a slot keeps its items only while the slots stay the same.
    const bool threaded = IsMultiThread();
    const size_t workerCount = threaded ? size_t(std::min(WorkerCount(), int(kParallelBatchSize))) : 1;
    std::vector<size_t> held(workerCount, n);
    std::atomic<size_t> next{0};
    bool ok = true;
    const auto holding = [&] { return std::any_of(held.begin(), held.end(), [n](size_t h) { return h < n; }); };
    while (ok && (next.load() < n || holding())) {
        const CWorkDeadline deadline;
        std::vector<TResumeWorker<TFn>> workers(workerCount);
        std::vector<void*> batch;
        for (size_t k = 0; k < workerCount; ++k) {
            TResumeWorker<TFn>& w = workers[k];
            w.fn = &fn;
            w.next = &next;
            w.end = n;
            w.deadline = &deadline;
            w.held = &held[k];
            batch.push_back(&w);
        }
        if (threaded)
            RunParallelThreaded(TResumeWorker<TFn>::Run, batch, nullptr);
        else
            RunParallelSerial(TResumeWorker<TFn>::Run, batch, nullptr);
        ok = std::none_of(workers.begin(), workers.end(), [](const auto& w) { return w.failed; });
        const size_t unfinished = size_t(std::count_if(held.begin(), held.end(), [n](size_t h) { return h < n; }));
        report(std::min(next.load(), n) - unfinished);
    }
    return ok;
}

// RunPulledBatches with the progress callback told the share of items done
// after each batch; a null callback runs the items in one batch.
template <class TFn>
bool RunPulled(size_t n, TProgressFunc progress, const TFn& fn)
{
    return RunPulledBatches(
        n, progress != nullptr, [&](size_t done) { ProgressPercent(progress, 100.0 * double(done) / double(n)); },
        fn);
}

} // namespace reru
