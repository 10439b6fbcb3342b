/*
 * Draws one-pixel lines into tiled images. ClipToImage first turns the end points into a line
 * along its longer axis and rejects one that misses the image; the anti-aliased versions then let
 * WalkAA deliver pixels with their strengths, while the 1-bit version steps by itself.
 */
#include "image/TileLines.h"

#include <cmath>
#include <utility>

#include "image/LineWalk.h"

namespace reru {

using namespace line_walk;

bool DrawLineAATile32Ex(CImageTile32& image, double x0, double y0, uint8_t opacity0, double x1, double y1,
                        uint8_t opacity1, uint32_t colour)
{
    TMajorLine l;
    if (!ClipToImage(image, x0, y0, x1, y1, l))
        return false;
    WalkAA(l, opacity0, opacity1, [&](int x, int y, uint8_t s) { image.BlendPixel(x, y, colour, s); });
    return true;
}

bool DrawLineAATile8Ex(CImageTile8& image, double x0, double y0, uint8_t opacity0, double x1, double y1,
                       uint8_t opacity1, uint8_t value)
{
    TMajorLine l;
    if (!ClipToImage(image, x0, y0, x1, y1, l))
        return false;
    WalkAA(l, opacity0, opacity1, [&](int x, int y, uint8_t s) { image.MixPixel(x, y, value, s); });
    return true;
}

bool DrawLineAATile32(CImageTile32& image, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t opacity)
{
    // Equal opacities at both ends make the strength constant along the line.
    return DrawLineAATile32Ex(image, x0, y0, opacity, x1, y1, opacity, colour);
}

bool DrawLineAATile8(CImageTile8& image, int x0, int y0, int x1, int y1, uint8_t value, uint8_t opacity)
{
    return DrawLineAATile8Ex(image, x0, y0, opacity, x1, y1, opacity, value);
}

bool DrawLineTile1(CImageTile1& image, double x0, double y0, double x1, double y1, uint8_t value, uint8_t opacity)
{
    TMajorLine l;
    if (!ClipToImage(image, x0, y0, x1, y1, l))
        return false;
    // Movement across the line per pixel along it; a line of no length gets 0 instead of a
    // division by zero.
    const double step = l.major1 == l.major0 ? 0.0 : (l.minor1 - l.minor0) / (l.major1 - l.major0);
    // Both end pixels count: from 2.0 to 6.0 gives 5 steps.
    const int count = int(std::trunc(l.major1)) - int(std::trunc(l.major0)) + 1;
    int major = int(std::trunc(l.major0 + 0.5));
    double minor = l.minor0;
    for (int i = 0; i < count; ++i, ++major, minor += step) {
        const double across = std::trunc(minor + 0.5);
        // Skips only this step, as the line may still enter the image later; the check precedes
        // the cast to int.
        if (across < 0 || across >= l.minorSize)
            continue;
        if (l.xMajor)
            image.MixPixel(major, int(across), value, opacity);
        else
            image.MixPixel(int(across), major, value, opacity);
    }
    return true;
}

} // namespace reru
