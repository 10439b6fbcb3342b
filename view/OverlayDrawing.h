#pragma once

// Drawing helpers of the view's overlays (internal to view/).

#include <cmath>
#include <cstdint>

#include "imaging/ControlDrawing.h"
#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

// An image whose pixels outside a rectangle are left alone, for lines that
// must end at the edge of the part of the screen being refreshed. An empty
// rectangle lets every pixel through.
class TClippedImage {
public:
    TClippedImage(CImage32& image, const NRECT& clip) : image_(image), clip_(clip), all_(clip.IsZero()) {}
    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    void BlendPixel(int x, int y, uint32_t colour, uint8_t opacity)
    {
        if (all_ || clip_.Contains(x, y))
            image_.BlendPixel(x, y, colour, opacity);
    }

private:
    CImage32& image_;
    NRECT clip_;
    bool all_;
};

// A one-pixel line in the colour and beside it (below a flat line, right of
// a steep one) the same line in the second colour, into a whole or a
// clipped image.
template <class TImage>
void DrawTwoToneLine(TImage& image, double x0, double y0, double x1, double y1, uint32_t colour, uint32_t second,
                     uint8_t opacity)
{
    reru::DrawLine(image, x0, y0, x1, y1, colour, opacity);
    if (std::fabs(x0 - x1) > std::fabs(y0 - y1))
        reru::DrawLine(image, x0, y0 + 1, x1, y1 + 1, second, opacity);
    else
        reru::DrawLine(image, x0 + 1, y0, x1 + 1, y1, second, opacity);
}

// Whether the segment touches the rectangle (or the rectangle is empty).
bool SegmentMeetsRect(double x0, double y0, double x1, double y1, const NRECT& r);

} // namespace reru
