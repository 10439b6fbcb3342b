#include "project/engine/ProjectExportQueue.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "foundation/MultiThread.h"

namespace reru {

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;
// Outputs that write files run at most this many at a time: each holds a picture and a writer's
// buffers, and past the processor count they only take turns.
constexpr int kMostFileThreads = 8;

} // namespace

CExportOutputQueue::CExportOutputQueue(EOutputOrder order, uint64_t budget)
    : maxThreads_(order == EOutputOrder::kPageOrder ? 1 : std::clamp(WorkerCount(), 1, kMostFileThreads)),
      budget_(budget)
{
}

CExportOutputQueue::~CExportOutputQueue()
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable())
            t.join();
}

uint64_t CExportOutputQueue::DefaultBudget()
{
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    const uint64_t free = pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
    return std::clamp<uint64_t>(free / 4, 64 * kMiB, 2048 * kMiB);
}

void CExportOutputQueue::Work()
{
    // The page loop feeds every output: while it runs, its reading and flattening go first, so
    // that the last pages are ready sooner and their outputs do not run on alone at the end.
    LowerThisThreadsPriority();
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty())
            return;
        TItem item = std::move(waiting_.front());
        waiting_.pop_front();
        ++running_;
        runningItems_.push_back(&item);
        lock.unlock();
        Run(item);
        lock.lock();
        --running_;
        runningItems_.erase(std::find(runningItems_.begin(), runningItems_.end(), &item));
        done_.push_back(std::move(item));
        ++finished_;
        changed_.notify_all();
    }
}

void CExportOutputQueue::Run(TItem& item)
{
    // The write errors are noted on the thread that writes.
    const CWriteErrorScope scope;
    try {
        item.ok = item.output->Run();
    } catch (const std::exception&) {
        item.ok = false;
    }
    if (!item.ok)
        item.error = scope.Error();
}

double CExportOutputQueue::PagesDone(bool& underWay) const
{
    const std::lock_guard<std::mutex> hold(lock_);
    underWay = !waiting_.empty() || !runningItems_.empty();
    // The outputs that ended are counted as soon as they end, before they are reaped.
    double pages = finished_;
    for (const TItem* item : runningItems_)
        pages += item->loopShare + (1.0 - item->loopShare) * item->output->Done();
    return pages;
}

void CExportOutputQueue::Reap(std::vector<std::unique_ptr<CPageOutput>>& dead)
{
    for (TItem& item : done_) {
        if (item.ok)
            ++written_;
        else
            failed_.push_back(item.number);
        // The first page in page order that the system refused tells why.
        if (!item.ok && item.error.Known() && (!error_.Known() || item.number < errorNumber_)) {
            error_ = item.error;
            errorNumber_ = item.number;
        }
        held_ -= item.bytes;
        dead.push_back(std::move(item.output));
    }
    done_.clear();
}

template <class TPredicate>
bool CExportOutputQueue::WaitFor(std::unique_lock<std::mutex>& lock, TPredicate ready, TProgressFunc progress)
{
    std::vector<std::unique_ptr<CPageOutput>> dead;
    for (;;) {
        Reap(dead);
        if (ready())
            break;
        changed_.wait_for(lock, std::chrono::milliseconds(50));
        if (progress != nullptr) {
            // The progress window runs on this thread; the workers go on meanwhile.
            lock.unlock();
            dead.clear();
            const bool goOn = ProgressPercent(progress, 100.0);
            lock.lock();
            if (!goOn)
                return false;
        }
    }
    lock.unlock();
    dead.clear();
    lock.lock();
    return true;
}

bool CExportOutputQueue::Add(int number, std::unique_ptr<CPageOutput> output, double loopShare,
                             TProgressFunc progress)
{
    const uint64_t bytes = output->Bytes();
    std::unique_lock<std::mutex> lock(lock_);
    const bool room =
        WaitFor(lock, [&] { return held_ == 0 || (held_ + bytes <= budget_ && held_ + bytes >= held_); }, progress);
    if (!room)
        return false;
    TItem item;
    item.number = number;
    item.output = std::move(output);
    item.bytes = bytes;
    item.loopShare = std::clamp(loopShare, 0.0, 1.0);
    waiting_.push_back(std::move(item));
    held_ += bytes;
    // A thread more while every one is busy, up to the most.
    if (int(threads_.size()) < maxThreads_ && running_ + int(waiting_.size()) > int(threads_.size())) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        }
    }
    if (threads_.empty()) {
        // No thread could be started: the output runs here.
        TItem here = std::move(waiting_.back());
        waiting_.pop_back();
        lock.unlock();
        Run(here);
        lock.lock();
        done_.push_back(std::move(here));
        ++finished_;
        return true;
    }
    changed_.notify_one();
    return true;
}

void CExportOutputQueue::DropWaiting()
{
    std::deque<TItem> dropped;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        dropped.swap(waiting_);
        for (const TItem& item : dropped)
            held_ -= item.bytes;
    }
}

void CExportOutputQueue::Finish(TProgressFunc progress, int& written, std::vector<int>& failed, TWriteError& error,
                                bool& cancelled)
{
    std::unique_lock<std::mutex> lock(lock_);
    if (!WaitFor(lock, [&] { return waiting_.empty() && running_ == 0; }, progress)) {
        cancelled = true;
        std::deque<TItem> dropped;
        dropped.swap(waiting_);
        for (const TItem& item : dropped)
            held_ -= item.bytes;
        std::vector<std::unique_ptr<CPageOutput>> dead;
        // A page being written or printed runs to its end, which for a large one takes seconds:
        // meanwhile the window keeps its clock and hears its events (its Cancel is answered).
        while (!changed_.wait_for(lock, std::chrono::milliseconds(50), [&] { return running_ == 0; })) {
            lock.unlock();
            ProgressTick();
            lock.lock();
        }
        Reap(dead);
        lock.unlock();
        dead.clear();
        dropped.clear();
        lock.lock();
    }
    written += written_;
    failed.insert(failed.end(), failed_.begin(), failed_.end());
    if (!error.Known())
        error = error_;
    written_ = 0;
    failed_.clear();
    error_ = TWriteError();
}

} // namespace reru
