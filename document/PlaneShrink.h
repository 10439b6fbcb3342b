#pragma once

// Drawing an area of a tiled plane, reduced, into a small plain image: the
// area (x, y, w, h) of a plane of size (sw, sh) lands on the destination
// rectangle (trunc(x dw / sw), trunc(y dh / sh), trunc(w dw / sw) + 1,
// trunc(h dh / sh) + 1) of a (dw, dh) image, clipped. The source step per
// destination pixel is the size ratio in 16.16 fixed point; with smoothing
// and both steps above one half a pixel is the area average of its source
// footprint, otherwise the nearest source pixel.

#include "image/Image8.h"
#include "image/ImageTile.h"

namespace reru {

void ShrinkPlaneToImage8(CImage8& dst, const CImageTile8& plane, int x, int y, int w, int h, bool smooth);

} // namespace reru
