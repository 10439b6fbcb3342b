#pragma once

#include <algorithm>

#include "image/Clipping.h"
#include "image/SpanClip.h"

// Row loops the plain (untiled) image formats have in common. The row kernel
// is a template argument so that each format's loop still calls its own kernel
// directly.

namespace reru {

// Clips a width x height block from (sx, sy) of src to (dx, dy) of dst and
// runs RowBlt(m, srcRow, sx, dstRow, dx, count) over each remaining row.
// False when nothing of the block is left.
template <auto RowBlt, class TMode, class TImage>
bool BltClippedRows(const TMode& m, TImage& dst, int dx, int dy, const TImage& src, int sx, int sy, int width,
                    int height)
{
    TBltClip c{sx, sy, width, height, dx, dy};
    if (!ClipBlt(src.Width(), src.Height(), dst.Width(), dst.Height(), c))
        return false;
    for (int i = 0; i < c.height; ++i)
        RowBlt(m, src.GetLine(0, c.sy + i), c.sx, dst.GetLine(0, c.dy + i), c.dx, c.width);
    return true;
}

// Clips r to the image and runs FillLine(f, row, x, count) over each of its
// rows. False when nothing of r is inside.
template <auto FillLine, class TFill, class TImage>
bool FillClippedRows(const TFill& f, TImage& image, NRECT r)
{
    if (!ClipRect(image.Width(), image.Height(), r))
        return false;
    for (int row = r.y; row < r.y + r.height; ++row)
        FillLine(f, image.GetLine(0, row), r.x, r.width);
    return true;
}

// The 2 x 2 mean at (x, y), or 0 where the block is not wholly inside.
template <class TImage>
auto Sample2x2InImageOf(const TImage& image, int x, int y) -> decltype(image.Sample2x2(x, y))
{
    if (x < 0 || y < 0 || x + 1 >= image.Width() || y + 1 >= image.Height())
        return 0;
    return image.Sample2x2(x, y);
}

// The 2 x 2 mean at (x, y); at the right and bottom edges the nearest pixel
// inside stands for the block, and 0 left of or above the image.
template <class TImage>
auto Sample2x2ClampOf(const TImage& image, int x, int y) -> decltype(image.Sample2x2(x, y))
{
    if (x < 0 || y < 0)
        return 0;
    if (x + 1 >= image.Width() || y + 1 >= image.Height())
        return *image.PixelAtUnchecked(std::min(x, image.Width() - 1), std::min(y, image.Height() - 1));
    return image.Sample2x2(x, y);
}

} // namespace reru
