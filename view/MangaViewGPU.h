#pragma once

// The display tile cache of a view: 128 x 128 tiles of the picture, each
// keyed by its canvas rectangle and level scale, with a dirty rectangle per
// tile so that an edit re-renders only the part of a tile it touched. It
// serves the tiled display path while its setting is on. Lookups and slot
// assignment run on the calling thread; the workers of a parallel fill only
// render into the images of the slots reserved for them.

#include <cstdint>
#include <memory>
#include <vector>

#include "image/Image32.h"
#include "image/ParallelRunner.h"
#include "image/Rect.h"

namespace reru {

class CMangaView;
class CMangaViewDraw;
class CMangaViewGPU;

struct TTileCacheSlot {
    std::unique_ptr<CImage32> image;
    // Canvas rectangle (x, y, e, e) of the tile, e = trunc(128 / level scale).
    NRECT key;
    double keyLevelScale = 1.0;
    uint32_t lastUse = 0;
    // Part of the tile to render again, relative to the key's corner; all
    // zero when clean.
    NRECT dirty;
};

// One work item of a parallel tile fill.
class CGPUCacheTread {
public:
    struct Param {
        int32_t x = 0;
        int32_t y = 0;
        int32_t level = 0;
        double levelScale = 1.0;
        int32_t index = -1;
        CMangaViewGPU* cache = nullptr;
        CMangaViewDraw* renderer = nullptr;
    };

    static uint32_t Proc(TWorkRecord* work);
};

class CMangaViewGPU {
public:
    static constexpr int kTileSize = 128;

    explicit CMangaViewGPU(CMangaView* view);
    CMangaViewGPU(const CMangaViewGPU&) = delete;
    CMangaViewGPU& operator=(const CMangaViewGPU&) = delete;

    CMangaView* GetView() const { return view_; }
    // Remembers the view size and sizes the cache for it.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // (h / 128 * 4 + 4) * (w / 128 * 4 + 4) empty slots.
    void SetCapacity(int width, int height);
    int SlotCount() const { return int(slots_.size()); }
    const TTileCacheSlot& Slot(int i) const { return slots_[size_t(i)]; }
    // Every slot empty.
    void Clear();
    // With no empty slot, the least recently used slot (the first on a tie) loses its image.
    void EvictOne();
    // The tile at (x, y) of level scale s, rendered now when missing or
    // dirty; hit tells whether it was there and clean. Null when no slot is
    // free after the eviction, or when the image cannot be had.
    CImage32* Fetch(CMangaViewDraw* renderer, int x, int y, int level, double levelScale, bool& hit);
    // As Fetch without rendering: the index of the slot to render, or -1
    // when the tile is there and clean or no slot is free.
    int Reserve(int x, int y, int level, double levelScale);
    // Renders the tile of a reserved slot: all of it when new or wholly
    // dirty, else the dirty part grown to whole level pixels.
    void RenderSlot(CMangaViewDraw* renderer, int index, int x, int y, int level, double levelScale, int workerSlot);
    // Marks a canvas rectangle changed: tiles it covers wholly are dropped at
    // every level; of the others, tiles of level scale s get the part marked
    // dirty and tiles of other scales are dropped.
    void InvalidateRect(const NRECT& rect, double levelScale);
    void InvalidateRect(int x, int y, int w, int h, double levelScale)
    {
        InvalidateRect(NRECT(x, y, w, h), levelScale);
    }
    // Decimal megabytes held, and the capacity in the same unit.
    double MemoryMB() const;
    double CapacityMB() const;

    int32_t HitPercentage() const { return hitPercentage_; }
    void SetHitPercentage(int32_t percent) { hitPercentage_ = percent; }
    std::vector<NRECT>& CanvasTiles() { return canvasTiles_; }
    std::vector<NRECT>& ScreenTiles() { return screenTiles_; }

private:
    // The slot of the key, the first empty slot (assigned to the key), or -1;
    // found tells which.
    int FindOrAssign(int x, int y, double levelScale, bool& found);

    CMangaView* view_;
    std::vector<TTileCacheSlot> slots_;
    uint32_t useCounter_ = 0;
    std::vector<NRECT> canvasTiles_;
    std::vector<NRECT> screenTiles_;
    int32_t hitPercentage_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace reru
