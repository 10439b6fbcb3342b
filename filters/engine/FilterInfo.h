#pragma once

// The filter target record: what every filter engine is told about the
// pixels it may change. Engines work in the target image's own coordinates;
// the selection mask lives in canvas coordinates, so the image's offset on
// the canvas places the mask over it.

#include <cstdint>

#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CFilterInfo {
public:
    CFilterInfo() = default;

    // Fill the record for a whole layer: the callback and both offsets; the
    // mask only when it selects something (a tile with pixels, or a tile
    // held as a non-zero fill value); the work rectangle is the image, or,
    // with a mask, the mask's tile bounds moved into image coordinates. The
    // rectangle is not clipped to the image.
    void Setup32(const CImageTile32& image, int offsetX, int offsetY, const CImageTile8* mask,
                 TProgressFunc progress);
    void Setup8(const CImageTile8& image, int offsetX, int offsetY, const CImageTile8* mask,
                TProgressFunc progress);
    void Setup1(const CImageTile1& image, int offsetX, int offsetY, const CImageTile8* mask,
                TProgressFunc progress);

    // Selection value for target pixel (x, y): 255 without a mask.
    uint8_t MaskAt(int x, int y) const { return mask ? mask->GetPixel(x + offsetX, y + offsetY) : 255; }

    TProgressFunc progress = nullptr;
    NRECT rect;
    const CImageTile8* mask = nullptr;
    int offsetX = 0;
    int offsetY = 0;

private:
    void Setup(int width, int height, int offsetX, int offsetY, const CImageTile8* mask, TProgressFunc progress);
};

// The tiles an engine visits for a work rectangle, in tile units: x and y
// the first column and row (the rectangle's corner divided by 128, truncated
// toward zero), width and height the column and row counts, two more than
// the rectangle spans so that a rectangle off the tile grid is covered.
// Tiles of the range that lie off the image's grid are skipped by callers.
NRECT FilterTileRange(const NRECT& rect);

} // namespace reru
