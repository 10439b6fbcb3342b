#pragma once

// What every benchmark run writes to and measures with. A run writes its
// lines to a sink, reads milliseconds from a clock and takes the memory it
// measures from an allocator; each of the three can be replaced, so that a
// window, a command line tool or a test drives the same runs.

#include <cstddef>
#include <cstdint>
#include <string>

namespace reru {

class IBenchSink {
public:
    virtual ~IBenchSink() = default;
    // Empties what the sink shows (a run starts with its own lines).
    virtual void Clear() = 0;
    // One line, without its line break.
    virtual void AddLine(const std::string& text) = 0;
};

class IBenchClock {
public:
    virtual ~IBenchClock() = default;
    // A millisecond tick that only moves forward (it may wrap at 2^32).
    virtual uint32_t NowMs() = 0;
};

class IBenchAllocator {
public:
    virtual ~IBenchAllocator() = default;
    // Null when the block cannot be had.
    virtual void* Allocate(size_t bytes) = 0;
    virtual void Free(void* block, size_t bytes) = 0;
    // Makes every page of the block real memory (the default writes zeros).
    virtual void Commit(void* block, size_t bytes) = 0;
    // Physical memory that can be taken now without pushing the system into
    // swap or the out-of-memory killer.
    virtual uint64_t AvailableBytes() = 0;
};

// The program's own clock and the C library's heap.
IBenchClock& SystemBenchClock();
IBenchAllocator& SystemBenchAllocator();

// Sizes of the runs. The defaults are the measurements' own; tests shrink them
// so that the line shapes can be checked in a moment.
struct TBenchSizes {
    int image = 5000;            // side of the image runs' images
    int passes = 10;             // passes of the image runs ("Set/Get" takes half)
    int rotImage = 3000;         // side of the "Rot" images
    int stroke = 3000;           // side of the "Stroke" documents (the arc and brushes scale along)
    int circles = 50;            // circles per "Circle" run
    int threadItems = 10000;     // work items of "Thread"
    int mallocBlocks = 10000000; // blocks of "Malloc Speed"
    uint64_t fileBytes = 512000000; // bytes of each "File Write" file and of each buffer
    uint32_t probeLimitMs = 10000;  // a "Max Malloc" probe that keeps succeeding ends here
};

// Told when a timed run starts and stops (the window shows the wait cursor meanwhile).
class IBenchTimerEvents {
public:
    virtual ~IBenchTimerEvents() = default;
    virtual void TimerStarted() {}
    virtual void TimerStopped() {}
};

struct TBenchContext {
    IBenchSink* sink = nullptr;
    IBenchClock* clock = &SystemBenchClock();
    IBenchAllocator* allocator = &SystemBenchAllocator();
    TBenchSizes sizes;
    // Where "File Write" puts its files, ending in "/".
    std::string folder;
    // Null for none.
    IBenchTimerEvents* timerEvents = nullptr;
};

// The timing protocol of a run: start, stop, and the result line
// label + milliseconds + " ms".
class CBenchTimer {
public:
    explicit CBenchTimer(TBenchContext& ctx) : ctx_(ctx) {}
    void Start()
    {
        if (ctx_.timerEvents)
            ctx_.timerEvents->TimerStarted();
        start_ = ctx_.clock->NowMs();
    }
    uint32_t Stop()
    {
        elapsed_ = ctx_.clock->NowMs() - start_;
        if (ctx_.timerEvents)
            ctx_.timerEvents->TimerStopped();
        return elapsed_;
    }
    uint32_t Elapsed() const { return elapsed_; }
    void AddLine(const std::string& text) { ctx_.sink->AddLine(text); }
    // Stops and writes label + elapsed + " ms".
    void Result(const std::string& label)
    {
        Stop();
        AddLine(label + std::to_string(elapsed_) + " ms");
    }

private:
    TBenchContext& ctx_;
    uint32_t start_ = 0;
    uint32_t elapsed_ = 0;
};

} // namespace reru
