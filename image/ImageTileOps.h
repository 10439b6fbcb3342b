/*
 * Gives the tiled image its pixel, row, rectangle and blit operations on top of a grid where a
 * tile either has pixels or is stood for by one fill value. Reads go through GetTileAtPixel, which
 * returns the tile or, without one, the fill; they create nothing. PixelAddress and SetByte get a
 * tile to write into first. Fills and blits clip their rectangle, then take it row by row:
 * LoadLine fetches the row, a kernel changes it and WriteLine puts it back. A row changed in the
 * buffer is lost unless that last call follows.
 */
#pragma once

// Definitions of the tiled image's pixel-access, row-test, rectangle and blit
// members. Only ImageTile.cpp includes this, where the instances are made.

#include <algorithm>
#include <cstring>

#include "image/Clipping.h"
#include "image/ImageTile.h"

namespace reru {

namespace tile_detail {

template <class TImage, int TileSize, class TBpp, class TBpp2>
using Tiled = CImageTile<TImage, TileSize, TBpp, TBpp2>;

// Address of pixel (x, y) of a tile (1-bit: of the byte holding it); x and y
// may be image coordinates, only their in-tile part counts.
template <class TBpp, class TImage, int TileSize>
typename TBpp::Pixel* TilePixel(TImage* tile, int x, int y)
{
    // The masks keep only the in-tile part, which needs TileSize to be a power of two. In a 1-bit
    // tile of 128 a row takes 16 bytes, so pixel (140, 130) becomes (12, 2) and lies in byte 2 *
    // 16 + 1 = 33.
    uint8_t* row = reinterpret_cast<uint8_t*>(tile->Pixels()) +
                   (y & (TileSize - 1)) * (TileSize * TBpp::kBitsPerPixel / 8);
    if constexpr (std::is_same_v<TBpp, TBpp1>)
        return row + ((x & (TileSize - 1)) >> 3);
    else
        return reinterpret_cast<typename TBpp::Pixel*>(row) + (x & (TileSize - 1));
}

} // namespace tile_detail

// The sampling header defines the same two macro names, so each header has to undefine them at its
// end.
#define RERU_TILE_TEMPLATE template <class TImage, int TileSize, class TBpp, class TBpp2>
#define RERU_TILE CImageTile<TImage, TileSize, TBpp, TBpp2>

RERU_TILE_TEMPLATE
bool RERU_TILE::HasLine(int x, int y, int w) const
{
    if (x == 0 && w == width_)
        return HasTileRow(y);
    // As unsigned, a negative y becomes a huge number, so one comparison refuses rows on both
    // sides of the image.
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
        return false;
    // The sum is taken in 64 bits because x + w may exceed an int.
    const int64_t end = int64_t(x) + w;
    if (end <= 0 || w <= 0)
        return false;
    const int first = x < 0 ? 0 : x >> kShift;
    // The limit to the last column is applied before narrowing to int. A line that starts right of
    // the image gets first > last, and the loop finds nothing.
    const int last = int(std::min<int64_t>(end >> kShift, cols_ - 1));
    const int row = y >> kShift;
    for (int c = first; c <= last; ++c)
        if (IsTileExist(c, row))
            return true;
    return false;
}

// A null result has two meanings, told apart only by position: outside the image fill is 0, inside
// it is the value that every pixel of the tile has. Callers can therefore use fill as the pixel
// whenever no tile comes back.
RERU_TILE_TEMPLATE
TImage* RERU_TILE::GetTileAtPixel(int x, int y, Pixel& fill) const
{
    fill = 0;
    if (!Contains(x, y))
        return nullptr;
    const int i = (x >> kShift) + (y >> kShift) * cols_;
    fill = fills_[i];
    return tiles_[i];
}

RERU_TILE_TEMPLATE
typename RERU_TILE::Pixel* RERU_TILE::PixelAddress(int x, int y)
{
    // Coordinates left of or above the image would truncate into tile 0 and
    // address memory before it, so they are refused with the rest of the outside.
    if (!Contains(x, y))
        return nullptr;
    // Asking for an address can create the tile, so code that only reads should use
    // PeekPixelAddress. Null here means either a position outside or a tile that could not be had.
    TImage* tile = AllocTile(x >> kShift, y >> kShift);
    return tile ? tile_detail::TilePixel<TBpp, TImage, TileSize>(tile, x, y) : nullptr;
}

RERU_TILE_TEMPLATE
typename RERU_TILE::Pixel* RERU_TILE::PeekPixelAddress(int x, int y, Pixel& fill) const
{
    TImage* tile = GetTileAtPixel(x, y, fill);
    return tile ? tile_detail::TilePixel<TBpp, TImage, TileSize>(tile, x, y) : nullptr;
}

RERU_TILE_TEMPLATE
uint8_t RERU_TILE::GetByte(int x, int y) const requires kIs1
{
    Pixel fill;
    const TImage* tile = GetTileAtPixel(x, y, fill);
    if (tile)
        return *tile_detail::TilePixel<TBpp, TImage, TileSize>(const_cast<TImage*>(tile), x, y);
    // One byte covers eight pixels, so a set fill has to become eight set bits rather than the
    // value 1.
    return fill ? 0xFF : 0x00;
}

RERU_TILE_TEMPLATE
void RERU_TILE::SetByte(int x, int y, uint8_t byte) requires kIs1
{
    if (!Contains(x, y))
        return;
    const int col = x >> kShift, row = y >> kShift;
    if (byte == 0 && !HasTileImage(col, row))
        return;
    TImage* tile = CreateTile(col, row);
    if (tile)
        *tile_detail::TilePixel<TBpp, TImage, TileSize>(tile, x, y) = byte;
}

RERU_TILE_TEMPLATE
typename RERU_TILE::Pixel RERU_TILE::GetAverage2x2(int x, int y) const requires(kIs8 || kIs32)
{
    Pixel fill;
    const TImage* tile = GetTileAtPixel(x, y, fill);
    if (!tile)
        return fill;
    // Only the tile that holds (x, y) is asked, with in-tile coordinates; the tiles next to it are
    // not consulted at its edges.
    return tile->Sample2x2InImage(x & (TileSize - 1), y & (TileSize - 1));
}

RERU_TILE_TEMPLATE
bool RERU_TILE::HasTransparency() const requires kIs32
{
    // Tile by tile; only the part of each tile inside the image counts.
    for (int r = 0; r < rows_; ++r) {
        // Edge tiles reach past the image: at height 300 with tiles of 128 the third row of tiles
        // has only 300 - 256 = 44 rows that count.
        const int h = std::min(TileSize, height_ - r * TileSize);
        for (int c = 0; c < cols_; ++c) {
            const int i = c + r * cols_;
            const TImage* tile = tiles_[i];
            if (!tile) {
                // Alpha is the top byte, so comparing the whole pixel tests it alone: 0xFEFFFFFF
                // is below the limit, 0xFF000000 is not.
                if (fills_[i] < 0xFF000000u)
                    return true;
                continue;
            }
            const int w = std::min(TileSize, width_ - c * TileSize);
            for (int y = 0; y < h; ++y) {
                const uint32_t* p = tile->PixelAtUnchecked(0, y);
                for (int x = 0; x < w; ++x)
                    if (p[x] < 0xFF000000u)
                        return true;
            }
        }
    }
    return false;
}

// Tiles without pixels are allocated too, since the operation works on real pixels. A failed tile
// does not stop the loop, so after false the other tiles have already been changed.
RERU_TILE_TEMPLATE
bool RERU_TILE::ApplyOp(int op, uint32_t value) requires kIs32
{
    bool complete = true;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            TImage* tile = AllocTile(c, r);
            if (tile)
                tile->ApplyOp(op, value);
            else
                complete = false;
        }
    return complete;
}

