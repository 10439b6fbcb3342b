/*
 * Steps through two parallel rings of undo and redo records. Begin hands out the record in the
 * head slot to be filled, and Commit then makes it a step, moves head_ on and trims old steps to
 * the memory limit. Back and Forward move undone_ but not head_, so a step keeps its slot and can
 * be walked both ways until the next Begin drops the undone steps.
 */
#include "document/MangaUndo.h"

#include <algorithm>

#include "platform/PhysicalMemory.h"

namespace reru {

CMangaUndo::CMangaUndo() : CMangaUndo(DefaultLimit()) {}

CMangaUndo::CMangaUndo(uint64_t limit) : method_(CTilePacker32::kMethodSnappy), limit_(limit) {}

// 128 MiB would give 32 MiB and is raised to 64 MiB, as is a size of 0.
uint64_t CMangaUndo::LimitFor(uint64_t physicalBytes) { return std::max(physicalBytes / 4, kMinLimit); }

uint64_t CMangaUndo::DefaultLimit()
{
    static const uint64_t limit = LimitFor(plat::PhysicalMemoryBytes());
    return limit;
}

CMangaUndo::~CMangaUndo() { Clear(); }

void CMangaUndo::Clear()
{
    for (int i = 0; i < kSlots; ++i) {
        undoRing_[size_t(i)].Free();
        redoRing_[size_t(i)].Free();
    }
    count_ = head_ = undone_ = unsaved_ = 0;
    savedLost_ = false;
}

const TUndoData* CMangaUndo::NextUndo() const
{
    if (count_ == 0 || count_ + undone_ == 0)
        return nullptr;
    // With head_ 5 and undone_ -2 the next undo is slot 2 and the next redo slot 3.
    return &undoRing_[size_t(Slot(head_ + undone_ - 1))];
}

const TUndoData* CMangaUndo::NextRedo() const
{
    if (undone_ == 0)
        return nullptr;
    return &redoRing_[size_t(Slot(head_ + undone_))];
}

uint64_t CMangaUndo::GetSize() const
{
    uint64_t bytes = 0;
    for (int i = 0; i < kSlots; ++i)
        bytes += undoRing_[size_t(i)].GetSize() + redoRing_[size_t(i)].GetSize();
    return bytes;
}

// After the saved state is lost the counter can still pass through 0, which would read as saved; 1
// is returned instead.
int32_t CMangaUndo::GetUnsaved() const { return savedLost_ && unsaved_ == 0 ? 1 : unsaved_; }

void CMangaUndo::ResetUnsaved()
{
    unsaved_ = 0;
    savedLost_ = false;
}

void CMangaUndo::CheckSavedReachable()
{
    // The present state is undone steps below the newest; the saved one is
    // unsaved steps below the present. Undo and redo reach the states from
    // count steps below the newest up to the newest.
    if (unsaved_ > count_ + undone_ || unsaved_ < undone_)
        savedLost_ = true;
}

TUndoData& CMangaUndo::Begin(int32_t kind, const std::string& label)
{
    if (undone_ != 0) {
        // The undone steps are dropped, and with them the saved state when it
        // was one of them.
        if (unsaved_ < 0)
            savedLost_ = true;
        head_ = Slot(head_ + undone_);
        count_ += undone_;
        undone_ = 0;
    }
    undoRing_[size_t(head_)].Free();
    redoRing_[size_t(head_)].Free();
    TUndoData& record = undoRing_[size_t(head_)];
    record.kind = kind;
    record.label = label;
    return record;
}

void CMangaUndo::Commit()
{
    // At 128 steps the count stays put, since the new record took the oldest step's slot.
    count_ = std::min(count_ + 1, int32_t(kSlots));
    head_ = Slot(head_ + 1);
    ++serial_;
    Trim();
    ++unsaved_;
    CheckSavedReachable();
}

// Adds up sizes from the newest step back. With a limit of 1000 and steps of 400, 500 and 300 the
// sum passes it at i = 2, so two steps stay. The newest step is kept even when it alone is over
// the limit.
void CMangaUndo::Trim()
{
    if (count_ == 0)
        return;
    uint64_t sum = 0;
    for (int i = 0; i < count_; ++i) {
        const size_t slot = size_t(Slot(head_ - 1 - i));
        sum += undoRing_[slot].GetSize() + redoRing_[slot].GetSize();
        if (sum > limit_) {
            count_ = std::max(i, 1);
            for (int k = 0; k < kSlots - count_; ++k) {
                const size_t drop = size_t(Slot(head_ + k));
                undoRing_[drop].Free();
                redoRing_[drop].Free();
            }
            return;
        }
    }
}

TUndoData* CMangaUndo::Back(CMangaEngine* engine)
{
    if (!CanUndo())
        return nullptr;
    ++serial_;
    --undone_;
    --unsaved_;
    const size_t slot = size_t(Slot(head_ + undone_));
    TUndoData& undo = undoRing_[slot];
    TUndoData& redo = redoRing_[slot];
    redo.Free();
    redo.kind = undo.kind;
    redo.label = undo.label;
    // The redo record is filled here, while the document still shows the state after the step.
    if (engine)
        FillRedo(undo, redo, *engine);
    return &undo;
}

TUndoData* CMangaUndo::Forward(CMangaEngine*)
{
    if (!CanRedo())
        return nullptr;
    ++serial_;
    const size_t slot = size_t(Slot(head_ + undone_));
    ++undone_;
    ++unsaved_;
    return &redoRing_[slot];
}

// serial_ is not taken back, so it still differs from its value before the failed step.
void CMangaUndo::UnstepBack()
{
    ++undone_;
    ++unsaved_;
}

void CMangaUndo::UnstepForward()
{
    --undone_;
    --unsaved_;
}

} // namespace reru
