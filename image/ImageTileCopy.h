/*
 * Copies pixels and fill values into a tiled image, tile by tile or pixel by pixel, and answers
 * what the image holds and where. Every tile place has two parts, a pointer in tiles_ and a value
 * in fills_, and the fill is what reads back when the pointer is null, so copies have to carry
 * both. Whole-image copies first empty the destination and then run CopyTile over the source's
 * grid. AnyTile, HasContent, TileBounds and MemorySize decide from those two arrays alone;
 * ContentBounds and CompactArea also look at pixels.
 */
#pragma once

// Definitions of the tiled image's tile copies and content bounds. Only
// ImageTile.cpp includes this, where the instances are made.

#include <algorithm>
#include <cstring>

#include "image/ImageTile.h"

namespace reru {

#define RERU_TILE_TEMPLATE template <class TImage, int TileSize, class TBpp, class TBpp2>
#define RERU_TILE CImageTile<TImage, TileSize, TBpp, TBpp2>

// An existing tile here hides the new fill when the source has no pixels, which is why the
// whole-image copies clear first. A source place off its grid gives fill 0, and a destination off
// the grid is a successful no-op.
RERU_TILE_TEMPLATE
bool RERU_TILE::CopyTile(int col, int row, const CImageTile& src, int srcCol, int srcRow)
{
    Pixel fill;
    const TImage* from = src.GetTileOrFill(srcCol, srcRow, fill);
    const int i = TileIndex(col, row);
    bool ok = true;
    if (from && i >= 0) {
        TImage* to = CreateTile(col, row);
        // One copy covers the whole tile because its rows lie packed, kSegmentBytes apart, the
        // layout TileRow also relies on.
        if (to)
            std::memcpy(to->Pixels(), from->Pixels(), size_t(kSegmentBytes) * TileSize);
        else
            ok = false;
    }
    // Set after CreateTile, and also when that failed: the place then reads as the source's fill.
    if (i >= 0)
        fills_[i] = fill;
    return ok;
}

RERU_TILE_TEMPLATE
bool RERU_TILE::CopyTilesFrom(int x, int y, const CImageTile& src)
{
    // Clearing this image would empty the source as well.
    if (&src == this)
        return false;
    Clear();
    bool ok = true;
    // Division drops the remainder towards zero: x = 300 shifts by 2 columns, x = -200 by -1, and
    // anything from -127 to 127 by none.
    const int col0 = x / TileSize, row0 = y / TileSize;
    for (int i = 0; i < src.rows_; ++i)
        for (int j = 0; j < src.cols_; ++j)
            if (IsTileInGrid(col0 + j, row0 + i))
                ok = CopyTile(col0 + j, row0 + i, src, j, i) && ok;
    // CopyTile stands before "&& ok" in the loop, so one failed tile does not stop the others from
    // being copied.
    return ok;
}

RERU_TILE_TEMPLATE
bool RERU_TILE::Copy(const CImageTile& src)
{
    // Resizing empties this image, which would be the source too.
    if (&src == this)
        return true;
    if (!Resize(src.width_, src.height_))
        return false;
    Clear();
    bool ok = true;
    // Both grids now have the same size, so each tile keeps its place.
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            ok = CopyTile(c, r, src, c, r) && ok;
    return ok;
}

RERU_TILE_TEMPLATE
void RERU_TILE::PutImage(int x, int y, const TImage& image) requires kHasBlt
{
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    // The ends are summed in 64 bits so a far-off position cannot overflow. With x = -10 and an
    // image 50 wide, x0 is 0 and x1 is 40, and source columns 10 to 49 are read.
    const int64_t x1 = std::min<int64_t>(int64_t(x) + image.Width(), width_);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + image.Height(), height_);
    for (int64_t ty = y0; ty < y1; ++ty)
        for (int64_t tx = x0; tx < x1; ++tx)
            SetPixel(int(tx), int(ty), Pixel(image.GetPixel(int(tx - x), int(ty - y))));
}

RERU_TILE_TEMPLATE
bool RERU_TILE::AnyTile() const
{
    for (int i = 0; i < count_; ++i)
        if (tiles_[i])
            return true;
    return false;
}

