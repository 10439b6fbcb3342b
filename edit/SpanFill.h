#pragma once

// The scanline fill behind the region finders (FloodFill.h): every pixel
// 4-connected to the seed through pixels that belong with it, found on a
// byte per pixel (out, in, reached) held in the mask's own tiles, which the
// reference fills a tile at a time when the fill first reaches that tile.
// Runs are walked and neighbour rows searched eight bytes at a time; tiles
// the region never reaches are never read (nor rendered, for the merged
// picture).

#include <cstddef>
#include <cstdint>

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

// Which pixels of the reference belong with the seed.
class CFillMatcher {
public:
    virtual ~CFillMatcher() = default;
    // out[y * stride + x] for 0 <= x < w, 0 <= y < h becomes 1 where the
    // reference pixel (x0 + x, y0 + y) belongs with the seed, else 0. The
    // rectangle lies inside the canvas and inside one 128 x 128 tile of it.
    // False when the pixels cannot be had; the fill then gives up.
    virtual bool Match(int x0, int y0, int w, int h, uint8_t* out, ptrdiff_t stride) = 0;
};

// Fills the mask with `value` (not 0) over the region of the seed (x, y) on a
// width x height reference, inside the clip when one is given, and with 0
// elsewhere; the mask must have the reference's size. Tiles the mask holds
// are written over where the fill reaches, so a fill can run on memory had
// beforehand. True when the seed lies on the reference and the fill ran to its
// end: a seed outside the clip fills nothing and is done. `limit` > 0 gives
// up (false, what was filled so far written) once the bounding box of the
// region reaches that many pixels. `longest`, when given, receives the
// largest number of runs that waited at once.
bool SpanFill(CFillMatcher& matcher, int width, int height, CImageTile8& mask, int x, int y, uint8_t value,
              const NRECT* clip, int64_t limit, size_t* longest);

} // namespace reru
