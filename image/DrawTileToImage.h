#pragma once

// The 32-bit forms of DrawTileImage under the names the brush preview, the view and the layer
// thumbnails use: a tiled 32-bit image drawn into a plain one under a draw-mode record, clipped
// to both.

#include "image/DrawMode.h"
#include "image/Image32.h"
#include "image/ImageTile.h"

namespace reru {

// The whole tiled image with its top-left corner at (x, y) of the plain one. False when
// nothing of it lands inside.
bool DrawTile32ToImage(TDrawMode& m, CImage32& image, int x, int y, const CImageTile32& tile);
// The rectangle (sx, sy, width, height) of the tiled image at (x, y).
bool DrawTile32ToImageRect(TDrawMode& m, CImage32& image, int x, int y, const CImageTile32& tile, int sx, int sy,
                           int width, int height);

} // namespace reru