RERU_TILE_TEMPLATE
bool RERU_TILE::HasContent() const
{
    // Pixels are not examined: a tile whose pixels are all zero still counts until it is
    // compacted.
    for (int i = 0; i < count_; ++i)
        if (tiles_[i] || fills_[i] != kDefaultFill)
            return true;
    return false;
}

RERU_TILE_TEMPLATE
NRECT RERU_TILE::TileBounds() const
{
    NRECT b;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            const int i = c + r * cols_;
            if (tiles_[i] || fills_[i] != kDefaultFill)
                b.Union(NRECT(c * TileSize, r * TileSize, TileSize, TileSize));
        }
    return b;
}

RERU_TILE_TEMPLATE
void RERU_TILE::CompactArea(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    const int64_t c0 = std::max<int64_t>(x, 0) >> kShift;
    const int64_t r0 = std::max<int64_t>(y, 0) >> kShift;
    // The last pixel inside the area picks the last tile: x = 120 with w = 8 ends at 127 and stays
    // in column 0, while w = 9 reaches 128 and column 1. An area wholly off the image leaves c1
    // below c0 or r1 below r0, so nothing runs.
    const int64_t c1 = std::min<int64_t>((int64_t(x) + w - 1) >> kShift, cols_ - 1);
    const int64_t r1 = std::min<int64_t>((int64_t(y) + h - 1) >> kShift, rows_ - 1);
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c)
            CompactTile(int(c), int(r));
}

RERU_TILE_TEMPLATE
uint64_t RERU_TILE::MemorySize() const
{
    uint64_t n = 0;
    for (int i = 0; i < count_; ++i)
        n += tiles_[i] ? 1 : 0;
    // Fill values and row buffers are not counted.
    return n * uint64_t(kSegmentBytes) * TileSize;
}

RERU_TILE_TEMPLATE
NRECT RERU_TILE::ContentBounds() const requires(kIs1 || kIs8 || kIs32)
{
    // One pass over the tiles: a tile without pixels and with a non-zero fill
    // covers its whole square inside the image; a tile with pixels adds its
    // non-zero pixels inside the image.
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int r = 0; r < rows_; ++r) {
        // Edge tiles are cut to the image, so stray pixels beyond it cannot widen the bounds.
        const int y0 = r * TileSize, h = std::min(TileSize, height_ - y0);
        for (int c = 0; c < cols_; ++c) {
            const int i = c + r * cols_;
            const int x0 = c * TileSize, w = std::min(TileSize, width_ - x0);
            const TImage* tile = tiles_[i];
            if (!tile) {
                if (fills_[i] != kDefaultFill) {
                    left = std::min(left, x0);
                    top = std::min(top, y0);
                    // Right and bottom are inclusive: in an image 200 wide, a filled tile in
                    // column 1 has x0 = 128 and w = 72, giving 199.
                    right = std::max(right, x0 + w - 1);
                    bottom = std::max(bottom, y0 + h - 1);
                }
                continue;
            }
            for (int y = 0; y < h; ++y) {
                int first = -1, last = -1;
                if constexpr (kIs1) {
                    const uint8_t* p = tile->Pixels() + y * tile->Stride();
                    for (int x = 0; x < w; ++x)
                        if ((p[x >> 3] >> (x & 7)) & 1) {
                            if (first < 0)
                                first = x;
                            last = x;
                        }
                } else {
                    const Pixel* p = tile->PixelAtUnchecked(0, y);
                    for (int x = 0; x < w; ++x)
                        if (p[x]) {
                            if (first < 0)
                                first = x;
                            last = x;
                        }
                }
                if (first < 0)
                    continue;
                left = std::min(left, x0 + first);
                right = std::max(right, x0 + last);
                top = std::min(top, y0 + y);
                bottom = std::max(bottom, y0 + y);
            }
        }
    }
    // Still -1 only when no tile contributed, since any hit sets right to 0 or more.
    if (right < 0)
        return NRECT();
    return NRECT(left, top, right - left + 1, bottom - top + 1);
}

#undef RERU_TILE
#undef RERU_TILE_TEMPLATE

} // namespace reru
