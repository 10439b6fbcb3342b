/*
 * Keeps a fixed pool of block images and reuses them by least recent use, so a block already
 * rendered at the same corner and level scale need not be drawn again. Lookup either finds the
 * block's slot or gives it one, stamping it from a shared use counter. In a deferred pass,
 * BeginPass comes first, then the lookups fill a work list whose entries point into the slot
 * array.
 */
#include "view/MangaViewSC.h"

#include "image/Geometry.h"

namespace reru {

void TScrollCacheSlot::Reset()
{
    image.reset();
    lastUse = 0;
    keyX = kEmptyKey;
    keyY = kEmptyKey;
    keyLevelScale = kEmptyLevelScale;
}

int CMangaViewSC::CapacityFor(int width, int height)
{
    // Worked in 64 bits so that large sizes clamp instead of overflowing. A 1024 x 768 view gives
    // 8 columns, 7 rows and 336 slots.
    const int64_t columns = (int64_t(width) + 512) / kBlockSize + 2;
    const int64_t rows = (int64_t(height) + 512) / kBlockSize + 2;
    const int64_t n = columns * rows * 6;
    return n < 0 ? 0 : n > INT32_MAX ? INT32_MAX : int(n);
}

void CMangaViewSC::SetCapacity(int n)
{
    useCounter_ = 0;
    if (n < 0)
        n = 0;
    if (n == SlotCount()) {
        Clear();
        return;
    }
    // Replacing the array leaves the slot pointers in the work list dangling, so this must not run
    // while a pass is still using them.
    slots_.clear();
    slots_.resize(size_t(n));
}

void CMangaViewSC::Clear()
{
    // The counter can restart because Reset also puts the slots' lastUse back to 0.
    useCounter_ = 0;
    for (TScrollCacheSlot& slot : slots_)
        slot.Reset();
}

void CMangaViewSC::SetUsedFlags(bool used)
{
    for (TScrollCacheSlot& slot : slots_)
        slot.used = used ? 1 : 0;
}

void CMangaViewSC::InvalidateRect(int x, int y, int w, int h)
{
    for (TScrollCacheSlot& slot : slots_) {
        if (slot.IsEmpty())
            continue;
        // A block covers more canvas at a smaller scale: at 0.5 the grid step is 512, so a change
        // at x 600, 10 wide, grows to 512..1024 and drops the block keyed at 512.
        const int e = TruncToInt(kBlockSize / slot.keyLevelScale);
        NRECT r(x, y, w, h);
        r.ExpandToGridXY(e, e);
        const int64_t right = int64_t(r.x) + r.width;
        const int64_t bottom = int64_t(r.y) + r.height;
        if (r.x <= slot.keyX && slot.keyX < right && r.y <= slot.keyY && slot.keyY < bottom)
            slot.Reset();
    }
}

uint64_t CMangaViewSC::MemoryStats(int& count, int& capacity) const
{
    count = 0;
    capacity = SlotCount();
    uint64_t bytes = 0;
    for (const TScrollCacheSlot& slot : slots_) {
        if (!slot.image)
            continue;
        ++count;
        bytes += uint64_t(slot.image->Width()) * uint64_t(slot.image->Height()) * 4u;
    }
    return bytes;
}

} // namespace reru

namespace reru {

void CMangaViewSC::BeginPass()
{
    work_.clear();
    // The new number releases slots given out in the last pass; clearing the flags releases those
    // it hit.
    ++passNumber_;
    SetUsedFlags(false);
}

TScrollCacheSlot* CMangaViewSC::Lookup(const NRECT& block, int level, double levelScale, bool& hit, bool deferred,
                                       int column, int row)
{
    hit = false;
    if (slots_.empty())
        return nullptr;
    TScrollCacheStack entry;
    entry.block = block;
    entry.level = level;
    entry.levelScale = levelScale;
    entry.column = column;
    entry.row = row;

    for (TScrollCacheSlot& slot : slots_) {
        if (!slot.image || slot.keyX != block.x || slot.keyY != block.y || slot.keyLevelScale != levelScale)
            continue;
        hit = true;
        slot.used = 1;
        // Hits are listed too, marked so that they can be told from blocks still to render.
        if (deferred) {
            entry.slot = &slot;
            entry.hit = 1;
            entry.noSlot = 0;
            work_.push_back(entry);
        }
        slot.lastUse = ++useCounter_;
        ++slot.hits;
        return &slot;
    }

    // A block handed out or hit in this pass is never taken back in the same
    // pass: a worker may be drawing into it.
    TScrollCacheSlot* chosen = nullptr;
    TScrollCacheSlot* candidate = nullptr;
    for (TScrollCacheSlot& slot : slots_) {
        if (!slot.image) {
            chosen = &slot;
            break;
        }
        if (deferred && (slot.pass == passNumber_ || slot.used))
            continue;
        if (!candidate || slot.lastUse < candidate->lastUse)
            candidate = &slot;
    }
    if (!chosen)
        chosen = candidate;
    // Reached only in a deferred pass, when the pass holds all slots; the entry keeps its null
    // slot and noSlot set.
    if (!chosen) {
        work_.push_back(entry);
        return nullptr;
    }
    auto image = std::make_unique<CImage32>();
    if (!image->Resize(kBlockSize, kBlockSize)) {
        // Without memory for the block it is rendered on its own, uncached.
        chosen->Reset();
        work_.push_back(entry);
        return nullptr;
    }
    // The key is set before anything is drawn, so the caller must fill the image, or the next
    // lookup would hit an unrendered block.
    chosen->image = std::move(image);
    chosen->keyX = block.x;
    chosen->keyY = block.y;
    chosen->keyLevelScale = levelScale;
    chosen->lastUse = ++useCounter_;
    chosen->pass = passNumber_;
    chosen->hits = 0;
    chosen->index = int32_t(chosen - slots_.data());
    if (deferred) {
        entry.slot = chosen;
        entry.noSlot = 0;
        work_.push_back(entry);
    }
    return chosen;
}

} // namespace reru
