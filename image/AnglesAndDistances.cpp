/*
 * Wraps the standard angle and root functions so that the origin, the y axis and negative
 * radicands give fixed results, and converts between degrees and radians.
 */
#include "image/AnglesAndDistances.h"

#include <cmath>
#include <numbers>

namespace reru {

double Atan2(double y, double x)
{
    // Catches -0.0 too, for which std::atan2(0.0, -0.0) would give pi.
    if (x == 0.0) {
        if (y == 0.0)
            return 0.0;
        return y > 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    }
    return std::atan2(y, x);
}

double SafeSqrt(double v)
{
    return v <= 0.0 ? 0.0 : std::sqrt(v);
}

double Hypot(double x, double y)
{
    return SafeSqrt(x * x + y * y);
}

double DegToRad(double degrees)
{
    return degrees / 360.0 * 2.0 * std::numbers::pi;
}

double RadToDeg(double radians)
{
    return radians / (2.0 * std::numbers::pi) * 360.0;
}

} // namespace reru
