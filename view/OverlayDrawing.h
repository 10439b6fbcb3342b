#pragma once

// Drawing helpers of the view's overlays (internal to view/).

#include <cstdint>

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

// Whether the segment touches the rectangle (or the rectangle is empty).
bool SegmentMeetsRect(double x0, double y0, double x1, double y1, const NRECT& r);

} // namespace reru
