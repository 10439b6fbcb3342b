#pragma once

// Filled, anti-aliased discs painted into plain images: the colour picker's
// marker, the view's small handles, hue-ring masks and pattern tiles. They
// follow the circle dabs of the tiled images with a finer corner grid (1/32
// pixel): a pixel is painted fully only when its four corners lie inside,
// otherwise at its sampled coverage. A radius of 3 or less samples every
// pixel of the bounds.

#include "image/CircleInfo.h"
#include "image/Image32.h"
#include "image/Image8.h"

namespace reru {

// False for a radius outside (0, 2000] or a disc that misses the image.
// Reads colour, opacity, antiAlias, subSample, ownBlend, softEdge, hardness
// and noiseThreshold. ownBlend 1 composites source-over with alpha; 0 paints
// only pixels that are not transparent and keeps their alpha.
bool FillCircle32(CImage32& image, double cx, double cy, double radius, const TCircleInfo32& info);
// Mixes the value into the pixels by the strength.
bool FillCircle8(CImage8& image, double cx, double cy, double radius, const TCircleInfo8& info);

// Six discs at one centre, radius x k / 6 for k = 6 down to 1, alternately
// 255 and 0: three bright rings around a dark centre. The last fill's result.
bool DrawRingTarget8(CImage8& image, double cx, double cy, double radius, bool antiAlias);

} // namespace reru
