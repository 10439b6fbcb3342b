/*
 * Clips a line to the image, then walks it and blends the colour into each visited pixel at the
 * strength the walk reports; the integer overload uses one opacity for both ends.
 */
#include "image/ImageLines.h"

#include "image/LineWalk.h"

namespace reru {

bool DrawLineAA(CImage32& image, double x0, double y0, uint8_t opacity0, double x1, double y1, uint8_t opacity1,
                uint32_t colour)
{
    line_walk::TMajorLine l;
    if (!line_walk::ClipToImage(image, x0, y0, x1, y1, l))
        return false;
    line_walk::WalkAA(l, opacity0, opacity1, [&](int x, int y, uint8_t s) { image.BlendPixel(x, y, colour, s); });
    return true;
}

bool DrawLineAA(CImage32& image, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t opacity)
{
    return DrawLineAA(image, double(x0), double(y0), opacity, double(x1), double(y1), opacity, colour);
}

} // namespace reru
