/*
 * Counts tiles around a grid position and samples pixels at 16.16 fixed-point positions. The upper
 * 16 bits of a coordinate pick the texel and the next 8 give the mixing weight, so 0x28000 is
 * texel 2 with weight 128. The 8-bit and 32-bit samplers read their texels with GetPixel and hand
 * them to a mixer for that depth, while 1-bit images take a single texel unmixed. Only the colour
 * blend writes.
 */
#pragma once

// Inline definitions of the tiled image's neighbourhood counts, checked
// reads, bilinear samplers and colour blend. They sit in pixel loops that run
// on worker threads, so they keep no shared state and are defined where the
// compiler can inline them. Included at the end of ImageTile.h.

#include "image/ImageTile.h"
#include "image/Samplers.h"

namespace reru {

#define RERU_TILE_TEMPLATE template <class TImage, int TileSize, class TBpp, class TBpp2>
#define RERU_TILE CImageTile<TImage, TileSize, TBpp, TBpp2>

// The block is 2k + 1 tiles on a side with the centre included, so k = 1 looks at 9 positions.
// Positions off the grid are not filtered here, which leaves it to IsTileExist to accept them.
RERU_TILE_TEMPLATE
inline int RERU_TILE::CountTilesAround(int col, int row, int k) const
{
    int n = 0;
    for (int r = row - k; r <= row + k; ++r)
        for (int c = col - k; c <= col + k; ++c)
            if (IsTileExist(c, r))
                ++n;
    return n;
}

RERU_TILE_TEMPLATE
inline int RERU_TILE::CountAllocatedTilesAround(int col, int row, int k) const
{
    int n = 0;
    for (int r = row - k; r <= row + k; ++r)
        for (int c = col - k; c <= col + k; ++c)
            if (HasTileImage(c, r))
                ++n;
    return n;
}

RERU_TILE_TEMPLATE
inline typename RERU_TILE::Pixel RERU_TILE::GetPixelChecked(int x, int y, bool& inside) const
{
    inside = Contains(x, y);
    return inside ? GetPixel(x, y) : Pixel(0);
}

RERU_TILE_TEMPLATE
inline bool RERU_TILE::GetPixelBilinear(int x, int y, Pixel& out) const requires(kIs8 || kIs32)
{
    const int x0 = x >> 16;
    const int y0 = y >> 16;
    out = 0;
    // Texel -1 is let through because its right or lower neighbour is the first one in the image.
    // At x = -0x8000, half a pixel left of the image, x0 is -1 and the weight is 128, so column 0
    // still contributes half.
    if (x0 < -1 || y0 < -1 || x0 >= width_ || y0 >= height_)
        return false;
    const Pixel texel[4] = {GetPixel(x0, y0), GetPixel(x0 + 1, y0), GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1)};
    if constexpr (kIs32)
        out = BilinearMix32(texel, (x >> 8) & 0xFF, (y >> 8) & 0xFF);
    else
        out = BilinearMix8(texel, (x >> 8) & 0xFF, (y >> 8) & 0xFF);
    return true;
}

RERU_TILE_TEMPLATE
inline bool RERU_TILE::GetPixelBilinear(int x, int y, Pixel& out) const requires kIs1
{
    const int x0 = x >> 16;
    const int y0 = y >> 16;
    out = 0;
    if (x0 < -1 || y0 < -1 || x0 >= width_ || y0 >= height_)
        return false;
    // The bounds are those of the mixing version, so both report the same positions as covered,
    // but here only the texel at x0, y0 is taken.
    out = GetPixel(x0, y0);
    return true;
}

RERU_TILE_TEMPLATE
inline void RERU_TILE::GetPixelBilinearWrap(int x, int y, Pixel& out) const requires(kIs8 || kIs32)
{
    out = 0;
    // An empty image has no texel to wrap to, so out stays 0.
    if (width_ <= 0 || height_ <= 0)
        return;
    // A 16.16 position's texel lies in -32768 .. 32767, so its neighbour fits an int.
    const int x0 = x >> 16;
    const int y0 = y >> 16;
    // Each neighbour is wrapped by itself: in an image 10 wide, texel 9 mixes with column 0 and
    // not with a column outside.
    const int xa = WrapTexel(x0, width_), xb = WrapTexel(x0 + 1, width_);
    const int ya = WrapTexel(y0, height_), yb = WrapTexel(y0 + 1, height_);
    const Pixel texel[4] = {GetPixel(xa, ya), GetPixel(xb, ya), GetPixel(xa, yb), GetPixel(xb, yb)};
    if constexpr (kIs32)
        out = BilinearMix32(texel, (x >> 8) & 0xFF, (y >> 8) & 0xFF);
    else
        out = BilinearMix8(texel, (x >> 8) & 0xFF, (y >> 8) & 0xFF);
}

RERU_TILE_TEMPLATE
inline void RERU_TILE::GetPixelBicubic(int x, int y, Pixel& out, bool wrap) const requires(kIs8 || kIs32)
{
    // The shared bicubic sampler knows nothing of tiles; this callback is its only way to the
    // pixels.
    auto get = [this](int tx, int ty) { return GetPixel(tx, ty); };
    if constexpr (kIs32)
        out = SampleBicubic<Pixel>(x, y, width_, height_, wrap, get, CubicInterpolate32);
    else
        out = SampleBicubic<Pixel>(x, y, width_, height_, wrap, get, CubicInterpolate8);
}

RERU_TILE_TEMPLATE
inline void RERU_TILE::GetPixelBicubic(int x, int y, Pixel& out, bool /*wrap*/) const requires kIs1
{
    out = GetPixel(x >> 16, y >> 16);
}

RERU_TILE_TEMPLATE
inline void RERU_TILE::BlendPixelColor(int x, int y, uint32_t colour, uint8_t opacity) requires kIs32
{
    TImage* tile = TileForWrite(x, y, colour);
    if (!tile)
        return;
    // Splits the colour from the low byte up, so 0x80FF4020 gives 20, 40, FF, 80 in hex, the order
    // in which the pixel's own bytes are handed to the blend.
    const uint8_t s[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24)};
    BlendNormal(reinterpret_cast<uint8_t*>(tile->PixelAtUnchecked(x & (TileSize - 1), y & (TileSize - 1))), s,
                opacity);
}

#undef RERU_TILE
#undef RERU_TILE_TEMPLATE

} // namespace reru