RERU_TILE_TEMPLATE
bool RERU_TILE::FillRectEx(const FillRecord& f, int x, int y, int w, int h)
{
    NRECT r(x, y, w, h);
    // False means that nothing of the rectangle lies in the image. Once past this point the result
    // is true, even when single rows could not be loaded and were skipped.
    if (!ClipRect(width_, height_, r))
        return false;
    for (int row = r.y; row < r.y + r.height; ++row) {
        Pixel* line = LoadLine(r.x, row, r.width);
        if (!line)
            continue;
        TTileRowKernels<TBpp>::FillLine(f, line, r.x, r.width);
        WriteLine(r.x, row, r.width);
    }
    return true;
}

RERU_TILE_TEMPLATE
bool RERU_TILE::FillRect(int x, int y, int w, int h, Pixel value)
{
    FillRecord f;
    // The fill record keeps 32-bit and 64-bit pixels in color and the other depths in value, so
    // the member must match the depth.
    if constexpr (std::is_same_v<TBpp, TBpp32> || std::is_same_v<TBpp, TBpp64>)
        f.color = value;
    else
        f.value = value;
    return FillRectEx(f, x, y, w, h);
}

RERU_TILE_TEMPLATE
bool RERU_TILE::BltExRect(const DrawRecord& m, int dx, int dy, const CImageTile& src, int sx, int sy, int w, int h)
    requires kHasBlt
{
    // An image is not blitted onto itself; the call is refused before a row is read or changed.
    if (&src == this)
        return false;
    TBltClip c{sx, sy, w, h, dx, dy};
    if (!ClipBlt(src.Width(), src.Height(), width_, height_, c))
        return false;
    const bool needsSource = BltNeedsSource(m.mode);
    for (int i = c.dy; i < c.dy + c.height; ++i) {
        // Source and destination rows keep the distance left by clipping: with sy 3 and dy 10,
        // destination row 12 takes source row 5.
        const int si = i + c.sy - c.dy;
        // When the mode depends on the source, a row without source tiles is skipped before
        // LoadLine, leaving the destination row as it is. Other modes must still run over such
        // rows.
        if (needsSource && !src.HasLine(c.sx, si, c.width))
            continue;
        const Pixel* s = src.ReadLine(src.GetLine(), c.sx, si, c.width);
        Pixel* d = LoadLine(c.dx, i, c.width);
        if (!s || !d)
            continue;
        TTileRowKernels<TBpp>::BltLine(m, s, c.sx, d, c.dx, c.width);
        WriteLine(c.dx, i, c.width);
    }
    return true;
}

