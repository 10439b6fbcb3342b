#pragma once

#include "image/BezierPath.h"
#include "image/Vector2.h"

#include <vector>

namespace reru {

// The cubic from p1 to p2 of a Catmull-Rom-like spline with tangent factor k
// (1/6 for the uniform spline).
void CatmullRomToBezier(const NPOINT& p0, const NPOINT& p1, const NPOINT& p2, const NPOINT& p3, double k,
                        CBezier& x, CBezier& y);

// Point i of the list, or a phantom neighbour before the first or after the
// last point that continues the turn of the three end points.
NPOINT ExtendedPoint(const std::vector<NPOINT>& points, int i);

// The turn at b, 0 .. pi, between the direction c->b and the direction b->a.
double TurnAngle(const NPOINT& a, const NPOINT& b, const NPOINT& c);

double CatmullRom(double a, double b, double c, double d, double t);
NPOINT CatmullRomPoint(const NPOINT& p0, const NPOINT& p1, const NPOINT& p2, const NPOINT& p3, double t);

// Samples for a Catmull-Rom piece of the given measured length.
int CatmullRomStepCount(double length);

// Resamples the points along a uniform Catmull-Rom spline into output
// (cleared first); the last input point ends the output.
void CatmullRomPath(const std::vector<NPOINT>& points, std::vector<NPOINT>& output);

} // namespace reru
