/*
 * Draws evenly spaced parallel lines across an area, with random variation in length and position,
 * all turned by one angle. The three typed calls store their target and colour in the object and
 * then share Draw, which places the lines between BeginDraw and FinishLines.
 */
#include "filters/engine/RyusenLine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "image/Random.h"

namespace reru {

void CRyusenLine::Draw(NRECT& area, double scale)
{
    BeginDraw(area);
    NPOINT centre(double(area.x) + area.width / 2, double(area.y) + area.height / 2);
    double radius = 0.0;
    const double left = area.x, top = area.y;
    const double right = double(area.x) + area.width, bottom = double(area.y) + area.height;
    // The distance to the farthest corner gives a circle that covers the area at any angle: 300 by
    // 400 gives a radius of 250.
    MaxCornerDistance(centre.x, centre.y, left, top, radius);
    MaxCornerDistance(centre.x, centre.y, right, top, radius);
    MaxCornerDistance(centre.x, centre.y, left, bottom, radius);
    MaxCornerDistance(centre.x, centre.y, right, bottom, radius);
    const double diameter = 2.0 * radius;
    centre.x -= offsetX;
    centre.y -= offsetY;

    const int count = LineCount(diameter);
    // The negated comparison also catches NaN, and a zero count must not reach the division below.
    if (count == 0 || !(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(angle))
        return;
    const double spacing = diameter / count;

    // Lines start outside the area, so the skip test looks two spacings
    // beyond the clip rectangle.
    NRECT clip = clipRect;
    // The cap keeps the conversion to int in range.
    const double grow = std::min(2.0 * spacing, double(INT_MAX / 4));
    clip.Inflate(int(grow), int(grow));

    for (int i = 0; i < count; ++i) {
        const double r1 = Rand01();
        const double len = (1.0 - r1 * lengthRandom) * length;
        // Laid out around the origin, so that Rotate turns the line about the centre added later.
        NPOINT a(-radius, spacing * i - radius);
        NPOINT b(a.x + diameter * len, a.y);
        const double r2 = Rand01();
        // At most two spacings, matching the margin of the clip test.
        const double shift = densityRandom * r2 * spacing * 2.0;
        a.y += shift;
        b.y += shift;
        a.Rotate(angle);
        b.Rotate(angle);
        const double r = Rand01();
        DrawPlacedLine(i, count, centre + a, centre + b, r, scale, clip, taper ? EShape::kWedgeAtP : EShape::kBand);
    }
    FinishLines();
}

void CRyusenLine::Draw32(CImageTile32& image, NRECT& area, double scale, uint32_t colour)
{
    target32 = &image;
    colour32 = colour;
    Draw(area, scale);
}

void CRyusenLine::Draw8(CImageTile8& image, NRECT& area, double scale, uint8_t value)
{
    target8 = &image;
    value8 = value;
    Draw(area, scale);
}

void CRyusenLine::Draw1(CImageTile1& image, NRECT& area, double scale, uint8_t value)
{
    target1 = &image;
    value1 = value;
    Draw(area, scale);
}

} // namespace reru
