#pragma once

#include <cstdint>

namespace reru {

// Entry and exit taper of a stroke: over the first inLength and the last outLength of its
// length the pressure rises from and falls to nothing, along a quarter sine (curve 1) or a
// straight ramp (any other curve).
struct TIriNuki {
    double inLength = 0.5;
    double outLength = 0.5;
    int32_t curve = 1;

    TIriNuki() { Set(0.5, 0.5, 1); }

    // Each length is kept within 0 .. 1, and both shrink in proportion when together they
    // would cover more than the whole stroke.
    void Set(double in, double out, int32_t curveKind);

    // Pressure factor at a position u (0 .. 1) along the stroke, scaled and kept within 0 .. 1;
    // the end samples (isEnd) get 0. The exit ramp wins where it overlaps the entry ramp.
    double Factor(double u, double scale, bool isEnd) const;
};

} // namespace reru
