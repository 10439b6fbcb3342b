#pragma once

// The scroll cache of a view: rendered 256 x 256 blocks of the picture keyed
// by canvas position and level scale, so that scrolling renders only the
// blocks that come into view. Lookups and slot assignment run on the calling
// thread; in a deferred pass the blocks to render are listed first and then
// rendered on the worker threads, each into its own slot's image.

#include <cstdint>
#include <memory>
#include <vector>

#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

struct TScrollCacheSlot {
    static constexpr int32_t kEmptyKey = -999;
    // No level has this scale, so an empty slot never matches a lookup.
    static constexpr double kEmptyLevelScale = 0.99;

    int32_t lastUse = 0;
    int32_t hits = 0;
    int32_t pass = 0;
    int32_t index = 0;
    int32_t keyX = kEmptyKey;
    int32_t keyY = kEmptyKey;
    double keyLevelScale = kEmptyLevelScale;
    std::unique_ptr<CImage32> image;
    uint8_t used = 0;

    bool IsEmpty() const { return keyX == kEmptyKey && keyY == kEmptyKey; }
    void Reset();
};

// One block of a deferred pass.
struct TScrollCacheStack {
    // Null when no slot could be given.
    TScrollCacheSlot* slot = nullptr;
    // Canvas rectangle of the block.
    NRECT block;
    int32_t level = 0;
    double levelScale = 1.0;
    // Place in the grid of the pass.
    int32_t column = 0;
    int32_t row = 0;
    // The slot already held the block.
    uint8_t hit = 0;
    // No slot was free: the block is rendered into a temporary image.
    uint8_t noSlot = 1;
};

class CMangaViewSC {
public:
    static constexpr int kBlockSize = 256;

    CMangaViewSC() = default;
    CMangaViewSC(const CMangaViewSC&) = delete;
    CMangaViewSC& operator=(const CMangaViewSC&) = delete;

    // Slots for a view of w x h: ((w + 512) / 256 + 2) x ((h + 512) / 256 + 2) x 6.
    static int CapacityFor(int width, int height);
    // n empty slots; the same count only clears them. Negative counts give none.
    void SetCapacity(int n);
    int SlotCount() const { return int(slots_.size()); }
    const TScrollCacheSlot& Slot(int i) const { return slots_[size_t(i)]; }
    TScrollCacheSlot& Slot(int i) { return slots_[size_t(i)]; }
    int32_t UseCounter() const { return useCounter_; }
    int32_t HitPercentage() const { return hitPercentage_; }
    // Every slot emptied and the use counter back to 0.
    void Clear();
    void SetUsedFlags(bool used);
    // The slot holding the block at this level scale (hit), else a slot
    // given to it, emptied and stamped, for the caller to render into; null
    // while there are no slots, or in a deferred pass when every slot is in
    // use by the pass. A deferred lookup also lists the block for the pass.
    TScrollCacheSlot* Lookup(const NRECT& block, int level, double levelScale, bool& hit, bool deferred, int column,
                             int row);
    // Starts a deferred pass: empty work list, next pass number, no slot used.
    void BeginPass();
    const std::vector<TScrollCacheStack>& WorkList() const { return work_; }
    int32_t PassNumber() const { return passNumber_; }
    void SetHitPercentage(int32_t percent) { hitPercentage_ = percent; }
    // Drops every block whose corner lies in the canvas rectangle grown out
    // to that block's grid, at every level.
    void InvalidateRect(int x, int y, int w, int h);
    // Slots holding an image, all slots, and the bytes of the held images.
    uint64_t MemoryStats(int& count, int& capacity) const;
    uint64_t MemoryMiB(int& count, int& capacity) const { return MemoryStats(count, capacity) / 1048576u; }

private:
    std::vector<TScrollCacheSlot> slots_;
    int32_t useCounter_ = 0;
    int32_t passNumber_ = 0;
    int32_t hitPercentage_ = 0;
    std::vector<TScrollCacheStack> work_;
};

} // namespace reru
