#pragma once

// The engine's cache of the merged picture by 128 x 128 tiles, rendered one
// tile at a time while the document is idle, with reduced levels for the
// view's zoom levels. Whether the cache is on or off, the part also keeps the
// dirty rectangle: the union of every area changed since it was last
// emptied, which the navigator reads to know when to redraw.

#include <cstdint>
#include <vector>

#include "image/Image32.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;

class CMangaEngineMerged {
public:
    static constexpr int kTile = CImageTile32::kTileSize;
    // Rendered tiles are outlined in this colour at this opacity, which
    // shows the cache at work when it is drawn.
    static constexpr uint32_t kOutlineColour = 0xFF008000;
    static constexpr uint8_t kOutlineOpacity = 128;

    explicit CMangaEngineMerged(CMangaEngine* engine);
    CMangaEngineMerged(const CMangaEngineMerged&) = delete;
    CMangaEngineMerged& operator=(const CMangaEngineMerged&) = delete;

    // A new canvas size: the cache emptied and every tile invalid.
    void Resize(int width, int height);

    bool IsEnabled() const { return enabled_; }
    // Switching off keeps what the cache holds.
    void SetEnabled(bool on) { enabled_ = on; }
    // The navigator empties it after redrawing.
    NRECT& GetDirtyRect() { return dirtyRect_; }

    // A changed canvas area: the dirty rectangle grows over it and its tiles
    // become invalid.
    void Update(int x, int y, int w, int h);
    // The whole document changed.
    void InvalidateDocument();
    // While the cache is on: every tile the area touches is invalid. Parts
    // of the area beyond the tile grid are ignored.
    void Invalidate(int x, int y, int w, int h);
    // Every tile invalid, whether the cache is on or not.
    void InvalidateAll();
    // On, and every tile valid.
    bool IsComplete() const;
    // Renders the first invalid tile in row order and reports its index as a
    // percentage of the tile count, returning false; true with 100 when no
    // tile was left or the cache is off.
    bool RenderStep(int& percent);
    void RenderAll();

    const CImageTile32& GetTiles() const { return tiles_; }
    // Level k is drawn at a reduction of 2^k.
    CMangaMipmap32& GetMipmap() { return mip_; }
    bool IsTileValid(int col, int row) const;
    // Pixel bytes of the tiles and their seven levels.
    uint64_t MemorySize() const;

private:
    void RenderTile(int index);
    // The composite of one tile, the compositor's work.
    void RenderComposite(CImage32& image, int col, int row);

    CMangaEngine* engine_;
    NRECT dirtyRect_;
    bool enabled_ = false;
    CImageTile32 tiles_;
    CMangaMipmap32 mip_;
    // One flag per tile (column + row x columns): the tile holds the current
    // composite.
    std::vector<bool> valid_;
};

} // namespace reru
