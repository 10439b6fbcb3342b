#pragma once

// The dithering choice of the global settings: whether a pixel at (x, y) is
// inked for a density 0 (no ink) .. 255 (full ink).

#include <vector>

#include "image/HalftoneData.h"

namespace reru {

class CDither {
public:
    enum Mode { kHalftone = 0, kThreshold = 1, kOrdered4 = 2, kHorizontalRamp = 3, kVerticalRamp = 4 };

    CDither();
    CDither(const CDither&) = delete;
    CDither& operator=(const CDither&) = delete;

    // Mode 0 rebuilds the halftone dot screen from the stored ruling and
    // resolution; the matrix modes set their 4 x 4 matrix; other values only
    // store the mode.
    void SetMode(int mode);
    // Takes effect at the next SetMode(0).
    void SetScreen(int ruling, int resolution);

    // For x, y >= 0.
    bool IsDot(int x, int y, int density) const;

    int Mode() const { return mode_; }
    int Ruling() const { return ruling_; }
    int Resolution() const { return resolution_; }
    const CHalftoneData& Halftone() const { return halftone_; }

private:
    int n_ = 0;
    int mode_ = kHalftone;
    std::vector<int> matrix_;
    CHalftoneData halftone_;
    int ruling_ = 60;
    int resolution_ = 600;
};

} // namespace reru
