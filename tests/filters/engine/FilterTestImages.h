#pragma once

// Pictures for the filter tests: random layers with the things that trip
// filters up (rows and columns of nothing, transparent pixels that still
// carry colour, half-transparent paint, tiles held only as a fill value),
// and helpers to compare and count.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "image/ImageTile.h"
#include "image/Rect.h"
#include "tests/image/ImageTestSupport.h"

namespace reru::test {

inline uint32_t RandomPixel32(std::mt19937& rng)
{
    const uint32_t colour = rng() & 0xFFFFFF;
    switch (rng() % 10) {
    case 0:
    case 1:
    case 2:
        return 0;
    case 3:
        return colour; // transparent, yet with colour bytes
    case 4:
    case 5:
        return ((rng() % 254 + 1) << 24) | colour;
    default:
        return 0xFF000000u | colour;
    }
}

// A w x h layer: random paint, a band of empty rows and one of empty
// columns, and one tile of the grid held as a non-zero fill value.
inline void MakeRandomLayer(CImageTile32& img, int w, int h, uint32_t seed)
{
    std::mt19937 rng(seed);
    img.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!(y >= h / 3 && y < h / 3 + 5) && !(x >= w / 2 && x < w / 2 + 7))
                img.SetPixel(x, y, RandomPixel32(rng));
    if (img.TileCountX() > 1 && img.TileCountY() > 1)
        img.FillTile(1, 1, 0xC0406080);
}

inline void MakeRandomLayer(CImageTile8& img, int w, int h, uint32_t seed)
{
    std::mt19937 rng(seed);
    img.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!(y >= h / 3 && y < h / 3 + 5) && !(x >= w / 2 && x < w / 2 + 7) && rng() % 3)
                img.SetPixel(x, y, uint8_t(rng() % 3 == 0 ? rng() % 4 : rng()));
    if (img.TileCountX() > 1 && img.TileCountY() > 1)
        img.FillTile(1, 1, 0x90);
}

// A soft-edged mask over part of a canvas, with a whole tile held as fill 255.
inline void MakeRandomMask(CImageTile8& mask, int w, int h, uint32_t seed)
{
    std::mt19937 rng(seed);
    mask.Resize(w, h);
    for (int y = h / 5; y < h * 4 / 5; ++y)
        for (int x = w / 6; x < w * 5 / 6; ++x)
            mask.SetPixel(x, y, uint8_t(rng() % 4 == 0 ? 0 : rng() % 2 ? 255 : rng()));
    if (mask.TileCountX() > 2)
        mask.FillTile(2, 0, 255);
}

// Index of the first pixel where two images differ, as "x,y a b", or "".
template <class TTile>
std::string FirstDifference(const TTile& a, const TTile& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(a.GetPixel(x, y)) + " " +
                       std::to_string(b.GetPixel(x, y));
    return "";
}

template <class TTile>
int TilesWithPixels(const TTile& img)
{
    int n = 0;
    for (int r = 0; r < img.TileCountY(); ++r)
        for (int c = 0; c < img.TileCountX(); ++c)
            n += img.HasTileImage(c, r);
    return n;
}

} // namespace reru::test
