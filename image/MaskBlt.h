#pragma once

// Whole-mask blits between plain images of different depths.

#include "image/DrawMode.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"

namespace reru {

// The whole 1-bit image at (0, 0) of the 8-bit one, clipped, row by row
// through the 1-to-8 span kernel: mode 0 writes set bits as 255 and clear
// bits as 0, mode 2 writes only the set bits. False when nothing overlaps.
bool BltMask1To8(const TDrawMode8& mode, CImage8& dst, const CImage1& src);

// The whole coverage image at (x, y) of the colour image, clipped, row by row
// through the coverage-to-colour span kernel: with mode 39 each coverage
// value is the opacity of the record's colour, composited normally (a
// transparent pixel takes the colour with the coverage as alpha). False when
// nothing overlaps.
bool BltMask8To32(const TDrawMode& mode, CImage32& dst, int x, int y, const CImage8& src);

// The whole 8-bit image at (0, 0) of another, clipped, row by row through the
// 8-bit span kernel of the record's mode (mode 8 multiplies). False when
// nothing overlaps.
bool BltImage8(const TDrawMode8& mode, CImage8& dst, const CImage8& src);

} // namespace reru
