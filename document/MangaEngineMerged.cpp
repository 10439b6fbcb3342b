/*
 * Keeps a tiled copy of the composited picture current. Changes clear flags in valid_, and
 * RenderStep looks for the first cleared flag, renders that tile and refreshes the reduced levels
 * from it, so the flags alone carry work from the editing side to the idle side. The dirty
 * rectangle grows separately from the flags, which is why it also works with the cache off. Until
 * Resize has sized the flags there is nothing to render, and an enabled cache counts as complete.
 */
#include "document/MangaEngineMerged.h"

#include <algorithm>

#include "document/MangaEngine.h"
#include "document/TileMemory.h"

namespace reru {

namespace {

// Tile k of the axis holds pixels k x 128 .. k x 128 + 127.
int64_t FirstTile(int64_t pixel)
{
    // Rounds down, where plain division would round towards zero: pixel -1 gives -((1 + 127) /
    // 128) = -1 and pixel -129 gives -2. Without this, an area just left of the canvas would seem
    // to touch tile 0.
    return pixel >= 0 ? pixel / CMangaEngineMerged::kTile
                      : -((-pixel + CMangaEngineMerged::kTile - 1) / CMangaEngineMerged::kTile);
}

} // namespace

CMangaEngineMerged::CMangaEngineMerged(CMangaEngine* engine) : engine_(engine) { mip_.Attach(&tiles_); }

void CMangaEngineMerged::Resize(int width, int height)
{
    tiles_.Resize(width, height);
    mip_.Attach(&tiles_);
    valid_.assign(size_t(tiles_.TileCountX()) * size_t(tiles_.TileCountY()), false);
}

void CMangaEngineMerged::Update(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    dirtyRect_.Union(NRECT(x, y, w, h));
    Invalidate(x, y, w, h);
}

void CMangaEngineMerged::InvalidateDocument()
{
    dirtyRect_.Union(NRECT(0, 0, tiles_.Width(), tiles_.Height()));
    InvalidateAll();
}

void CMangaEngineMerged::Invalidate(int x, int y, int w, int h)
{
    if (!enabled_ || w <= 0 || h <= 0)
        return;
    const int64_t cols = tiles_.TileCountX(), rows = tiles_.TileCountY();
    const int64_t c0 = std::max<int64_t>(FirstTile(x), 0);
    const int64_t r0 = std::max<int64_t>(FirstTile(y), 0);
    // The last pixel is x + w - 1, added in 64 bits because x + w may pass the int range. With x =
    // 100 and w = 60 the pixels 100 .. 159 touch tiles 0 and 1. An area wholly off the grid ends
    // with c1 < c0 or r1 < r0, so the loops do nothing.
    const int64_t c1 = std::min<int64_t>(FirstTile(int64_t(x) + w - 1), cols - 1);
    const int64_t r1 = std::min<int64_t>(FirstTile(int64_t(y) + h - 1), rows - 1);
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c)
            valid_[size_t(c + r * cols)] = false;
}

void CMangaEngineMerged::InvalidateAll()
{
    std::fill(valid_.begin(), valid_.end(), false);
}

bool CMangaEngineMerged::IsComplete() const
{
    return enabled_ && std::find(valid_.begin(), valid_.end(), false) == valid_.end();
}

bool CMangaEngineMerged::IsTileValid(int col, int row) const
{
    const int i = tiles_.TileIndex(col, row);
    return i >= 0 && valid_[size_t(i)];
}

bool CMangaEngineMerged::RenderStep(int& percent)
{
    percent = 100;
    if (!enabled_)
        return true;
    const auto next = std::find(valid_.begin(), valid_.end(), false);
    if (next == valid_.end())
        return true;
    const int64_t index = next - valid_.begin();
    RenderTile(int(index));
    // The share of tiles before this one: index 4 of 20 tiles reports 20. The index is below the
    // count, so 100 is left for the finished case.
    percent = int(index * 100 / int64_t(valid_.size()));
    return false;
}

void CMangaEngineMerged::RenderAll()
{
    int percent = 0;
    while (!RenderStep(percent)) {
    }
}

void CMangaEngineMerged::RenderTile(int index)
{
    if (index < 0 || size_t(index) >= valid_.size())
        return;
    // Set before rendering, so a transparent tile or one that gets no memory also counts as done.
    // RenderAll relies on this: each step must clear one invalid flag or its loop would not end.
    valid_[size_t(index)] = true;
    const int col = index % tiles_.TileCountX(), row = index / tiles_.TileCountX();
    tiles_.DeleteTile(col, row);

    CImage32 composite(kTile, kTile);
    composite.Fill(0);
    RenderComposite(composite, col, row);
    // A transparent composite keeps no tile.
    if (!composite.IsAll(0)) {
        if (CImage32* tile = tiles_.AllocTile(col, row)) {
            TDrawMode copy;
            copy.mode = 2; // onto the cleared tile: a copy
            tile->BltEx(copy, 0, 0, composite);
            tile->DrawHLine(0, kTile - 1, 0, kOutlineColour, kOutlineOpacity);
            tile->DrawHLine(0, kTile - 1, kTile - 1, kOutlineColour, kOutlineOpacity);
            // The vertical lines leave out the corner pixels, which the horizontal lines have
            // already blended at partial opacity.
            tile->DrawVLine(0, 1, kTile - 2, kOutlineColour, kOutlineOpacity);
            tile->DrawVLine(kTile - 1, 1, kTile - 2, kOutlineColour, kOutlineOpacity);
        }
    }
    // Also needed when no tile was kept, so that the levels follow a tile that has become
    // transparent.
    mip_.UpdateRect(col * kTile, row * kTile, kTile, kTile);
}

void CMangaEngineMerged::RenderComposite(CImage32& image, int col, int row)
{
    TRasterInfo info;
    // Uncovered pixels stay 0, which lets RenderTile recognise an empty tile and store nothing for
    // it.
    info.background = 0;
    info.withDraft = true;
    info.displayMarks = true;
    engine_->GetRaster()->RenderTile(image, info, col, row);
}

uint64_t CMangaEngineMerged::MemorySize() const
{
    uint64_t bytes = TilePixelBytes(tiles_);
    for (int k = 1; k <= CMangaMipmap32::kLevels; ++k)
        bytes += TilePixelBytes(*mip_.Level(k));
    return bytes;
}

} // namespace reru
