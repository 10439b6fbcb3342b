#pragma once
// The outputs of an export's pages, run beside the page loop on threads of their own: files in
// any order on as many threads as there are workers, a print job one page after another in page
// order on one. What waits or runs is bounded by a memory budget: the page loop waits before it
// hands on an output that would pass it (one output is always let through). Finished outputs are
// destroyed on the page loop's thread. For the project exports' source files only.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/Progress.h"
#include "project/engine/ProjectExportSteps.h"

namespace reru {

class CExportOutputQueue {
public:
    CExportOutputQueue(EOutputOrder order, uint64_t budget);
    // Waits for the outputs still running; those not started are dropped.
    ~CExportOutputQueue();
    CExportOutputQueue(const CExportOutputQueue&) = delete;
    CExportOutputQueue& operator=(const CExportOutputQueue&) = delete;

    // Hands the page's output on, first waiting while the outputs held would pass the budget with
    // it; the progress function is asked now and then while it waits. False, the output dropped,
    // when the progress function cancelled.
    bool Add(int number, std::unique_ptr<CPageOutput> output, TProgressFunc progress);
    // Drops the outputs not started yet (after a cancel).
    void DropWaiting();
    // Waits for every output handed on and adds the pages written to `written` and those that
    // failed to `failed`. When the progress function cancels meanwhile, the outputs not started
    // yet are dropped and `cancelled` is set.
    void Finish(TProgressFunc progress, int& written, std::vector<int>& failed, bool& cancelled);

    // The budget the exports run with: a quarter of the free memory, within 64 MiB to 2 GiB.
    static uint64_t DefaultBudget();

    // How many outputs have run to their end, written or failed, so far; any thread may ask.
    int Finished() const { return finished_.load(); }

private:
    struct TItem {
        int number = 0;
        std::unique_ptr<CPageOutput> output;
        uint64_t bytes = 0;
        bool ok = false;
    };
    void Work();
    // Destroys the finished outputs and counts them; lock held.
    void Reap(std::vector<std::unique_ptr<CPageOutput>>& dead);
    // Waits until the predicate holds, asking the progress function every 50 ms; false when it
    // cancelled. The lock is held on return.
    template <class TPredicate>
    bool WaitFor(std::unique_lock<std::mutex>& lock, TPredicate ready, TProgressFunc progress);

    const int maxThreads_;
    const uint64_t budget_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<TItem> waiting_;
    std::vector<TItem> done_;
    std::vector<std::thread> threads_;
    int running_ = 0;
    uint64_t held_ = 0;
    bool stopping_ = false;
    int written_ = 0;
    std::vector<int> failed_;
    std::atomic<int> finished_{0};
};

} // namespace reru
