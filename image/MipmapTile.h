#pragma once

// Mipmaps of tiled images. Each level is a tiled image of its own, rebuilt
// from the level above by a 2 x 2 reduction tile by tile, so empty source
// tiles cost nothing and flat ones one 64 x 64 fill. Level k is sized from the
// base, trunc(size x 0.5^k) raised to an even number, at least 1.
//
// Rebuilds take no locks and create tiles through the levels' shared row
// state: one update of a mipmap at a time, and not while its base is written.

#include <type_traits>

#include "image/ImageTile.h"
#include "image/Mipmap.h"

namespace reru {

// Size of level k (1 .. 7) of a tiled mipmap.
int MipmapTileLevelSize(int baseSize, int level);

template <class TTile, int N>
class CMipmapTile {
public:
    using Tile = TTile;
    using Pixel = typename TTile::Pixel;
    static constexpr int kLevels = N;
    static constexpr bool kIs8 = std::is_same_v<TTile, CImageTile8>;
    static constexpr bool kIs32 = std::is_same_v<TTile, CImageTile32>;

    CMipmapTile();
    ~CMipmapTile();
    CMipmapTile(const CMipmapTile&) = delete;
    CMipmapTile& operator=(const CMipmapTile&) = delete;

    bool Attach(TTile* base);
    // Sizes and empties every level. False when a level could not be sized.
    bool Resize();
    // 0 the base, 1 .. N a level, otherwise null.
    TTile* Level(int i) const;
    // Empties levels 1 .. N, keeping their sizes; nothing without a base.
    void ClearLevels();

    // Level i + 1 rebuilt from level i.
    bool UpdateLevel(int i);
    // Every level, each from the one above.
    bool UpdateAll();
    // The levels below level i (0 .. N - 1), each from the one above.
    bool UpdateFrom(int i);
    // Bytes of pixel memory held by levels 1 .. N (the base not counted).
    uint64_t MemorySize() const;

    // The levels under a changed base rectangle, without clearing them first.
    bool UpdateRect(int x, int y, int w, int h)
        requires(kIs8 || kIs32)
    {
        return UpdateRectLevels(x, y, w, h, N);
    }
    bool UpdateRectLevels(int x, int y, int w, int h, int n)
        requires(kIs8 || kIs32);
    // The same a whole source tile at a time.
    void UpdateRectTiles(int x, int y, int w, int h)
        requires(kIs8 || kIs32);

    // Builds each level tile straight from the four source tiles it covers.
    bool UpdateAllTiles()
        requires kIs8;

    // The first level i in 0 .. 6 whose next level would be smaller than
    // w x h; -1 when none.
    int LevelForSize(int w, int h) const
        requires(kIs8 || kIs32);

protected:
    TTile* base_ = nullptr;
    TTile* levels_[N] = {};
};

// The mipmap of a one-bit image: its levels hold 8-bit coverage.
template <class TSrcTile, class TLevelTile, int N>
class CMipmapTile2 {
public:
    static constexpr int kLevels = N;

    CMipmapTile2();
    ~CMipmapTile2();
    CMipmapTile2(const CMipmapTile2&) = delete;
    CMipmapTile2& operator=(const CMipmapTile2&) = delete;

    bool Attach(TSrcTile* base);
    bool Resize();
    void ClearLevels();
    // Level 0 is of another format: null here; Source gives the base.
    TLevelTile* Level(int i) const;
    TSrcTile* Source() const { return base_; }

    bool UpdateLevel(int i);
    bool UpdateAll();
    bool UpdateAllTiles();
    // Bytes of pixel memory held by levels 1 .. N.
    uint64_t MemorySize() const;

private:
    TSrcTile* base_ = nullptr;
    TLevelTile* levels_[N] = {};
};

// Mipmap of a brush pattern. The 8-bit one rebuilds only tile by tile from the
// four source tiles, treating tiles without pixels as empty.
template <class TTile, int N>
class CMipmapTileLoop : public CMipmapTile<TTile, N> {
public:
    bool UpdateAll();
};

using CMangaMipmap8 = CMipmapTile<CImageTile8, 7>;
using CMangaMipmap16 = CMipmapTile<CImageTile16, 7>;
using CMangaMipmap32 = CMipmapTile<CImageTile32, 7>;
using CMangaMipmap64 = CMipmapTile<CImageTile64, 7>;
using CMangaMipmap1 = CMipmapTile2<CImageTile1, CImageTile8, 7>;
using CMangaMipmapLoop32 = CMipmapTileLoop<CImageTile32, 7>;
using CMangaMipmapLoop8 = CMipmapTileLoop<CImageTile8, 7>;

extern template class CMipmapTile<CImageTile8, 7>;
extern template class CMipmapTile<CImageTile16, 7>;
extern template class CMipmapTile<CImageTile32, 7>;
extern template class CMipmapTile<CImageTile64, 7>;
extern template class CMipmapTile2<CImageTile1, CImageTile8, 7>;
extern template class CMipmapTileLoop<CImageTile32, 7>;
extern template class CMipmapTileLoop<CImageTile8, 7>;

} // namespace reru
