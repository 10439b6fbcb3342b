#pragma once
// Small drawing and range helpers shared by the self-painted controls.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/Image32.h"

namespace reru {

// Raises the value to low, then lowers it to high (so high wins when low > high).
template <class T>
void Clamp(T& value, T low, T high)
{
    if (value < low)
        value = low;
    if (value > high)
        value = high;
}

// A 1-pixel line, one pixel per step along the major axis with the minor coordinate rounded,
// each pixel blended source-over at the opacity; pixels outside the image are skipped.
template <class TImage>
void DrawLine(TImage& image, double x0, double y0, double x1, double y1, uint32_t colour, uint8_t opacity)
{
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    double a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1;
    double b0 = xMajor ? y0 : x0, b1 = xMajor ? y1 : x1;
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const double slope = a1 != a0 ? (b1 - b0) / (a1 - a0) : 0.0;
    const int extent = xMajor ? image.Width() : image.Height();
    // Only the steps that can land inside the image are walked.
    const int first = static_cast<int>(std::clamp(std::trunc(a0), -1.0, double(extent) + 1));
    const int last = static_cast<int>(std::clamp(std::trunc(a1), -2.0, double(extent)));
    for (int a = first; a <= last; ++a) {
        const int b = static_cast<int>(std::floor(b0 + (a - std::trunc(a0)) * slope + 0.5));
        if (xMajor)
            image.BlendPixel(a, b, colour, opacity);
        else
            image.BlendPixel(b, a, colour, opacity);
    }
}

// Outlines columns x .. x + w - 1 and rows y .. y + h - 1 (sizes below 2 taken as 2), each
// border pixel blended once.
template <class TImage>
void DrawRect(TImage& image, int x, int y, int w, int h, uint32_t colour, uint8_t opacity)
{
    w = std::max(w, 2);
    h = std::max(h, 2);
    const int right = x + w - 1;
    const int bottom = y + h - 1;
    DrawLine(image, x, y, right, y, colour, opacity);
    DrawLine(image, x, bottom, right, bottom, colour, opacity);
    if (h > 2) {
        DrawLine(image, x, y + 1, x, bottom - 1, colour, opacity);
        DrawLine(image, right, y + 1, right, bottom - 1, colour, opacity);
    }
}

// The filled part of a slider track: columns 0 .. n shade from the light toward the selected
// interface colour across the image's width; column n is the accent.
void DrawTrackFill(CImage32& image, int n);

// `a` mixed toward `b` with the normal blend at the opacity, opaque.
uint32_t MixColour(uint32_t a, uint32_t b, uint8_t opacity);

} // namespace reru
