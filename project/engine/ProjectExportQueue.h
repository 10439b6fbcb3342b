#pragma once
// The outputs of an export's pages, run beside the page loop on threads of their own: files in
// any order on as many threads as there are workers, a print job one page after another in page
// order on one. What waits or runs is bounded by a memory budget: the page loop waits before it
// hands on an output that would pass it (one output is always let through). Finished outputs are
// destroyed on the page loop's thread. For the project exports' source files only.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/Progress.h"
#include "foundation/WriteError.h"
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
    // `loopShare` is the part of the page's work that the loop did before (0 to 1).
    bool Add(int number, std::unique_ptr<CPageOutput> output, double loopShare, TProgressFunc progress);
    // Drops the outputs not started yet (after a cancel).
    void DropWaiting();
    // Waits for every output handed on and adds the pages written to `written` and those that
    // failed to `failed`, with why the first of them that the system refused could not be
    // written to `error` (kept when it already holds one). When the progress function cancels
    // meanwhile, the outputs not started yet are dropped and `cancelled` is set.
    void Finish(TProgressFunc progress, int& written, std::vector<int>& failed, TWriteError& error, bool& cancelled);

    // The budget the exports run with: a quarter of the free memory, within 64 MiB to 2 GiB.
    static uint64_t DefaultBudget();

    // The pages handed on so far counted by how far each is: one for each whose output has ended,
    // and for each whose output runs the share the page loop had in it (see Add) and the part of
    // the rest that its output has done. Pages waiting for a thread count nothing yet: the loop
    // reads ahead of slow outputs (a printer), and the bar follows the pages output. With
    // `underWay`, whether some output runs or waits. Any thread may ask.
    double PagesDone(bool& underWay) const;

private:
    struct TItem {
        int number = 0;
        std::unique_ptr<CPageOutput> output;
        uint64_t bytes = 0;
        double loopShare = 0.0;
        bool ok = false;
        TWriteError error;
    };
    void Work();
    // Runs the item's output, noting whether it succeeded and why a file was refused.
    static void Run(TItem& item);
    // Destroys the finished outputs and counts them; lock held.
    void Reap(std::vector<std::unique_ptr<CPageOutput>>& dead);
    // Waits until the predicate holds, asking the progress function every 50 ms; false when it
    // cancelled. The lock is held on return.
    template <class TPredicate>
    bool WaitFor(std::unique_lock<std::mutex>& lock, TPredicate ready, TProgressFunc progress);

    const int maxThreads_;
    const uint64_t budget_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<TItem> waiting_;
    // The items whose outputs run now, held by the threads that run them.
    std::vector<const TItem*> runningItems_;
    std::vector<TItem> done_;
    std::vector<std::thread> threads_;
    int running_ = 0;
    uint64_t held_ = 0;
    bool stopping_ = false;
    int written_ = 0;
    std::vector<int> failed_;
    TWriteError error_;
    int errorNumber_ = 0;
    // Outputs that have run to their end, written or failed.
    int finished_ = 0;
};

} // namespace reru
