#pragma once

// A sink that keeps the lines, a clock that moves a fixed step per reading,
// an allocator that hands out placeholders and refuses after a count, and
// the small sizes that keep the runs quick.

#include <cstdint>
#include <string>
#include <vector>

#include "devtools/BenchContext.h"

namespace bt {

class RecordingSink : public reru::IBenchSink {
public:
    void Clear() override
    {
        lines.clear();
        ++clears;
    }
    void AddLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
    int clears = 0;
};

class StepClock : public reru::IBenchClock {
public:
    explicit StepClock(uint32_t step) : step_(step) {}
    uint32_t NowMs() override
    {
        const uint32_t t = now_;
        now_ += step_;
        return t;
    }

private:
    uint32_t now_ = 1000;
    uint32_t step_;
};

// Blocks are placeholders that are never written; the allocator refuses
// after `limit` blocks are held and reports `available` bytes.
class ScriptedAllocator : public reru::IBenchAllocator {
public:
    ScriptedAllocator(int limit, uint64_t available) : limit_(limit), available_(available) {}
    void* Allocate(size_t) override
    {
        if (held >= limit_)
            return nullptr;
        ++held;
        ++allocations;
        return &token_;
    }
    void Free(void*, size_t) override { --held; }
    void Commit(void*, size_t) override { ++commits; }
    uint64_t AvailableBytes() override { return available_; }

    int held = 0;
    int allocations = 0;
    int commits = 0;

private:
    int limit_;
    uint64_t available_;
    char token_ = 0;
};

inline reru::TBenchSizes SmallSizes()
{
    reru::TBenchSizes s;
    s.image = 300;
    s.passes = 2;
    s.rotImage = 64;
    s.stroke = 240;
    s.circles = 2;
    s.threadItems = 40;
    s.mallocBlocks = 1000;
    s.fileBytes = 4000000;
    return s;
}

// A context on the sink and clock with the small sizes.
inline reru::TBenchContext SmallContext(RecordingSink& sink, StepClock& clock)
{
    reru::TBenchContext ctx;
    ctx.sink = &sink;
    ctx.clock = &clock;
    ctx.sizes = SmallSizes();
    return ctx;
}

} // namespace bt
