#pragma once

// The gap-closing fill: a region that does not leak through openings in
// line art up to about twice the gap width, and still paints the openings
// it stops at, so no unpainted seam is left in them.
//
// The barrier holds 255 where the reference differs from the seed (see
// FloodFill.h); the result mask receives 255 over the region. Both have the
// reference's size.

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

// Fills the result mask from the seed. The barrier is consumed (left
// empty). False, with nothing done, for a gap width below 1 or beyond the
// reach of the mask grow, a seed outside the barrier, masks of different
// sizes or a work mask that cannot be had.
bool FillGapClosing(int x, int y, const NRECT* clip, CImageTile8& barrier, CImageTile8& result, int gap);

// The last stage: the region of pixels equal to the barrier's value at the
// seed, kept inside the allowed area (non-zero), stopping where the gap
// pixels are set; then the gap pixels it stopped at are filled as a second
// region of their own. False for a seed outside the barrier.
bool FillAcrossGaps(const CImageTile8& barrier, const CImageTile8& gaps, const CImageTile8& allowed,
                    CImageTile8& result, int x, int y, uint8_t value, const NRECT* clip);

} // namespace reru
