#pragma once
// The scaled blit of a whole tiled picture into a plain picture, as printing at another
// resolution than the document's needs it: nearest neighbour in 16.16 fixed point.

#include "image/DrawMode.h"
#include "image/Image32.h"
#include "image/ImageTile.h"

namespace reru {

// The source (0, 0, width, height) mapped onto the destination rectangle (x, y, w, h), clipped to
// the destination. Mode 0 copies; mode 6 blends the source over the destination with the source
// alpha times the record's opacity and keeps the destination alpha, and skips source rows whose
// tiles hold nothing. A rectangle of no width or height, and sources too large for 16.16 steps,
// draw nothing and give false.
bool StretchTile32(const TDrawMode& m, CImage32& destination, double x, double y, double width, double height,
                   const CImageTile32& source);
// The same from a picture of 8-bit ink, each pixel read as black whose alpha is its ink (what the
// picture flattens to as the one layer of a page on a transparent background).
bool StretchInk(const TDrawMode& m, CImage32& destination, double x, double y, double width, double height,
                const CImageTile8& ink);

}  // namespace reru
