#pragma once

#include "image/BezierPath.h"

#include <cstdint>
#include <vector>

namespace reru {

// Outline of a stroke along a Bezier path whose width follows a pressure
// value at every node: one closed polygon, down one side from the first node
// to the last and back along the other.
class CBezierBrush : public CBezierPath {
public:
    CBezierBrush() = default;

    // halfWidth is half the width at full pressure; minRatio the part of it
    // kept at zero pressure. Needs one pressure per node (segments + 1).
    // Returns the number of outline points, or 0 with the output untouched
    // when the path is empty or the pressure count does not fit.
    int MakeOutline(std::vector<NPOINT>& output, double halfWidth, double minRatio,
                    const std::vector<double>& pressures) const;

private:
    std::int32_t reserved0 = 0;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;

    int OutlineSteps(int s) const;
};

} // namespace reru
