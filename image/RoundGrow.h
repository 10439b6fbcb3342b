#pragma once

// Grey-scale growing of a plain 8-bit image over a disc, the outline of
// rendered text among its users.

#include "image/Image8.h"

namespace reru {

// Every pixel becomes the largest value within the disc of radius r around
// it; pixels outside the image count as 0. The disc's row dy (-r .. r)
// reaches c = trunc(sqrt(r x r - dy x dy)) pixels to either side. A radius
// of 0 or less leaves the image as it is. False, with the image unchanged,
// when the work memory cannot be had.
bool ExtendImageRound8(CImage8& image, int r);

} // namespace reru
