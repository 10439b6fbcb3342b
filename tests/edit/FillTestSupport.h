#pragma once

// Line art for the fill tests: rectangle outlines with an optional opening.

#include <cstdint>

#include "image/ImageTile.h"
#include "tests/edit/EditTestSupport.h"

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

// An 8-bit layer of 100 x 80 moved by (30, 10) on the canvas, holding the
// outline (10, 10, 40, 30) two pixels thick in its own coordinates; current.
inline reru::CMangaLayer* OffsetOutlineLayer(EditFixture& f)
{
    reru::CMangaLayer* layer = f.AddLayer(reru::CMangaLayer::k8bpp);
    layer->SetSize(100, 80);
    layer->SetOffset(30, 10);
    Outline(layer->GetTile8(), 10, 10, 40, 30, 2, uint8_t(255));
    return layer;
}

// The rows of the opening that Outline cuts.
inline int OpeningTop(int y, int h, int gap) { return y + h / 2 - gap / 2; }

} // namespace et
