#include "document/Mipmap1Rect.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "image/BlendModes.h"
#include "image/Clipping.h"
#include "image/Rect.h"
#include "image/PictureChanges.h"

namespace reru {

namespace {

constexpr int kTile = 128;
constexpr int kHalf = 64;

uint8_t Coverage(int bits) { return bits == 4 ? 255 : uint8_t(bits * 64); }

// The level value of the 2 x 2 block at (x, y) of a tiled source.
uint8_t BlockValue(const CImageTile1& src, int x, int y)
{
    return Coverage(src.GetPixel(x, y) + src.GetPixel(x + 1, y) + src.GetPixel(x, y + 1) + src.GetPixel(x + 1, y + 1));
}

uint8_t BlockValue(const CImageTile8& src, int x, int y) { return src.GetAverage2x2(x, y); }

// The level value of a tile without pixels, or of one with one value.
uint8_t UniformValue(const CImageTile1&, uint8_t v) { return (v & 1) ? 255 : 0; }
uint8_t UniformValue(const CImageTile8&, uint8_t v) { return v; }

// The level values of row y (even) of a source tile image, for the block
// columns 0 .. n - 1.
void ReduceRow(const CImage1& tile, int y, uint8_t* out, int n)
{
    const uint8_t* r0 = tile.Pixels() + y * tile.Stride();
    const uint8_t* r1 = r0 + tile.Stride();
    for (int i = 0; i < n; ++i) {
        const int shift = (2 * i) & 7;
        const int byte = (2 * i) >> 3;
        const int bits = ((r0[byte] >> shift) & 1) + ((r0[byte] >> (shift + 1)) & 1) + ((r1[byte] >> shift) & 1) +
                         ((r1[byte] >> (shift + 1)) & 1);
        out[i] = Coverage(bits);
    }
}

void ReduceRow(const CImage8& tile, int y, uint8_t* out, int n)
{
    const uint8_t* p = tile.PixelAtUnchecked(0, y);
    for (int i = 0; i < n; ++i)
        out[i] = Average2x2_8(p + 2 * i, kTile);
}

// Writes the quarter of level tile (c / 2, r / 2) that source tile (c, r)
// reduces to, clipped to the level; a tile is created only for values its
// fill does not already show.
template <class TSrcImage>
void ReduceTile(CImageTile8& dst, int c, int r, const TSrcImage& tile)
{
    const int dc = c / 2, dr = r / 2;
    if (!dst.IsTileInGrid(dc, dr))
        return;
    const int ox = (c & 1) * kHalf, oy = (r & 1) * kHalf;
    const int maxX = std::min(kHalf, dst.Width() - c * kHalf);
    const int maxY = std::min(kHalf, dst.Height() - r * kHalf);
    if (maxX <= 0 || maxY <= 0)
        return;
    uint8_t fill = 0;
    CImage8* out = dst.GetTileOrFill(dc, dr, fill);
    uint8_t row[kHalf];
    for (int y = 0; y < maxY; ++y) {
        ReduceRow(tile, 2 * y, row, maxX);
        if (!out) {
            if (std::all_of(row, row + maxX, [fill](uint8_t v) { return v == fill; }))
                continue;
            out = dst.AllocTile(dc, dr);
            if (!out)
                return;
        }
        std::copy(row, row + maxX, out->PixelAtUnchecked(ox, oy + y));
    }
}

// Sets the quarter of a level tile under source tile (c, r) to one value.
void FillQuarter(CImageTile8& dst, int c, int r, uint8_t value)
{
    const int dc = c / 2, dr = r / 2;
    if (!dst.IsTileInGrid(dc, dr))
        return;
    const int maxX = std::min(kHalf, dst.Width() - c * kHalf);
    const int maxY = std::min(kHalf, dst.Height() - r * kHalf);
    if (maxX <= 0 || maxY <= 0)
        return;
    uint8_t fill = 0;
    CImage8* out = dst.GetTileOrFill(dc, dr, fill);
    if (!out) {
        if (fill == value)
            return;
        out = dst.AllocTile(dc, dr);
        if (!out)
            return;
    }
    const int ox = (c & 1) * kHalf, oy = (r & 1) * kHalf;
    for (int y = 0; y < maxY; ++y)
        std::fill_n(out->PixelAtUnchecked(ox, oy + y), maxX, value);
}

// Reduces the area r of the source level (even corners) into the next level.
template <class TSrc>
void ReduceArea(CImageTile8& dst, const TSrc& src, NRECT r)
{
    if (!ClipRect(src.Width(), src.Height(), r))
        return;
    r.width = std::max(r.width, 2);
    r.height = std::max(r.height, 2);
    if (r.width + r.height < 256) {
        for (int y = r.y; y < r.y + r.height; y += 2)
            for (int x = r.x; x < r.x + r.width; x += 2)
                dst.SetPixel(x / 2, y / 2, BlockValue(src, x, y));
        return;
    }
    r.ExpandToGridXY(kTile, kTile);
    r.Divide(kTile);
    const int rowEnd = std::min(r.y + r.height, src.TileCountY());
    const int colEnd = std::min(r.x + r.width, src.TileCountX());
    for (int t = std::max(r.y, 0); t < rowEnd; ++t)
        for (int c = std::max(r.x, 0); c < colEnd; ++c) {
            typename TSrc::Pixel fill{};
            const auto* img = src.GetTileOrFill(c, t, fill);
            typename TSrc::Pixel u = fill;
            if (img && !img->IsUniform(u))
                ReduceTile(dst, c, t, *img);
            else
                FillQuarter(dst, c, t, UniformValue(src, u));
        }
}

} // namespace

bool UpdateMipmap1Rect(CMangaMipmap1& mipmap, int x, int y, int w, int h)
{
    NotePictureChange();
    const CImageTile1* base = mipmap.Source();
    if (!base)
        return false;
    NRECT clipped(x, y, w, h);
    if (!ClipRect(base->Width(), base->Height(), clipped))
        return false;
    for (int i = 0; i < CMangaMipmap1::kLevels; ++i) {
        NRECT r = clipped;
        r.ExpandToGrid(2 << i);
        r.Divide(1 << i);
        CImageTile8* dst = mipmap.Level(i + 1);
        if (!dst)
            break;
        if (i == 0)
            ReduceArea(*dst, *base, r);
        else
            ReduceArea(*dst, static_cast<const CImageTile8&>(*mipmap.Level(i)), r);
    }
    return true;
}

} // namespace reru
