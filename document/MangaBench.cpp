/*
 * Accumulates elapsed milliseconds per slot: Start stores the tick, Stop adds the difference to
 * the total, and the resets clear totals by group.
 */
#include "document/MangaBench.h"

#include "foundation/SystemServices.h"

namespace reru {

namespace {
bool IsSlot(int slot) { return slot >= 0 && slot < CMangaBench::kSlots; }
} // namespace

CMangaBench::CMangaBench() : starts_(kSlots, 0), totals_(kSlots, 0)
{
    ResetStroke();
    ResetView();
    ResetBrush();
    ResetEdge();
    ResetFill();
}

CMangaBench& CMangaBench::GetInstance()
{
    static CMangaBench bench;
    return bench;
}

void CMangaBench::Start(int slot)
{
    if (IsSlot(slot))
        starts_[slot] = GetTickMs();
}

void CMangaBench::Stop(int slot)
{
    // Spans add up: 100 to 130 and then 200 to 250 leave 80 in the slot.
    if (IsSlot(slot))
        totals_[slot] += GetTickMs() - starts_[slot];
}

uint32_t CMangaBench::Elapsed(int slot) const { return IsSlot(slot) ? totals_[slot] : 0; }

void CMangaBench::ResetRange(int first, int last)
{
    // Bounds are not checked here, so callers must stay below kSlots. Start ticks are kept, so a
    // span already running is later counted whole.
    for (int i = first; i <= last; ++i)
        totals_[i] = 0;
}

void CMangaBench::ResetStroke() { ResetRange(0, 3); }
void CMangaBench::ResetView()
{
    ResetRange(10, 16);
    ResetRange(40, 42);
}
void CMangaBench::ResetBrush() { ResetRange(20, 22); }
void CMangaBench::ResetEdge() { ResetRange(30, 34); }
void CMangaBench::ResetLoad() { ResetRange(50, 52); }
void CMangaBench::ResetFill() { ResetRange(60, 68); }

} // namespace reru
