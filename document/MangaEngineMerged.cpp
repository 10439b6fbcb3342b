#include "document/MangaEngineMerged.h"

namespace reru {

CMangaEngineMerged::CMangaEngineMerged(CMangaEngine* engine) : engine_(engine) { mip_.Attach(&tiles_); }

void CMangaEngineMerged::Resize(int width, int height)
{
    tiles_.Resize(width, height);
    mip_.Attach(&tiles_);
    valid_.assign(size_t(tiles_.TileCountX()) * size_t(tiles_.TileCountY()), false);
}

void CMangaEngineMerged::InvalidateAll()
{
    valid_.assign(valid_.size(), false);
}

void CMangaEngineMerged::InvalidateRect(int x, int y, int w, int h)
{
    NRECT r(x, y, w, h);
    NRECT inside;
    inside.SetIntersection(r, NRECT(0, 0, tiles_.Width(), tiles_.Height()));
    if (inside.width <= 0 || inside.height <= 0)
        return;
    const int size = CImageTile32::kTileSize;
    const int cols = tiles_.TileCountX();
    for (int row = inside.y / size; row <= (inside.y + inside.height - 1) / size; ++row)
        for (int col = inside.x / size; col <= (inside.x + inside.width - 1) / size; ++col) {
            const size_t i = size_t(row) * size_t(cols) + size_t(col);
            if (i < valid_.size())
                valid_[i] = false;
        }
}

} // namespace reru
