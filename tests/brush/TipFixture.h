#pragma once

// Tip pictures for the image-tip, pattern and roller tests.

#include <cmath>
#include <cstdint>

#include "image/Image32.h"

namespace brushtest {

// A soft round tip: colour on the left half, orange on the right, the alpha falling off to the
// rim, so that every pixel tells position, side and turn apart.
inline reru::CImage32 RoundTip(int side, uint32_t rgb = 0x002060C0u)
{
    reru::CImage32 tip(side, side);
    const double c = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - c, y - c) / (c + 1);
            const uint32_t a = d >= 1.0 ? 0 : uint32_t(255 * (1.0 - d * d));
            tip.SetPixel(x, y, a << 24 | (x < side / 2 ? rgb : 0x00F0A020u));
        }
    return tip;
}

// An opaque tip of one colour with a dark bar across its top rows: turning it shows.
inline reru::CImage32 BarTip(int w, int h, uint32_t colour = 0xFFC0C0C0u)
{
    reru::CImage32 tip(w, h);
    tip.Fill(colour);
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w; ++x)
            tip.SetPixel(x, y, 0xFF000000u);
    return tip;
}

} // namespace brushtest
