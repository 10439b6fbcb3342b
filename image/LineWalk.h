#pragma once

// The anti-aliased line walk shared by the lines on tiled and on plain
// images: the segment clipped to the image along its major axis, then walked
// one step per pixel in 16.16 fixed point, two pixels across the line taking
// the opacity by where the line passes between them.

#include <cmath>
#include <cstdint>
#include <utility>

#include "image/Clipping.h"

namespace reru {
namespace line_walk {

// A segment clipped to the image along its major axis (the longer one, x on
// a tie going to y), its ends ordered so that the major coordinate grows.
struct TMajorLine {
    bool xMajor = true;
    bool swapped = false;
    double major0 = 0, minor0 = 0, major1 = 0, minor1 = 0;
    int minorSize = 0; // the image's extent across the line
};

inline bool ClipToImage(const CImageBase& image, double x0, double y0, double x1, double y1, TMajorLine& l)
{
    if (image.Width() <= 0 || image.Height() <= 0 || !std::isfinite(x0) || !std::isfinite(y0) ||
        !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    if (!ClipLine(x0, y0, x1, y1, GetImageRect(image), l.swapped, l.xMajor))
        return false;
    // Ends so far apart that their differences overflow leave no usable slope.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    if (l.xMajor) {
        l.major0 = x0, l.minor0 = y0, l.major1 = x1, l.minor1 = y1;
        l.minorSize = image.Height();
    } else {
        l.major0 = y0, l.minor0 = x0, l.major1 = y1, l.minor1 = x1;
        l.minorSize = image.Width();
    }
    // The major ends now lie inside the image, and the minor ends differ by
    // at most the major extent, so what is left is either near the image or
    // wholly beyond one side of it, touching no pixel. Refusing the latter
    // also keeps every coordinate far from the limits of the integer steps.
    const double before = -2.0, after = l.minorSize + 2.0;
    if ((l.minor0 < before && l.minor1 < before) || (l.minor0 > after && l.minor1 > after))
        return false;
    return true;
}

// Walks the line in 16.16 fixed point, handing each major step's two pixels
// across the line, with their strengths, to paint(x, y, strength).
template <class TPaint>
void WalkAA(const TMajorLine& l, int opacity0, int opacity1, TPaint paint)
{
    if (l.swapped)
        std::swap(opacity0, opacity1);
    const int64_t M0 = int64_t(l.major0), M1 = int64_t(l.major1);
    const int64_t m0 = int64_t(l.minor0), m1 = int64_t(l.minor1);
    const int64_t span = M1 - M0;
    int64_t minor = m0 * 65536;
    const int64_t minorStep = span == 0 ? 0 : (m1 - m0) * 65536 / span;
    int64_t a = int64_t(opacity0) * 65536;
    const int64_t aStep = span == 0 ? 0 : int64_t(opacity1 - opacity0) * 65536 / span;
    const int64_t limit = l.minorSize;
    for (int64_t major = M0; major <= M1; ++major) {
        const int f = int((minor >> 8) & 255);
        const int o = int(a >> 16);
        const int64_t m = minor >> 16;
        const int nearStrength = o * (255 - f) / 255;
        const int farStrength = f * o / 255;
        for (int k = 0; k < 2; ++k) {
            const int64_t across = m + k;
            const int strength = k == 0 ? nearStrength : farStrength;
            // Strength 0 changes nothing and must not create a tile.
            if (strength == 0 || across < 0 || across >= limit)
                continue;
            if (l.xMajor)
                paint(int(major), int(across), uint8_t(strength));
            else
                paint(int(across), int(major), uint8_t(strength));
        }
        minor += minorStep;
        a += aStep;
    }
}

} // namespace line_walk
} // namespace reru
