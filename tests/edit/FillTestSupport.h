#pragma once

// Line art for the fill tests: rectangle outlines with an optional opening.

#include <cstdint>

#include "image/ImageTile.h"

namespace et {

// The outline of the rectangle (x, y, w, h), t pixels thick, in the value;
// with an opening of `gap` rows cut through the middle of its right side.
template <class TTile, class P>
void Outline(TTile& image, int x, int y, int w, int h, int t, P value, int gap = 0)
{
    image.FillRect(x, y, w, t, value);
    image.FillRect(x, y + h - t, w, t, value);
    image.FillRect(x, y, t, h, value);
    image.FillRect(x + w - t, y, t, h, value);
    if (gap > 0)
        image.FillRect(x + w - t, y + h / 2 - gap / 2, t, gap, P(0));
}

// An 8-bit mask of a size, empty.
struct SizedMask : reru::CImageTile8 {
    SizedMask(int w, int h) { Resize(w, h); }
};

// The rows of the opening that Outline cuts.
inline int OpeningTop(int y, int h, int gap) { return y + h / 2 - gap / 2; }

} // namespace et
