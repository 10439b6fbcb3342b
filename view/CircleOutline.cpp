/*
 * Walks the circle by angle in steps shorter than a pixel and blends the pixel each chosen point
 * falls in. The previous point and its major axis carry over between steps and decide whether the
 * next pixel is plotted, so a translucent outline does not build up.
 */
#include "view/CircleOutline.h"

#include <cmath>

#include "image/Geometry.h"

namespace reru {

void DrawCircleOutline(CImage32& image, int cx, int cy, int r, uint32_t colour, uint8_t opacity)
{
    if (r < 1)
        return;
    // A circle around the whole image touches none of its pixels; skipping it
    // keeps absurd radii from walking billions of steps.
    const double far = std::hypot(std::fabs(double(cx)) + image.Width(), std::fabs(double(cy)) + image.Height());
    if (r > far + 2)
        return;
    constexpr double kPi = 3.141592653589793;
    // At r = 10 this gives 94 steps, each about 0.67 pixel of arc.
    const int n = TruncToInt(3.0 * kPi * r);
    const double step = 2.0 * kPi / n;
    double prevX = 0.0;
    double prevY = 0.0;
    bool prevMajorY = true;
    bool haveFirst = false;
    int firstX = 0;
    int firstY = 0;
    for (int i = 0; i <= n; ++i) {
        const double px = cx + 0.5 + r * std::cos(i * step);
        const double py = cy + 0.5 + r * std::sin(i * step);
        const bool majorY = std::fabs(py - prevY) > std::fabs(px - prevX);
        const int ix = TruncToInt(px);
        const int iy = TruncToInt(py);
        const int jx = TruncToInt(prevX);
        const int jy = TruncToInt(prevY);
        // The last step, i == n, is back at the starting angle, where the first pixel could
        // otherwise be blended twice.
        if (haveFirst && ix == firstX && iy == firstY)
            continue;
        bool plot;
        if (!haveFirst) {
            plot = true;
            haveFirst = true;
            firstX = ix;
            firstY = iy;
        } else {
            const bool sameAxis = majorY == prevMajorY;
            plot = !(sameAxis && (majorY ? iy == jy : ix == jx));
        }
        if (plot)
            image.BlendPixel(ix, iy, colour, opacity);
        prevX = px;
        prevY = py;
        prevMajorY = majorY;
    }
}

} // namespace reru
