/*
 * Turns a work area into radial strokes, each cut from a ray between the centre and an ellipse
 * whose half axes are half the area's sides. Draw32, Draw8 and Draw1 store their target and value
 * in members first, since the shared Draw takes neither as a parameter. Draw then works out two
 * end points per line and hands them to DrawPlacedLine.
 */
#include "filters/engine/UniLine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/Random.h"

namespace reru {

void CUniLine::Draw(NRECT& area, double scale, double centreX, double centreY)
{
    BeginDraw(area);
    centreX -= offsetX;
    centreY -= offsetY;
    const double hx = area.width / 2;
    const double hy = area.height / 2;
    const double radius = std::sqrt(hx * hx + hy * hy);

    const double pi = std::numbers::pi;
    // The count is based on the circle through the area's corners: 400 by 300 gives half sides 200
    // and 150, radius 250 and a circumference of about 1571.
    const int count = LineCount(2.0 * pi * radius);
    if (count == 0 || !(scale > 0.0) || !std::isfinite(scale))
        return;

    EShape shape = EShape::kSpindle;
    if (!taperOuter && !taperInner)
        shape = EShape::kBand;
    else if (!taperOuter)
        shape = EShape::kWedgeAtP;
    else if (!taperInner)
        shape = EShape::kWedgeAtQ;

    const double step = (1.0 / count) * 2.0 * pi;
    for (int i = 0; i < count; ++i) {
        const double angle = i * step + Rand01() * step * densityRandom;
        const double r1 = Rand01();
        // A shortened line stays centred in its span: length 0.8, lengthRandom 0.5 and r1 0.5 give
        // len 0.6, and with positionRandom 0 pos is 0.1, so the line runs from 0.9 to 0.3.
        const double len = (1.0 - r1 * lengthRandom) * length;
        const double r2 = Rand01();
        const double pos = (length - len) / 2.0 + positionRandom * r2;
        double outer = 1.0 - pos;
        double inner = 1.0 - len - pos;
        if (waveCount != 0) {
            const double v = std::sin(waveCount * (angle - wavePhase * 2.0 * pi));
            // Together the terms subtract (1 + v) times the amplitude, so a positive amplitude
            // moves the line inward by up to twice its value.
            outer = outer - v * waveAmplitude - waveAmplitude;
            inner = inner - v * waveAmplitude - waveAmplitude;
        }
        outer = std::clamp(outer, 0.0, 1.0);
        inner = std::clamp(inner, 0.0, 1.0);
        const double c = std::cos(angle), s = std::sin(angle);
        const NPOINT p(c * hx * outer + centreX, s * hy * outer + centreY);
        const NPOINT q(c * hx * inner + centreX, s * hy * inner + centreY);
        const double r = Rand01();
        DrawPlacedLine(i, count, p, q, r, scale, clipRect, shape, taperCentre);
    }
    FinishLines();
}

void CUniLine::Draw32(CImageTile32& image, NRECT& area, double scale, double centreX, double centreY,
                      uint32_t colour)
{
    target32 = &image;
    colour32 = colour;
    Draw(area, scale, centreX, centreY);
}

void CUniLine::Draw8(CImageTile8& image, NRECT& area, double scale, double centreX, double centreY, uint8_t value)
{
    target8 = &image;
    value8 = value;
    Draw(area, scale, centreX, centreY);
}

void CUniLine::Draw1(CImageTile1& image, NRECT& area, double scale, double centreX, double centreY, uint8_t value)
{
    target1 = &image;
    value1 = value;
    Draw(area, scale, centreX, centreY);
}

} // namespace reru
