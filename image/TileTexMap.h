#pragma once

// Drawing whole tiled 32-bit images onto others: a plain clipped blit under
// a draw mode, and a texture-mapped draw that scales and rotates the source
// about a centre. Also the point-in-polygon test the placed pictures and
// frames of a layer use for hit tests.

#include <vector>

#include "image/DrawMode.h"
#include "image/Geometry.h"
#include "image/ImageTile.h"
#include "image/TexMap.h"
#include "image/Vector2.h"

namespace reru {

// The whole source with its top-left at (x, y) under mode (39 puts it over
// the destination with its alpha); clipped. False when nothing is drawn.
bool BltTile32To32(CImageTile32& destination, const TDrawMode& mode, int x, int y, const CImageTile32& source);

// The source centred on (cx, cy), scaled by (sx, sy) and rotated by angle
// (radians, clockwise on screen since y runs down), put over the destination
// with info.opacity. Sampling 0 takes the nearest pixel, anything else
// filters the four nearest ones. False when nothing can be drawn (empty
// source, a zero or non-finite scale, or the result wholly outside).
bool DrawTileTexMap32(CImageTile32& destination, double cx, double cy, double angle, double sx, double sy,
                      const CImageTile32& source, const CTexMapInfo& info);

} // namespace reru
