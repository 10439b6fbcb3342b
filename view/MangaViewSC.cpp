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
    slots_.clear();
    slots_.resize(size_t(n));
}

void CMangaViewSC::Clear()
{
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
