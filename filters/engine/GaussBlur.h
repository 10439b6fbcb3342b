#pragma once

// Gaussian blur of a tiled image inside the filter target record's
// rectangle, through its selection mask. Small radii run the true Gaussian;
// from a truncated radius of 9 up, three rounds of box blur stand in for it
// at a cost that does not grow with the radius. Colour is averaged weighted
// by alpha, so transparent pixels lend no colour to their neighbours.
//
// The passes run together band by band of rows, each row pass feeding the
// column pass after it, so the picture is read and written once; bands run
// side by side on the parallel worker runner when multithreading is on, as
// one band on the calling thread otherwise. Where bands do not pay (a radius
// too wide for the picture's height or the caches) the passes run one after
// another over the whole work area, rows by tile row and columns by tile
// column. Every way gives the same bytes. Progress goes to the record's
// callback from the calling thread.

#include <cstdint>
#include <vector>

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

// How a radius is blurred on an image of the given size.
struct TGaussPlan {
    bool blur = false;        // false: the radius changes nothing (0, negative or not a number)
    bool box = false;         // three box rounds instead of the true Gaussian
    int halfWidth = 0;        // taps on each side: n = trunc(3 radius), or the box half-width
    std::vector<int> weights; // true Gaussian: weight of the taps at offsets 0 .. n
};

// Box half-width trunc(radius) from 9 up, capped at the image's larger side
// (a wider box covers the same pixels); below 9 the true Gaussian with
// weights trunc(64 exp(-i^2 / (2 radius^2))).
TGaussPlan PlanGaussBlur(double radius, int width, int height);

// Both return false when memory ran out; the image may then be partly blurred.
bool FilterGauss32(const CFilterInfo& info, CImageTile32& image, double radius);
bool FilterGauss8(const CFilterInfo& info, CImageTile8& image, double radius);

} // namespace reru
