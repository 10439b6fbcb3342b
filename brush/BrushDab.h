#pragma once

#include <cstdint>
#include <vector>

#include "image/CircleInfo.h"
#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

class CBrushStroke;

// What the caller hands the dab walker for one call: the brush size and colours of the moment
// and the drawing switches. The walker and the renderers only read it.
struct TBrushStrokeParam {
    double size = 1.0;              // brush width at full pressure, pixels
    uint32_t foreColor = 0xFF000000; // 0xAARRGGBB
    uint32_t backColor = 0xFFFFFFFF;
    double opacity = 1.0;           // as the caller passes it; the walker takes the brush's own
    double pressureGamma = 1.0;     // applied to the pen pressure before the brush's curve
    uint8_t showBrushSize = 0;      // the first dab also dirties a square of the full brush size
    uint8_t antiAlias = 1;
    uint8_t dither = 0;
    uint8_t fineSpacing = 0;        // steps of 1 % of the radius for every kind
};

// One dab as the walker hands it to every renderer. One record serves a whole walker call:
// the walker rewrites only the per-dab fields, so what a renderer sets stays for the later dabs
// of the call.
struct TBrushDab {
    NRECT rect;                       // dirty area of the call, layer pixels
    CBrushStroke* stroke = nullptr;
    const TBrushStrokeParam* settings = nullptr;
    TSubSample subSample;             // sub-sample grid of the disc fills
    double radius = 1.0;
    double radiusMax = 1.0;           // at full pressure
    double radiusMin = 0.0;           // at no pressure
    double x = 0.0;                   // centre, layer pixels
    double y = 0.0;
    double distance = 1.0;            // from the last dab that drew
    double fastFillRadius = 10.0;     // hard discs above this radius may take the span fill
    int32_t opacity = 255;
    int32_t pressure255 = 255;        // 255, or 255 x pressure with pressure to opacity
    uint8_t lineMode = 0;             // dot lines: one stroke point per step, dirty from line ends
    double lineX0 = 0.0, lineY0 = 0.0, lineX1 = 0.0, lineY1 = 0.0;
    double linePressure = 1.0;
    double lineLength = 0.0;
    uint8_t ownRect = 0;              // the call's dirty area is ownDirty, not rect
    NRECT ownDirty;
    double dirtyScale = 1.0;          // factor on radiusMax for the brush-size square

    // Widens rect by the square trunc(cx - r - 2), trunc(cy - r - 2), edge trunc(2r + 4).
    void AddSquare(double cx, double cy, double r);
    void AddDabSquare() { AddSquare(x, y, radius); }
    void AddDabSquareOf(double r) { AddSquare(x, y, r); }
    void AddRect(int ax, int ay, int w, int h);
    // The bounding box of the points moved by (dx, dy), each coordinate truncated, grown by 2.
    void AddPolygon(const std::vector<CVector2<double>>& points, double dx, double dy);
};

} // namespace reru
