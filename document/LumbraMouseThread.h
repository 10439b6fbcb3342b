#pragma once

// Pointer input of a document window gathered on a worker thread. The window
// posts down, move and up records and returns at once; the thread takes them
// in order and, while no brush stroke is being drawn, thins a run of queued
// moves to its first and last record. Every record it keeps is handed to the
// user interface thread through the installed poster, and the pointer
// handlers run there, so nothing else ever touches the document: the thread
// only orders and thins. It waits for each handed record to have run before
// it takes the next, so the thinning sees the drawing state that record left.
//
// The thread starts with the first posted record; with nothing posted it is
// never started. It is stopped and joined by Stop or the destructor, which
// must run before the target goes; records handed over but not yet run then
// do nothing.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace reru {

class IRedrawTarget;
class LumbraChild;

// What the thread's records are delivered to: the window's controller, or a
// stand-in in tests.
class IPointerTarget {
public:
    virtual ~IPointerTarget() = default;
    virtual uint32_t PointerDown(IRedrawTarget* window, double x, double y, double pressure, int32_t id,
                                 int32_t source) = 0;
    virtual uint32_t PointerMove(IRedrawTarget* window, double x, double y, double pressure, int32_t id) = 0;
    virtual uint32_t PointerUp(IRedrawTarget* window, double x, double y, double pressure, int32_t id) = 0;
    // A brush stroke is being drawn.
    virtual bool IsDrawing() const = 0;
};

class LumbraMouseThread {
public:
    static constexpr int32_t kDown = 0;
    static constexpr int32_t kMove = 1;
    static constexpr int32_t kUp = 2;

    struct MouseEvent {
        int32_t kind = kDown;
        IRedrawTarget* window = nullptr;
        double x = 0.0;
        double y = 0.0;
        double pressure = 0.0;
        int32_t id = 0;
        int32_t source = 0;
    };

    // Runs a task on the user interface thread, later and in order. Without
    // one, Post runs the handlers at once on the caller's thread.
    using UiPoster = std::function<void(std::function<void()>)>;

    explicit LumbraMouseThread(UiPoster poster);
    ~LumbraMouseThread();
    LumbraMouseThread(const LumbraMouseThread&) = delete;
    LumbraMouseThread& operator=(const LumbraMouseThread&) = delete;

    // The window's controller; it must outlive the thread (or Stop runs first).
    void SetChild(LumbraChild* child);
    void SetTarget(IPointerTarget* target);

    // Appends a record; the first one starts the thread. User interface thread.
    void Post(int32_t kind, IRedrawTarget* window, double x, double y, double pressure, int32_t id, int32_t source);
    bool HasPending() const;
    // Stops the thread and waits for it. Records not yet run are dropped.
    void Stop();

    bool IsStarted() const { return !notStarted_; }
    int32_t GetReadIndex() const;
    int32_t GetSkipped() const;
    // Results since the last down record, read and cleared by the window's
    // watch timer on the user interface thread.
    int32_t GetFlags() const { return shared_->flags; }
    bool GetDrawingSeen() const { return shared_->drawingSeen; }
    bool IsUpSeen() const { return shared_->upSeen; }
    void SetUpSeen(bool seen) { shared_->upSeen = seen; }

private:
    // What the handed-over tasks reach; kept alive by them, so a task that
    // runs after the thread object has gone finds no target and does nothing.
    struct Shared {
        std::mutex lock;
        std::condition_variable_any ran;
        IPointerTarget* target = nullptr;
        uint64_t handed = 0;
        uint64_t done = 0;
        // Written and read on the user interface thread only.
        int32_t flags = 0;
        bool drawingSeen = false;
        bool upSeen = false;
        // Written on the user interface thread, read by the worker under lock.
        bool drawingNow = false;
    };

    void Run(std::stop_token stop);
    // Runs one record on the user interface thread.
    static void Deliver(Shared& shared, const MouseEvent& event);

    UiPoster poster_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<IPointerTarget> childAdapter_;
    bool notStarted_ = true;
    mutable std::mutex queueLock_;
    std::condition_variable_any posted_;
    std::vector<MouseEvent> queue_;
    int32_t readIndex_ = 0;
    int32_t skipped_ = 0;
    std::jthread thread_;
};

} // namespace reru
