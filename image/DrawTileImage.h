#pragma once

// A tiled image of 32, 8 or 1 bits drawn into a plain 32-bit picture under a
// draw-mode record: the compositor's strips, the view's work images and the
// dialogs' samples. 8- and 1-bit images paint the record's colour through
// their coverage. Rows are read through the row buffer of the record's
// worker slot and rows without tiles are skipped when the mode needs a
// source (BltRect.h); the record's rectangle grows by the rows written.
// False when clipping leaves nothing.

#include <type_traits>

#include "image/BltRect.h"
#include "image/Image32.h"
#include "image/ImageTile.h"

namespace reru {

template <class TTile>
bool DrawTileImageRect(TDrawMode& m, CImage32& dst, int x, int y, const TTile& src, int sx, int sy, int width,
                       int height)
{
    static_assert(std::is_same_v<TTile, CImageTile32> || std::is_same_v<TTile, CImageTile8> ||
                      std::is_same_v<TTile, CImageTile1>,
                  "a 32-, 8- or 1-bit tiled image");
    return BltRect<CImage32, TTile>(m, dst, x, y, src, sx, sy, width, height);
}

template <class TTile>
bool DrawTileImage(TDrawMode& m, CImage32& dst, int x, int y, const TTile& src)
{
    return DrawTileImageRect<TTile>(m, dst, x, y, src, 0, 0, src.Width(), src.Height());
}

} // namespace reru
