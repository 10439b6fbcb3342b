#pragma once

// Whole-mask blits between plain images of different depths.

#include "image/DrawMode.h"
#include "image/Image1.h"
#include "image/Image8.h"

namespace reru {

// The whole 1-bit image at (0, 0) of the 8-bit one, clipped, row by row
// through the 1-to-8 span kernel: mode 0 writes set bits as 255 and clear
// bits as 0, mode 2 writes only the set bits. False when nothing overlaps.
bool BltMask1To8(const TDrawMode8& mode, CImage8& dst, const CImage1& src);

} // namespace reru
