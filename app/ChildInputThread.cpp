/*
 * Runs queued pointer records one at a time, alternating between a worker thread and the UI
 * thread. Post appends under the lock, Execute picks the next record and posts a call, and
 * RunHandedOver runs it on the UI thread, then clears inFlight and wakes the worker. The state
 * sits in a shared block that each posted call keeps alive, so a call that arrives after the
 * object is gone finds open false and returns. The fields below the lock's group carry no lock and
 * belong to the UI thread alone.
 */
#include "app/ChildInputThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

struct TInputThread::Shared {
  TPoster post;
  TRunner run;

  // Guarded by lock.
  std::mutex lock;
  std::condition_variable_any wake;
  std::vector<MouseEvent> queue;
  std::size_t readIndex = 0;
  // A record was handed to the UI thread and has not run yet.
  bool inFlight = false;
  // A brush stroke was being drawn after the last record that ran.
  bool drawing = false;
  std::int32_t skipped = 0;

  // UI thread only.
  bool open = true;
  std::uint32_t flags = 0;
  bool drawingSeen = false;
  bool upSeen = false;
};

TInputThread::TInputThread(TPoster post, TRunner run) : shared_(std::make_shared<Shared>()) {
  shared_->post = std::move(post);
  shared_->run = std::move(run);
}

TInputThread::~TInputThread() { Stop(); }

void TInputThread::Post(std::int32_t kind, double x, double y, double pressure, std::int32_t id,
                        std::int32_t source) {
  if (stopped_) return;
  if (!started_) {
    started_ = true;
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
  }
  {
    std::lock_guard guard(shared_->lock);
    shared_->queue.push_back(MouseEvent{kind, x, y, pressure, id, source});
  }
  shared_->wake.notify_all();
}

bool TInputThread::HasPending() const {
  std::lock_guard guard(shared_->lock);
  return shared_->inFlight || shared_->readIndex < shared_->queue.size();
}

// Falls back to 0 whenever the queue has been drained, so it is no running total.
std::int32_t TInputThread::Position() const {
  std::lock_guard guard(shared_->lock);
  return static_cast<std::int32_t>(shared_->readIndex);
}

std::int32_t TInputThread::Skipped() const {
  std::lock_guard guard(shared_->lock);
  return shared_->skipped;
}

std::uint32_t TInputThread::Flags() const { return shared_->flags; }
bool TInputThread::DrawingSeen() const { return shared_->drawingSeen; }
bool TInputThread::IsUpSeen() const { return shared_->upSeen; }
void TInputThread::SetUpSeen(bool seen) { shared_->upSeen = seen; }

void TInputThread::Stop() {
  stopped_ = true;
  if (thread_.joinable()) {
    thread_.request_stop();
    shared_->wake.notify_all();
    thread_.join();
  }
  // What was handed over but has not run yet must not reach a window that is going away.
  shared_->open = false;
  std::lock_guard guard(shared_->lock);
  shared_->queue.clear();
  shared_->readIndex = 0;
  shared_->inFlight = false;
}

void TInputThread::Execute(std::stop_token stop) {
  Shared& s = *shared_;
  while (!stop.stop_requested()) {
    std::unique_lock guard(s.lock);
    // Idle, the thread looks again every 10 ms.
    s.wake.wait_for(guard, stop, std::chrono::milliseconds(10),
                    [&s] { return !s.inFlight && s.readIndex < s.queue.size(); });
    if (stop.stop_requested()) break;
    // The wait also ends on its timeout, with the condition still false, so it is tested again
    // before the queue is indexed.
    if (s.inFlight || s.readIndex >= s.queue.size()) continue;
    const MouseEvent record = s.queue[s.readIndex];
    if (record.kind == 1 && !s.drawing) {
      // Outside a stroke only the first and the last move of a queued run matter.
      std::size_t last = s.readIndex;
      while (last + 1 < s.queue.size() && s.queue[last + 1].kind == 1) ++last;
      if (last != s.readIndex) {
        s.skipped += static_cast<std::int32_t>(last - s.readIndex);
        // One short of the last move, because the increment below follows. With moves at 0 to 4
        // and the index at 0, record 0 is already copied and the index becomes 3, then 4: moves 1
        // to 3 are never run.
        s.readIndex = last - 1;
      }
    }
    ++s.readIndex;
    s.inFlight = true;
    // Released before posting, since RunHandedOver takes the same non-recursive lock.
    guard.unlock();
    std::shared_ptr<Shared> shared = shared_;
    s.post([shared, record] { RunHandedOver(shared, record); });
  }
}

void TInputThread::RunHandedOver(const std::shared_ptr<Shared>& shared, const MouseEvent& record) {
  Shared& s = *shared;
  if (!s.open) return;
  if (record.kind == 0) s.flags = 0;
  const TResult result = s.run(record);
  s.flags |= result.mask;
  if (record.kind == 0) s.drawingSeen = false;
  if (record.kind == 2) s.upSeen = true;
  s.drawingSeen = s.drawingSeen || result.drawing;
  {
    std::lock_guard guard(s.lock);
    s.inFlight = false;
    s.drawing = result.drawing;
    // Cleared only when drained; until then records that have run stay in front of the index.
    if (s.readIndex >= s.queue.size()) {
      s.queue.clear();
      s.readIndex = 0;
    }
  }
  s.wake.notify_all();
}
