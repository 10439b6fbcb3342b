/*
 * Maps positions to values and back along straight pieces between points. Positions are stored as
 * fractions of a length. Both lookups clamp at the end points and expect points added in rising
 * order, as nothing sorts them.
 */
#include "image/LinearMapper.h"

#include <cstddef>

namespace reru {

void CLinearMapper::AddPoint(double position, double value)
{
    positions.push_back(position);
    values.push_back(value);
}

double CLinearMapper::PosToValue(double pos, double length) const
{
    const std::size_t n = positions.size() < values.size() ? positions.size() : values.size();
    // Without points the input comes back as it is, not divided by the length.
    if (n == 0)
        return pos;
    const double f = pos / length;
    if (f >= positions[n - 1])
        return values[n - 1];
    if (f < positions[0])
        return values[0];
    for (std::size_t k = n - 1; k-- > 0;) {
        // The upper point was already found to be above f, so the divisor is positive. With points
        // (0.5, 10) and (1, 40), position 150 of 200 gives 10 + 0.5 * 30 = 25.
        if (f >= positions[k])
            return values[k] + (f - positions[k]) / (positions[k + 1] - positions[k]) * (values[k + 1] - values[k]);
    }
    return values[0];
}

double CLinearMapper::ValueToPos(double value, double length) const
{
    const std::size_t n = positions.size() < values.size() ? positions.size() : values.size();
    if (n == 0)
        return value;
    if (value >= values[n - 1])
        return length * positions[n - 1];
    if (value < values[0])
        return length * positions[0];
    for (std::size_t k = n - 1; k-- > 0;) {
        if (value >= values[k])
            return length * (positions[k] + (value - values[k]) / (values[k + 1] - values[k]) *
                                                 (positions[k + 1] - positions[k]));
    }
    return length * positions[0];
}

} // namespace reru