RERU_TILE_TEMPLATE
bool RERU_TILE::BltEx(const DrawRecord& m, int dx, int dy, const CImageTile& src) requires kHasBlt
{
    return BltExRect(m, dx, dy, src, 0, 0, src.Width(), src.Height());
}

RERU_TILE_TEMPLATE
bool RERU_TILE::Blt(int dx, int dy, const CImageTile& src) requires kHasBlt
{
    return BltEx(DrawRecord(), dx, dy, src);
}

RERU_TILE_TEMPLATE
bool RERU_TILE::CopyFromImage(const TImage& img) requires kHasBlt
{
    if (!Resize(img.Width(), img.Height()))
        return false;
    // Clearing has to come after the resize and before the first row, because the OR below would
    // mix the new pixels with old ones left in the image.
    Clear();
    DrawRecord m;
    m.mode = 2; // OR onto the zeros of empty tiles: a plain copy that keeps zero segments empty
    for (int y = 0; y < height_; ++y) {
        Pixel* line = LoadLine(0, y, width_);
        if (!line)
            continue;
        TTileRowKernels<TBpp>::BltLine(m, img.GetLine(0, y), 0, line, 0, width_);
        WriteLine(0, y, width_);
    }
    return true;
}

// The 1-bit blit takes its row buffer from the draw mode's slot, a negative slot meaning buffer 0.
// Each row is read into it, mixed by BltLine1 and stored from the same buffer. The mode is passed
// by reference because its rect collects the rows written; skipped rows add nothing to it.
RERU_TILE_TEMPLATE
bool RERU_TILE::BltImage(TDrawMode1& m, int x, int y, const CImage1& img, int sx, int sy, int w, int h)
    requires kIs1
{
    TBltClip c{sx, sy, w, h, x, y};
    if (!ClipBlt(img.Width(), img.Height(), width_, height_, c))
        return false;
    Pixel* buffer = LineBuffer(m.slot < 0 ? 0 : m.slot);
    for (int i = 0; i < c.height; ++i) {
        const int row = c.dy + i;
        if (!ReadLine(buffer, c.dx, row, c.width))
            continue;
        BltLine1(m, img.GetLine(0, c.sy + i), c.sx, buffer, c.dx, c.width);
        WriteLineFrom(buffer, c.dx, row, c.width);
        m.rect.AddPoint(c.dx, row);
        m.rect.AddPoint(c.dx + c.width + 1, row);
    }
    return true;
}

RERU_TILE_TEMPLATE
bool RERU_TILE::BltImage(int x, int y, const CImage1& img) requires kIs1
{
    // The mode is local, so the changed area it gathers is dropped; callers who need it use the
    // longer overload.
    TDrawMode1 m;
    return BltImage(m, x, y, img, 0, 0, img.Width(), img.Height());
}

#undef RERU_TILE
#undef RERU_TILE_TEMPLATE

} // namespace reru
