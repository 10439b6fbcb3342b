#pragma once

// Process-wide timing counters that the developer windows show: each slot
// sums the milliseconds between its Start and Stop calls. Slot groups belong
// to the code that measures them (stroke 0-3, view 10-16 and 40-42, brush
// 20-22, watercolour edge 30-34, loading 50-52, fills 60-68) and are cleared
// by their group's reset.

#include <cstdint>
#include <vector>

namespace reru {

class CMangaBench {
public:
    static constexpr int kSlots = 70;

    CMangaBench();

    static CMangaBench& GetInstance();

    // Slots outside 0 .. 69 are ignored.
    void Start(int slot);
    void Stop(int slot);
    // Milliseconds summed in the slot; 0 outside 0 .. 69.
    uint32_t Elapsed(int slot) const;

    void ResetStroke();
    void ResetView();
    void ResetBrush();
    void ResetEdge();
    void ResetLoad();
    void ResetFill();

private:
    void ResetRange(int first, int last);

    std::vector<uint32_t> starts_;
    std::vector<uint32_t> totals_;
};

// Adds the time from its making to its end to a slot of the process-wide counters, however the
// scope is left.
class CMangaBenchScope {
public:
    explicit CMangaBenchScope(int slot) : slot_(slot) { CMangaBench::GetInstance().Start(slot_); }
    ~CMangaBenchScope() { CMangaBench::GetInstance().Stop(slot_); }
    CMangaBenchScope(const CMangaBenchScope&) = delete;
    CMangaBenchScope& operator=(const CMangaBenchScope&) = delete;

private:
    int slot_;
};

} // namespace reru
