#pragma once

// The areas the edge-effect steps work on: the pixel rectangle (given, or
// the whole image) clipped to the image, and the tiles it touches.
// Internal to the edge-effect files.

#include <algorithm>

#include "image/Rect.h"

namespace reru::edge_detail {

struct TEdgeArea {
    NRECT pixels; // clipped to the image; empty when nothing is left
    int col0 = 0, row0 = 0, col1 = 0, row1 = 0; // tiles [col0, col1) x [row0, row1)
    bool Empty() const { return pixels.width <= 0 || pixels.height <= 0; }
};

inline TEdgeArea EdgeArea(int width, int height, const NRECT* rect)
{
    TEdgeArea a;
    const NRECT r = rect ? *rect : NRECT(0, 0, width, height);
    const int64_t x0 = std::max<int64_t>(r.x, 0), y0 = std::max<int64_t>(r.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(r.x) + r.width, width);
    const int64_t y1 = std::min<int64_t>(int64_t(r.y) + r.height, height);
    if (x0 >= x1 || y0 >= y1)
        return a;
    a.pixels = NRECT(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
    a.col0 = int(x0 >> 7);
    a.row0 = int(y0 >> 7);
    a.col1 = int((x1 + 127) >> 7);
    a.row1 = int((y1 + 127) >> 7);
    return a;
}

// The part [x0, x1) x [y0, y1) of tile (col, row) that lies in the pixels.
struct TTileSpan {
    int x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

inline TTileSpan TileSpan(const NRECT& pixels, int col, int row)
{
    return {std::max(pixels.x, col * 128), std::max(pixels.y, row * 128),
            std::min(pixels.x + pixels.width, col * 128 + 128), std::min(pixels.y + pixels.height, row * 128 + 128)};
}

} // namespace reru::edge_detail
