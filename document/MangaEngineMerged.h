#pragma once

// The engine's cache of the merged picture by 128 x 128 tiles, rendered one
// tile at a time while the document is idle, with reduced levels for the
// view's zoom levels.

#include <vector>

#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;

class CMangaEngineMerged {
public:
    explicit CMangaEngineMerged(CMangaEngine* engine);
    CMangaEngineMerged(const CMangaEngineMerged&) = delete;
    CMangaEngineMerged& operator=(const CMangaEngineMerged&) = delete;

    // A new canvas size: the cache emptied and every tile invalid.
    void Resize(int width, int height);

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    NRECT& GetDirtyRect() { return dirtyRect_; }
    const CImageTile32& GetTiles() const { return tiles_; }
    CMangaMipmap32& GetMipmap() { return mip_; }

private:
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
