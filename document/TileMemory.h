#pragma once

// Pixel memory that tiled images hold: only tiles with pixels count, a tile
// without pixels standing for its fill value at no cost.

#include <cstdint>

namespace reru {

template <class TTile>
int CountTileImages(const TTile& image)
{
    int n = 0;
    for (int row = 0; row < image.TileCountY(); ++row)
        for (int col = 0; col < image.TileCountX(); ++col)
            n += image.HasTileImage(col, row) ? 1 : 0;
    return n;
}

// Bytes of one tile's pixels: 128 rows of one segment.
template <class TTile>
constexpr uint64_t TileImageBytes()
{
    return uint64_t(TTile::kSegmentBytes) * TTile::kTileSize;
}

template <class TTile>
uint64_t TilePixelBytes(const TTile& image)
{
    return uint64_t(CountTileImages(image)) * TileImageBytes<TTile>();
}

} // namespace reru
