#pragma once

// Angle and distance helpers with defined results at their singular points.
// Angles are radians.

namespace reru {

// 0 for (0, 0); +-pi/2 on the y axis; otherwise the library's atan2.
double Atan2(double y, double x);
// 0 for v <= 0, so rounding noise below zero never yields NaN.
double SafeSqrt(double v);
double Hypot(double x, double y);
double DegToRad(double degrees);
double RadToDeg(double radians);
// a mod b in 0 .. b - 1 for b > 0, also for negative a.
inline int PositiveMod(int a, int b)
{
    const int r = a % b;
    return r < 0 ? r + b : r;
}

} // namespace reru
