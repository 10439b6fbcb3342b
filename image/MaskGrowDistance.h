#pragma once

// The disc grow and shrink of 1-bit masks by distances, at a cost per pixel
// that does not depend on the radius (MaskGrowDistance.cpp). A part of the
// round forms of MaskGrow.h, which choose it for the larger radii.

#include "image/ImageTile.h"

namespace reru {

// Tiles c0 .. c1 - 1 of tile row `row` of dst become the disc grow (grow
// true) or shrink of src by r, pixels outside the image reading 0: a pixel
// is 1 after a grow when a 1 of src lies within the disc around it, and 1
// after a shrink when no 0 (nor the outside) does. The disc is the one of
// MaskGrow.h, so the bytes equal those of the sliding-disc kernel. The tiles
// must exist in dst; src and dst have one size; 0 < r <= kMaxMaskRadius.
// Only rows and bytes of the tiles that hold image pixels are written.
void DiscDistanceTiles1(const CImageTile1& src, CImageTile1& dst, int row, int c0, int c1, int r, bool grow);

// Frees the work memory of the calling thread when it grew past a few
// megabytes (a large radius on a wide image).
void TrimDiscDistanceScratch();

} // namespace reru
