#pragma once

// Concentration lines: tapered lines around an ellipse that encloses the
// work area, pointing at a centre, with random gaps, lengths and widths and
// an optional wave that moves the inner ends toward the centre.

#include "filters/engine/LineGenerator.h"

namespace reru {

class CConcentLine : public CLineGenerator {
public:
    CConcentLine() = default;

    // Squash of the ellipse, -1 .. 1: positive flattens it vertically,
    // negative horizontally.
    double aspect = 0.0;

    // The centre is in canvas coordinates; the area may be replaced by the
    // mask's content bounds. Three random draws per line, in the order
    // angle, length, width, also for lines the clip rectangle skips.
    void Draw(NRECT& area, double scale, double centreX, double centreY);
    void Draw32(CImageTile32& image, NRECT& area, double scale, double centreX, double centreY, uint32_t colour);
    void Draw8(CImageTile8& image, NRECT& area, double scale, double centreX, double centreY, uint8_t value);
    void Draw1(CImageTile1& image, NRECT& area, double scale, double centreX, double centreY, uint8_t value);
};

} // namespace reru
