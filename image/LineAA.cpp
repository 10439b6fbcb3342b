/*
 * Clips the line to the image, then walks it and blends each pixel handed back with the strength
 * as its opacity.
 */
#include "image/LineAA.h"

#include "image/LineWalk.h"

namespace reru {

bool DrawLineAA(CImage32& image, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t opacity0,
                uint8_t opacity1)
{
    line_walk::TMajorLine l;
    if (!line_walk::ClipToImage(image, x0, y0, x1, y1, l))
        return false;
    line_walk::WalkAA(l, opacity0, opacity1, [&](int x, int y, uint8_t s) { image.BlendPixel(x, y, colour, s); });
    return true;
}

} // namespace reru
