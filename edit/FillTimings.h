#pragma once

// The stages of the bucket fill and the magic wand timed into the developer
// bench (document/MangaBench.h), one slot each.

#include "document/MangaBench.h"

namespace reru {

constexpr int kBenchQuickFill = 60;
constexpr int kBenchBarrier = 61;
constexpr int kBenchGrow = 62;
constexpr int kBenchShrink = 63;
constexpr int kBenchClosedFill = 64;
constexpr int kBenchAllowed = 65;
constexpr int kBenchFill = 66;
constexpr int kBenchGapPixels = 67;
constexpr int kBenchPaste = 68;

// Times the rest of its scope into the slot.
class CFillBenchStep {
public:
    explicit CFillBenchStep(int slot) : slot_(slot) { CMangaBench::GetInstance().Start(slot_); }
    ~CFillBenchStep() { CMangaBench::GetInstance().Stop(slot_); }
    CFillBenchStep(const CFillBenchStep&) = delete;
    CFillBenchStep& operator=(const CFillBenchStep&) = delete;

private:
    int slot_;
};

} // namespace reru
