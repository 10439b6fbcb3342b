/*
 * Draws lines along the rays around a centre, each from an outer ellipse inward. The typed entry
 * points store the target and its colour in the object and call Draw, which sizes the ellipse,
 * picks each line's angle, length and width at random, and passes the end points to the base class
 * between BeginDraw and FinishLines.
 */
#include "filters/engine/ConcentLine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/Random.h"

namespace reru {

void CConcentLine::Draw(NRECT& area, double scale, double centreX, double centreY)
{
    BeginDraw(area);
    double radius = 0.0;
    const double left = area.x, top = area.y;
    const double right = double(area.x) + area.width, bottom = double(area.y) + area.height;
    // The corners are measured after BeginDraw, which may change the area, and before the offsets
    // are taken off the centre, while both are still in canvas coordinates.
    MaxCornerDistance(centreX, centreY, left, top, radius);
    MaxCornerDistance(centreX, centreY, right, top, radius);
    MaxCornerDistance(centreX, centreY, left, bottom, radius);
    MaxCornerDistance(centreX, centreY, right, bottom, radius);
    centreX -= offsetX;
    centreY -= offsetY;

    const double pi = std::numbers::pi;
    const int count = LineCount(2.0 * pi * radius);
    if (count == 0 || !(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(aspect))
        return;

    // Squashing one axis also enlarges the radius: aspect 0.5 gives ky = 0.75 and a radius 1.25
    // times as long.
    double kx = 1.0, ky = 1.0;
    if (aspect > 0.0)
        ky = 1.0 - aspect / 2.0;
    if (aspect < 0.0)
        kx = 1.0 + aspect / 2.0;
    radius *= 1.0 + std::fabs(aspect) / 2.0;

    const double step = (1.0 / count) * 2.0 * pi;
    for (int i = 0; i < count; ++i) {
        const double angle = i * step + Rand01() * step * densityRandom;
        const double r1 = Rand01();
        double outer = 1.0;
        // Both ends are fractions of the radius, 0 being the centre. With length 0.6, lengthRandom
        // 0.5 and r1 = 0.5, inner is 1 - 0.75 * 0.6 = 0.55.
        double inner = 1.0 - (1.0 - r1 * lengthRandom) * length;
        if (inner > 1.0)
            inner = 1.0;
        // Subtracting the amplitude once more keeps the shift between 0 and twice a positive
        // amplitude, always inward.
        if (waveCount != 0)
            inner = inner - std::sin(waveCount * (angle - wavePhase * 2.0 * pi)) * waveAmplitude - waveAmplitude;
        outer = std::clamp(outer, 0.0, 1.0) * radius;
        inner = std::clamp(inner, 0.0, 1.0) * radius;
        const double c = std::cos(angle), s = std::sin(angle);
        const NPOINT p(c * outer * kx + centreX, s * outer * ky + centreY);
        const NPOINT q(c * inner * kx + centreX, s * inner * ky + centreY);
        const double r = Rand01();
        DrawPlacedLine(i, count, p, q, r, scale, clipRect, EShape::kWedgeAtP);
    }
    FinishLines();
}

void CConcentLine::Draw32(CImageTile32& image, NRECT& area, double scale, double centreX, double centreY,
                          uint32_t colour)
{
    target32 = &image;
    colour32 = colour;
    Draw(area, scale, centreX, centreY);
}

void CConcentLine::Draw8(CImageTile8& image, NRECT& area, double scale, double centreX, double centreY, uint8_t value)
{
    target8 = &image;
    value8 = value;
    Draw(area, scale, centreX, centreY);
}

void CConcentLine::Draw1(CImageTile1& image, NRECT& area, double scale, double centreX, double centreY, uint8_t value)
{
    target1 = &image;
    value1 = value;
    Draw(area, scale, centreX, centreY);
}

} // namespace reru
