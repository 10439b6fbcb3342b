#pragma once

// Motion blur: every pixel becomes a Gaussian-weighted mean of the pixels on
// a line through it, as if the layer moved during the exposure. The taps lie
// half a pixel apart in 16.16 fixed point; taps that fall outside the image
// are left out, so the border does not darken. Colour is weighted by alpha.
//
// The tile pass makes one work item per 128 x 128 tile of the target that
// has content of the source within reach and runs them on the parallel
// worker runner; one thread gives the same bytes.

#include <vector>

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

// The strength the dialog offers at most; larger ones are clamped to it.
constexpr double kMotionStrengthMax = 128.0;

struct TMotionPlan {
    bool blur = false;        // false: strength or angle unusable, nothing changes
    int taps = 0;             // n = trunc(2 strength) taps on each side
    int dx = 0;               // step per tap, 16.16: trunc(cos(angle) 65536 / 2)
    int dy = 0;               // trunc(sin(angle) 65536 / 2)
    int reach = 1;            // tiles searched around a tile for content: 1, 2 from n 128, 3 from n 256
    std::vector<int> weights; // weights of taps 0 .. n: trunc(100 exp(-i^2 / (2 (0.33 n)^2)))
};

// A strength that is negative or not a number, or an angle that is not a
// number, blurs nothing; a strength above the dialog's range is clamped.
TMotionPlan PlanMotionBlur(double strength, double angle);

// Blurs the image in place through a copy of it. False when memory ran out
// (the copy, a tile or a work buffer); the image may then be partly blurred.
bool FilterMotion32(const CFilterInfo& info, CImageTile32& image, double strength, double angle);
bool FilterMotion8(const CFilterInfo& info, CImageTile8& image, double strength, double angle);

// The tile pass from a source into another image of the same size (false
// when the sizes differ): the tiles of the record's rectangle (clipped to the
// image) are rewritten whole, through the record's mask against the source's
// pixels.
bool MotionBlurTiles32(const CFilterInfo& info, const CImageTile32& source, CImageTile32& target, double strength,
                       double angle);
bool MotionBlurTiles8(const CFilterInfo& info, const CImageTile8& source, CImageTile8& target, double strength,
                      double angle);

} // namespace reru
