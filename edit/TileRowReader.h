#pragma once

// In-place reading of one row of a tiled image for the pixel walks of the
// fills: the segment of the tile under the last column read is kept, so a
// walk along the row costs a tile lookup only when it crosses into the next
// tile. Nothing is copied and nothing is created.

#include "image/ImageTile.h"

namespace reru {

template <class TTile>
struct TTileRowReader {
    using Pixel = typename TTile::Pixel;
    static constexpr int kTile = TTile::kTileSize;

    const TTile* image = nullptr;
    int y = 0;
    mutable int col = -1;
    mutable const Pixel* segment = nullptr;
    mutable Pixel fill = 0;

    TTileRowReader() = default;
    // Row y of the image; a row outside it is not valid.
    TTileRowReader(const TTile& source, int row)
    {
        if (row >= 0 && row < source.Height()) {
            image = &source;
            y = row;
        }
    }

    bool Valid() const { return image != nullptr; }
    // Pixel x (1 bit: 0 or 1); the caller keeps x inside the image.
    Pixel Get(int x) const
    {
        const int c = x / kTile;
        if (c != col) {
            col = c;
            segment = image->PeekPixelAddress(c * kTile, y, fill);
        }
        if constexpr (TTile::kIs1)
            return segment ? Pixel((segment[(x % kTile) >> 3] >> (x & 7)) & 1) : fill;
        else
            return segment ? segment[x % kTile] : fill;
    }
    // As Get, 0 outside the image or for a row that is not valid.
    Pixel At(int x) const { return image && x >= 0 && x < image->Width() ? Get(x) : Pixel(0); }
};

} // namespace reru
