/*
 * Carries pointer records from Post through a queue to a worker, which picks the next one and
 * posts it back as a task that calls the target. One lock guards the queue and its read index;
 * another guards the target, the ticket counters and the drawing state the worker reads. The
 * worker hands over one record at a time and sleeps until its task has run. Without a poster, Post
 * skips both queue and worker and calls Deliver directly.
 */
#include "document/LumbraMouseThread.h"

#include "document/LumbraChild.h"

namespace reru {

namespace {

class ChildTarget final : public IPointerTarget {
public:
    explicit ChildTarget(LumbraChild* child) : child_(child) {}
    uint32_t PointerDown(IRedrawTarget* window, double x, double y, double pressure, int32_t id,
                         int32_t source) override
    {
        return child_->PointerDown(window, x, y, pressure, id, source);
    }
    uint32_t PointerMove(IRedrawTarget* window, double x, double y, double pressure, int32_t id) override
    {
        return child_->PointerMove(window, x, y, pressure, id);
    }
    uint32_t PointerUp(IRedrawTarget* window, double x, double y, double pressure, int32_t id) override
    {
        return child_->PointerUp(window, x, y, pressure, id);
    }
    bool IsDrawing() const override
    {
        // A child with no current input counts as not drawing, so its queued moves may be thinned.
        const IMangaInput* input = child_->GetEvent();
        return input && input->IsDrawing();
    }

private:
    LumbraChild* child_;
};

} // namespace

LumbraMouseThread::LumbraMouseThread(UiPoster poster) : poster_(std::move(poster)), shared_(std::make_shared<Shared>())
{
}

LumbraMouseThread::~LumbraMouseThread() { Stop(); }

void LumbraMouseThread::SetChild(LumbraChild* child)
{
    childAdapter_ = child ? std::make_unique<ChildTarget>(child) : nullptr;
    SetTarget(childAdapter_.get());
}

void LumbraMouseThread::SetTarget(IPointerTarget* target)
{
    std::lock_guard guard(shared_->lock);
    shared_->target = target;
}

void LumbraMouseThread::Post(int32_t kind, IRedrawTarget* window, double x, double y, double pressure, int32_t id,
                             int32_t source)
{
    if (!poster_) {
        // Nothing to hand records to: the caller is the user interface
        // thread, so the handlers run here and now.
        Deliver(*shared_, {kind, window, x, y, pressure, id, source});
        return;
    }
    if (notStarted_) {
        notStarted_ = false;
        thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    {
        std::lock_guard guard(queueLock_);
        queue_.push_back({kind, window, x, y, pressure, id, source});
    }
    // The worker tests the queue under queueLock_ before it sleeps, so a record added just before
    // its wait is not missed.
    posted_.notify_one();
}

// Stays true while the last record is being run, because the queue is emptied only after that
// delivery.
bool LumbraMouseThread::HasPending() const
{
    std::lock_guard guard(queueLock_);
    return !queue_.empty();
}

int32_t LumbraMouseThread::GetReadIndex() const
{
    std::lock_guard guard(queueLock_);
    return readIndex_;
}

int32_t LumbraMouseThread::GetSkipped() const
{
    std::lock_guard guard(queueLock_);
    return skipped_;
}

void LumbraMouseThread::Stop()
{
    if (thread_.joinable()) {
        // Wakes the worker from either of its waits, for a new record or for a handed one to
        // finish; without it the join could block.
        thread_.request_stop();
        thread_.join();
    }
    // Tasks still waiting on the user interface thread find no target.
    std::lock_guard guard(shared_->lock);
    shared_->target = nullptr;
}

void LumbraMouseThread::Deliver(Shared& shared, const MouseEvent& e)
{
    IPointerTarget* target = nullptr;
    {
        // The lock covers only the copy. It is not recursive and is taken again below, and holding
        // it during a handler would stall the worker.
        std::lock_guard guard(shared.lock);
        target = shared.target;
    }
    if (target) {
        switch (e.kind) {
        case kDown:
            shared.flags = 0;
            shared.flags |= int32_t(target->PointerDown(e.window, e.x, e.y, e.pressure, e.id, e.source));
            shared.drawingSeen = false;
            break;
        case kMove:
            shared.flags |= int32_t(target->PointerMove(e.window, e.x, e.y, e.pressure, e.id));
            break;
        case kUp:
            shared.flags |= int32_t(target->PointerUp(e.window, e.x, e.y, e.pressure, e.id));
            shared.upSeen = true;
            break;
        default:
            break;
        }
        // Asked after the handler, so the worker decides on the next move by the state this record
        // left.
        const bool drawing = target->IsDrawing();
        shared.drawingSeen = shared.drawingSeen || drawing;
        std::lock_guard guard(shared.lock);
        shared.drawingNow = drawing;
    }
    {
        std::lock_guard guard(shared.lock);
        // Counted even when there was no target, since the worker waits for done to reach its
        // ticket.
        ++shared.done;
    }
    shared.ran.notify_all();
}

void LumbraMouseThread::Run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        MouseEvent event;
        {
            std::unique_lock guard(queueLock_);
            // On a stop request the wait returns whether a record is unread, so false means
            // stopped with nothing left to take.
            if (!posted_.wait(guard, stop, [this] { return readIndex_ < int32_t(queue_.size()); }))
                return;
            event = queue_[size_t(readIndex_)];
            bool drawing = false;
            {
                // The one place where both locks are held, queue first; taking them in the
                // opposite order elsewhere could deadlock.
                std::lock_guard sharedGuard(shared_->lock);
                drawing = shared_->drawingNow;
            }
            if (event.kind == kMove && !drawing) {
                // Keep the first and the last move of the queued run; the
                // next pass takes the last.
                int32_t last = readIndex_;
                while (last + 1 < int32_t(queue_.size()) && queue_[size_t(last) + 1].kind == kMove)
                    ++last;
                if (last != readIndex_) {
                    skipped_ += last - readIndex_;
                    // With moves at 4 to 7 and readIndex_ at 4, last is 7 and this stores 6. The
                    // increment below makes it 7, so 5 and 6 are passed over while 4, already
                    // copied, is delivered now.
                    readIndex_ = last - 1;
                }
            }
            ++readIndex_;
        }
        // Hand the record over and wait until it has run, so that the next
        // decision sees the state it left.
        const std::shared_ptr<Shared> shared = shared_;
        uint64_t ticket = 0;
        {
            std::lock_guard guard(shared->lock);
            ticket = ++shared->handed;
        }
        poster_([shared, event] { Deliver(*shared, event); });
        {
            std::unique_lock guard(shared->lock);
            // The stop token ends this wait too, so Stop can join from the user interface thread
            // while the handed task is still waiting for that same thread.
            if (!shared->ran.wait(guard, stop, [&] { return shared->done >= ticket; }))
                return;
        }
        std::lock_guard guard(queueLock_);
        // Records posted during the delivery keep the queue as it is; queue and index are reset
        // together, under one lock, once everything is read.
        if (readIndex_ >= int32_t(queue_.size())) {
            queue_.clear();
            readIndex_ = 0;
        }
    }
}

} // namespace reru
