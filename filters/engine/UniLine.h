#pragma once

// Burst lines: radial strokes on the ellipse inscribed in the work area,
// pointing at a centre, tapering at the outer end, the inner end or both.

#include "filters/engine/LineGenerator.h"

namespace reru {

class CUniLine : public CLineGenerator {
public:
    CUniLine() = default;

    bool taperOuter = true;
    bool taperInner = true;
    // With both tapers: where the thick part sits, as a fraction of the line
    // from its outer end.
    double taperCentre = 0.5;
    // Random inward shift of a line, as a fraction of the radius.
    double positionRandom = 0.0;

    // Four random draws per line, in the order angle, length, position,
    // width, also for lines the clip rectangle skips.
    void Draw(NRECT& area, double scale, double centreX, double centreY);
    void Draw32(CImageTile32& image, NRECT& area, double scale, double centreX, double centreY, uint32_t colour);
    void Draw8(CImageTile8& image, NRECT& area, double scale, double centreX, double centreY, uint8_t value);
    void Draw1(CImageTile1& image, NRECT& area, double scale, double centreX, double centreY, uint8_t value);
};

} // namespace reru
