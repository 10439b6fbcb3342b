#pragma once
// A layer's plane put onto a canvas-sized tiled image of the same depth at the layer's offset in
// pixels, for writing a single layer as a picture. Offsets that are whole tiles copy tiles (and
// fill values) as they are; any other offset moves the pixels row by row, so the picture lands
// where the layer shows on the canvas. Parts outside the target are dropped; target areas the
// layer does not cover keep the target's fill.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "image/ImageTile.h"

namespace reru {

template <class TTile>
bool PlaceAtOffset(TTile& target, const TTile& source, int ofsx, int ofsy)
{
    constexpr int kTile = TTile::kTileSize;
    if (ofsx % kTile == 0 && ofsy % kTile == 0) {
        bool ok = true;
        const int col0 = ofsx / kTile, row0 = ofsy / kTile;
        for (int r = 0; r < source.TileCountY(); ++r)
            for (int c = 0; c < source.TileCountX(); ++c)
                if (target.IsTileInGrid(col0 + c, row0 + r))
                    ok = target.CopyTile(col0 + c, row0 + r, source, c, r) && ok;
        return ok;
    }

    using Pixel = typename TTile::Pixel;
    const size_t sourceBytes = size_t(source.TileCountX()) * TTile::kSegmentBytes;
    const size_t targetBytes = size_t(target.TileCountX()) * TTile::kSegmentBytes;
    std::unique_ptr<uint8_t[]> in(new (std::nothrow) uint8_t[sourceBytes + 8]);
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[targetBytes + 8]);
    if (!in || !out)
        return false;
    // Target columns the layer covers.
    const int x0 = std::max(0, ofsx);
    const int x1 = int(std::min<int64_t>(target.Width(), int64_t(ofsx) + source.Width()));
    const int y0 = std::max(0, ofsy);
    const int y1 = int(std::min<int64_t>(target.Height(), int64_t(ofsy) + source.Height()));
    if (x0 >= x1 || y0 >= y1)
        return true;
    bool ok = true;
    for (int y = y0; y < y1; ++y) {
        if (!target.ReadLine(reinterpret_cast<Pixel*>(out.get()), 0, y, target.Width()) ||
            !source.ReadLine(reinterpret_cast<Pixel*>(in.get()), 0, y - ofsy, source.Width())) {
            ok = false;
            continue;
        }
        if constexpr (TTile::kIs1) {
            for (int x = x0; x < x1; ++x) {
                const int sx = x - ofsx;
                const bool set = (in[sx >> 3] >> (sx & 7)) & 1;
                if (set)
                    out[x >> 3] = uint8_t(out[x >> 3] | (1u << (x & 7)));
                else
                    out[x >> 3] = uint8_t(out[x >> 3] & ~(1u << (x & 7)));
            }
        } else {
            std::memcpy(out.get() + size_t(x0) * sizeof(Pixel), in.get() + size_t(x0 - ofsx) * sizeof(Pixel),
                        size_t(x1 - x0) * sizeof(Pixel));
        }
        target.WriteLineFrom(reinterpret_cast<const Pixel*>(out.get()), 0, y, target.Width());
    }
    return ok;
}

} // namespace reru
