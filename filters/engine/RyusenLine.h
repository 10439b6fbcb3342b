#pragma once

// Speed lines: parallel lines across the work area in one direction, each
// starting at the same back edge of a square that covers the area at every
// angle and running a random length forward, tapering to a point or as a
// band of even width.

#include "filters/engine/LineGenerator.h"

namespace reru {

class CRyusenLine : public CLineGenerator {
public:
    CRyusenLine() = default;

    // Thick at the start, pointed at the end; false gives even bands.
    bool taper = true;
    // Direction in radians: 0 points right, growing clockwise on the screen.
    double angle = 0.0;

    // Three random draws per line, in the order length, shift, width, also
    // for lines the clip rectangle (grown by two line spacings) skips.
    void Draw(NRECT& area, double scale);
    void Draw32(CImageTile32& image, NRECT& area, double scale, uint32_t colour);
    void Draw8(CImageTile8& image, NRECT& area, double scale, uint8_t value);
    void Draw1(CImageTile1& image, NRECT& area, double scale, uint8_t value);
};

} // namespace reru
