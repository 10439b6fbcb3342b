/*
 * Keeps rendered tiles in a fixed set of slots and draws a tile only when it is missing or marked
 * dirty. Fetch does the lookup and the drawing in one call, while Reserve and RenderSlot split
 * them so that CGPUCacheTread::Proc can do the drawing as a work item. Both paths evict before
 * they search, and a slot counts as empty when it has no image. InvalidateRect feeds them by
 * dropping images or growing dirty rectangles. Work items hold slot indices, so the slots must not
 * be resized, cleared or invalidated while such items are running.
 */
#include "view/MangaViewGPU.h"

#include "image/Geometry.h"
#include "view/MangaViewDraw.h"

namespace reru {

namespace {

// Canvas units that one tile covers: 256 at level scale 0.5 and 64 at scale 2. The scale must be
// above zero, and one above 128 gives 0.
int TileSpan(double levelScale) { return TruncToInt(CMangaViewGPU::kTileSize / levelScale); }

bool IsClean(const NRECT& dirty) { return dirty.width <= 0 || dirty.height <= 0; }

bool Overlaps(const NRECT& a, const NRECT& b)
{
    NRECT i;
    i.SetIntersection(a, b);
    return i.width > 0 && i.height > 0;
}

} // namespace

// The worker's number from the unpacked item goes on to DrawTile through RenderSlot; the batch and
// the id are not needed here. The index in the parameters is the one Reserve returned.
uint32_t CGPUCacheTread::Proc(TWorkRecord* work)
{
    int32_t slot = 0, batch = 0, id = 0;
    auto* p = static_cast<Param*>(UnpackWorkItem(work, &slot, &batch, &id));
    if (!p || !p->cache)
        return 0;
    p->cache->RenderSlot(p->renderer, p->index, p->x, p->y, p->level, p->levelScale, slot);
    return 0;
}

CMangaViewGPU::CMangaViewGPU(CMangaView* view) : view_(view) { SetCapacity(kTileSize, kTileSize); }

void CMangaViewGPU::Resize(int width, int height)
{
    width_ = width;
    height_ = height;
    SetCapacity(width, height);
}

// The division is done in whole numbers before the factor 4, so a view of 1920 x 1080 gets (15 * 4
// + 4) * (8 * 4 + 4) = 2304 slots. A negative size counts as 0 and still leaves 4 x 4 slots. All
// cached tiles are lost, even when the size stays the same.
void CMangaViewGPU::SetCapacity(int width, int height)
{
    const int64_t columns = int64_t(width < 0 ? 0 : width) / kTileSize * 4 + 4;
    const int64_t rows = int64_t(height < 0 ? 0 : height) / kTileSize * 4 + 4;
    slots_.clear();
    slots_.shrink_to_fit();
    slots_.resize(size_t(columns * rows));
}

// Dropping the image is enough, as FindOrAssign writes the key, the dirty rectangle and the use
// stamp anew when it takes the slot.
void CMangaViewGPU::Clear()
{
    for (TTileCacheSlot& slot : slots_)
        slot.image.reset();
}

// Fetch and Reserve call this ahead of FindOrAssign, so that its search can end at an empty slot.
void CMangaViewGPU::EvictOne()
{
    TTileCacheSlot* oldest = nullptr;
    for (TTileCacheSlot& slot : slots_) {
        if (!slot.image)
            return;
        if (!oldest || slot.lastUse < oldest->lastUse)
            oldest = &slot;
    }
    if (oldest)
        oldest->image.reset();
}

int CMangaViewGPU::FindOrAssign(int x, int y, double levelScale, bool& found)
{
    found = false;
    const int e = TileSpan(levelScale);
    const NRECT key(x, y, e, e);
    for (size_t i = 0; i < slots_.size(); ++i) {
        TTileCacheSlot& slot = slots_[i];
        if (slot.image) {
            // The rectangle alone does not identify a tile, because the span is truncated: scales
            // 1.0 and 0.999 both give 128. The scale has to match too.
            if (slot.key == key && slot.keyLevelScale == levelScale) {
                slot.lastUse = ++useCounter_;
                found = true;
                return int(i);
            }
            continue;
        }
        // The first empty slot ends the search; a copy of the tile further
        // on is simply not found and ages out.
        auto image = std::make_unique<CImage32>();
        // The image moves into the slot only after it got its size, so a failure leaves the slot
        // empty and usable.
        if (!image->Resize(kTileSize, kTileSize))
            return -1;
        slot.image = std::move(image);
        slot.key = key;
        slot.keyLevelScale = levelScale;
        // A slot just assigned looks clean although nothing is drawn in it yet. Fetch tells the
        // two apart by found, and RenderSlot takes an empty dirty rectangle as a request for the
        // whole tile.
        slot.dirty.Clear();
        slot.lastUse = ++useCounter_;
        return int(i);
    }
    return -1;
}

// Draws the whole tile even when just a part is dirty, and passes -1 as the worker since no work
// item is involved. The slot keeps ownership of the image, so the pointer is good only until the
// slot is evicted, cleared or invalidated.
CImage32* CMangaViewGPU::Fetch(CMangaViewDraw* renderer, int x, int y, int level, double levelScale, bool& hit)
{
    hit = false;
    EvictOne();
    bool found = false;
    const int i = FindOrAssign(x, y, levelScale, found);
    if (i < 0)
        return nullptr;
    TTileCacheSlot& slot = slots_[size_t(i)];
    if (found && IsClean(slot.dirty)) {
        hit = true;
        return slot.image.get();
    }
    if (renderer)
        renderer->DrawTile(slot.image.get(), slot.key, level, levelScale, -1);
    slot.dirty.Clear();
    return slot.image.get();
}

// The level is not used, since the level scale is what the key holds. The slot gets the newest use
// stamp, so the reservations that follow evict older slots first.
int CMangaViewGPU::Reserve(int x, int y, int /*level*/, double levelScale)
{
    EvictOne();
    bool found = false;
    const int i = FindOrAssign(x, y, levelScale, found);
    if (i < 0)
        return -1;
    if (found && IsClean(slots_[size_t(i)].dirty))
        return -1;
    return i;
}

void CMangaViewGPU::RenderSlot(CMangaViewDraw* renderer, int index, int x, int y, int level, double levelScale,
                               int workerSlot)
{
    if (index < 0 || index >= SlotCount())
        return;
    TTileCacheSlot& slot = slots_[size_t(index)];
    if (!slot.image || !renderer)
        return;
    const int e = TileSpan(levelScale);
    const NRECT key(x, y, e, e);
    const NRECT dirty = slot.dirty;
    if (IsClean(dirty) || (dirty.width == e && dirty.height == e)) {
        renderer->DrawTile(slot.image.get(), key, level, levelScale, workerSlot);
    } else {
        // At scale 0.25 one level pixel covers 4 canvas pixels. A dirty part of (5, 10, 6, 3)
        // grows to (4, 8, 8, 8), is drawn as 2 x 2 pixels and lands at (1, 2) in the tile. Without
        // the growth its edges would fall inside level pixels.
        NRECT d = dirty;
        d.ExpandToGrid(TruncToInt(1 / levelScale));
        CImage32 part;
        const int pw = TruncToInt(levelScale * d.width);
        const int ph = TruncToInt(levelScale * d.height);
        if (pw > 0 && ph > 0 && part.Resize(pw, ph)) {
            renderer->DrawTile(&part, NRECT(x + d.x, y + d.y, d.width, d.height), level, levelScale, workerSlot);
            slot.image->Blt(TruncToInt(levelScale * d.x), TruncToInt(levelScale * d.y), part);
            renderer->FillTileOutside(slot.image.get(), key, levelScale);
        } else {
            // Without room for the part the whole tile is rendered in place.
            renderer->DrawTile(slot.image.get(), key, level, levelScale, workerSlot);
        }
    }
    slot.dirty.Clear();
}

void CMangaViewGPU::InvalidateRect(const NRECT& rect, double levelScale)
{
    // Written as a negated test so that a scale that is not a number is refused as well.
    if (rect.width <= 0 || rect.height <= 0 || !(levelScale > 0))
        return;
    const int e = TileSpan(levelScale);
    // A span of 0 would keep both loops from moving on.
    if (e <= 0)
        return;
    NRECT grid = rect;
    grid.ExpandToGrid(e);
    // The 64 bit counters keep the sums from overflowing near the end of the int range.
    for (int64_t ty = grid.y; ty < int64_t(grid.y) + grid.height; ty += e) {
        for (int64_t tx = grid.x; tx < int64_t(grid.x) + grid.width; tx += e) {
            const NRECT t(int(tx), int(ty), e, e);
            NRECT i;
            i.SetIntersection(rect, t);
            // At scale 1 the rectangle (100, 0, 200, 128) covers the tile at 128 wholly, which
            // drops it. The tile at 0 gets the dirty part (100, 0, 28, 128) and the one at 256
            // gets (0, 0, 44, 128).
            const bool covered = i == t;
            for (TTileCacheSlot& slot : slots_) {
                if (!slot.image || !Overlaps(slot.key, t))
                    continue;
                // The part is measured from t's corner but stored in the slot's tile. That holds
                // because a tile of the same scale overlaps t only when it is t, as long as tiles
                // are asked for on the grid of the span.
                if (covered || slot.keyLevelScale != levelScale)
                    slot.image.reset();
                else
                    slot.dirty.Union(NRECT(i.x - t.x, i.y - t.y, i.width, i.height));
            }
        }
    }
}

double CMangaViewGPU::MemoryMB() const
{
    double bytes = 0;
    for (const TTileCacheSlot& slot : slots_)
        if (slot.image)
            bytes += double(slot.image->Width()) * slot.image->Height() * 4;
    return bytes * 0.001 * 0.001;
}

// 65536 is the size of one full tile in bytes, 128 * 128 * 4, so 64 slots come to about 4.19 MB.
double CMangaViewGPU::CapacityMB() const { return double(SlotCount()) * 65536 * 0.001 * 0.001; }

} // namespace reru
