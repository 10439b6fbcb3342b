#pragma once

// Piecewise-linear map between positions along a slider track and values, so
// that a slider can be fine at one end and coarse at the other.

#include <vector>

namespace reru {

class CLinearMapper {
public:
    CLinearMapper() = default;

    // Breakpoints are added in order, strictly ascending in both position
    // (a fraction of the track, which may exceed 1) and value.
    void AddPoint(double position, double value);

    // Both answer their argument unchanged while the mapper is empty, and
    // clamp to the first and last breakpoints outside them.
    double PosToValue(double pos, double length) const;
    double ValueToPos(double value, double length) const;

    std::vector<double> positions;
    std::vector<double> values;
};

} // namespace reru
