#pragma once

// Radial blur: every pixel becomes the plain mean of the pixels on the line
// through it and a centre, over a length that grows with its distance from
// the centre, as for a zoom burst. Taps lie half a pixel apart in 16.16
// fixed point; those outside the image are left out. Colour is weighted by
// alpha. The pixel at the centre keeps its value.
//
// One work item per 128 x 128 tile of the target that has content of the
// source within reach, on the parallel worker runner; one thread gives the
// same bytes.

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

// The strength the dialog offers at most; larger ones are clamped to it.
constexpr double kRadialStrengthMax = 256.0;

// Taps on each side of pixel (x, y): trunc(2 s t), t its distance from the
// centre over the image's diagonal, at most 1.
int RadialTapCount(int width, int height, double strength, int cx, int cy, int x, int y);

// Blur the image in place through a copy of it, centre (cx, cy) in image
// coordinates. A strength that is negative or not a number changes nothing;
// one above the dialog's range is clamped. False when memory ran out.
bool FilterRadial32(const CFilterInfo& info, CImageTile32& image, double strength, int cx, int cy);
bool FilterRadial8(const CFilterInfo& info, CImageTile8& image, double strength, int cx, int cy);

// The tile pass from a source into another image of the same size (false
// when the sizes differ): the tiles of the record's rectangle (clipped to the
// image) are rewritten whole, through the record's mask against the source's
// pixels.
bool RadialBlurTiles32(const CFilterInfo& info, const CImageTile32& source, CImageTile32& target, double strength,
                       int cx, int cy);
bool RadialBlurTiles8(const CFilterInfo& info, const CImageTile8& source, CImageTile8& target, double strength,
                      int cx, int cy);

} // namespace reru
