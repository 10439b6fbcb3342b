#pragma once

// Reading and writing a span of one row of a tiled image straight through
// its tiles, for engines that keep rows in buffers of their own. A span
// stays inside the image. Stores create a tile only where a value differs
// from what the tile's fill value already holds, and touch no tile outside
// the row's tile row, so workers on different tile rows never meet.

#include <algorithm>
#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

// Pixels [x0, x1) of row y into out[0 .. x1 - x0).
template <class TTile>
void LoadRowSpan(const TTile& img, int y, int x0, int x1, typename TTile::Pixel* out)
{
    using Pixel = typename TTile::Pixel;
    const int row = y >> 7;
    for (int col = x0 >> 7; col <= (x1 - 1) >> 7; ++col) {
        const int s0 = std::max(x0, col * 128), s1 = std::min(x1, col * 128 + 128);
        Pixel fill;
        const auto* tile = img.GetTileOrFill(col, row, fill);
        Pixel* dst = out + (s0 - x0);
        if (tile)
            std::copy_n(tile->PixelAtUnchecked(s0 & 127, y & 127), s1 - s0, dst);
        else
            std::fill_n(dst, s1 - s0, fill);
    }
}

// Pixels [x0, x1) of row y from values[0 .. x1 - x0); with a keep list,
// only those i with keep[i] set. A tile that cannot be created is skipped.
template <class TTile>
void StoreRowSpan(TTile& img, int y, int x0, int x1, const typename TTile::Pixel* values,
                  const uint8_t* keep = nullptr)
{
    using Pixel = typename TTile::Pixel;
    const int row = y >> 7;
    for (int col = x0 >> 7; col <= (x1 - 1) >> 7; ++col) {
        const int s0 = std::max(x0, col * 128), s1 = std::min(x1, col * 128 + 128);
        Pixel fill;
        auto* tile = img.GetTileOrFill(col, row, fill);
        if (!tile) {
            bool differs = false;
            for (int x = s0; x < s1 && !differs; ++x)
                differs = (!keep || keep[x - x0]) && values[x - x0] != fill;
            if (!differs || !(tile = img.AllocTile(col, row)))
                continue;
        }
        Pixel* dst = tile->PixelAtUnchecked(s0 & 127, y & 127);
        if (!keep) {
            std::copy(values + (s0 - x0), values + (s1 - x0), dst);
            continue;
        }
        for (int x = s0; x < s1; ++x)
            if (keep[x - x0])
                dst[x - s0] = values[x - x0];
    }
}

// True when some tile under [x0, x1) of row y has pixels or a non-zero fill.
template <class TTile>
bool RowSpanHasContent(const TTile& img, int y, int x0, int x1)
{
    const int row = y >> 7;
    for (int col = x0 >> 7; col <= (x1 - 1) >> 7; ++col)
        if (img.IsTileExist(col, row))
            return true;
    return false;
}

} // namespace reru
