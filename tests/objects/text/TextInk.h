#pragma once
// Text read back from a picture it was drawn into over a plain background: how much ink it left,
// how many strokes scans across it meet (the gaps between strokes are what keeps small CJK
// glyphs readable) and how many of its pixels are smoothed edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "image/Image32.h"

namespace reru::test {

struct TTextInk {
    double amount = 0;  // darkness summed over the pixels: 1 for a pixel of the ink's colour
    int strokes = 0;    // runs of pixels at least half way to the ink, met along every row and column
    int edges = 0;      // pixels between a tenth and nine tenths of the way
};

// The text in the rectangle (x, y, w, h), drawn in `ink` over `background` (0xAARRGGBB). Each
// pixel is read in the channel where the two colours differ most.
inline TTextInk InkOfText(const CImage32& img, int x, int y, int w, int h, uint32_t background,
                          uint32_t ink = 0xFF000000u)
{
    int shift = 0;
    int span = 0;
    for (int s : {0, 8, 16}) {
        const int d = int((background >> s) & 0xFF) - int((ink >> s) & 0xFF);
        if (std::abs(d) > std::abs(span)) {
            span = d;
            shift = s;
        }
    }
    TTextInk out;
    if (span == 0)
        return out;
    const auto darkness = [&](int px, int py) {
        const int v = int((img.GetPixel(px, py) >> shift) & 0xFF);
        return std::clamp(double(int((background >> shift) & 0xFF) - v) / span, 0.0, 1.0);
    };
    for (int py = y; py < y + h; ++py) {
        bool inside = false;
        for (int px = x; px < x + w; ++px) {
            const double d = darkness(px, py);
            out.amount += d;
            out.edges += d > 0.1 && d < 0.9;
            out.strokes += d >= 0.5 && !inside;
            inside = d >= 0.5;
        }
    }
    for (int px = x; px < x + w; ++px) {
        bool inside = false;
        for (int py = y; py < y + h; ++py) {
            const bool dark = darkness(px, py) >= 0.5;
            out.strokes += dark && !inside;
            inside = dark;
        }
    }
    return out;
}

// A bold name measured beside the plain one of the same text: both smoothed, the bold clearly
// heavier, and meeting most of the strokes the plain one meets (the gaps between them kept).
inline void ExpectReadableBold(const TTextInk& plain, const TTextInk& bold)
{
    EXPECT_GT(plain.edges, 20);
    EXPECT_GT(bold.edges, 20);
    EXPECT_GT(bold.amount, plain.amount * 1.25);
    EXPECT_GE(bold.strokes * 100, plain.strokes * 80) << bold.strokes << " strokes met against " << plain.strokes;
}

} // namespace reru::test
