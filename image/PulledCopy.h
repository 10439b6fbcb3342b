#pragma once

// A tiled image copied a tile per work item on the worker runner
// (PulledWork.h): the copy's fresh memory is touched by all the workers at
// once, and a copy of a large layer, which takes a good part of a second on
// a slow machine, tells the progress callback between its batches.

#include <atomic>
#include <cstddef>

#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "image/PulledWork.h"

namespace reru {

// dst becomes a copy of src, as dst.Copy(src) makes it. False when a tile
// could not be had.
template <class TTile>
bool CopyTilesPulled(const TTile& src, TTile& dst, TProgressFunc progress)
{
    if (&src == &dst)
        return true;
    if (!dst.Resize(src.Width(), src.Height()))
        return false;
    const int cols = src.TileCountX();
    const size_t n = size_t(cols) * size_t(src.TileCountY());
    std::atomic<bool> ok{true};
    const bool ran = RunPulled(n, progress, [&](size_t i) {
        const int col = int(i % size_t(cols)), row = int(i / size_t(cols));
        if (!dst.CopyTile(col, row, src, col, row))
            ok = false;
    });
    return ran && ok;
}

} // namespace reru
