#pragma once

// Refresh of the reduced levels of a 1-bit plane over a changed rectangle.
// Level 1 holds the 8-bit coverage of each 2 x 2 block of the plane (64 per
// set pixel, 255 for four), each deeper level the mean of four level pixels.

#include "image/MipmapTile.h"

namespace reru {

// For level step i (0 .. 6) the rectangle, clipped to the plane, is grown
// outward to multiples of 2^(i + 1) and divided by 2^i, and level i is
// reduced into level i + 1 over that area: pixel pair by pixel pair for a
// small area, else whole source tiles, a tile without pixels or with one
// value everywhere filling its quarter of the next level's tile. False
// without a bound plane or when the rectangle misses it.
bool UpdateMipmap1Rect(CMangaMipmap1& mipmap, int x, int y, int w, int h);

} // namespace reru
