/*
 * Fits smooth curves through lists of points, either resampled into a denser list or stored as
 * cubic segments of a CBezierPath. Open curves take the missing neighbours of their end pieces
 * from ExtendedPoint, while the closed one wraps its indexes round the list. The path builders
 * share one routine that works out a segment from four points; they size the path and reset its
 * subpath flags before filling in segments.
 */
#include "image/Spline.h"

#include "image/Geometry.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace reru {

namespace {

// 110 degrees: a turn sharper than this marks a corner of a pen stroke.
constexpr double kCornerAngle = 1.9198621771937625;
// 45 degrees: beyond this turn the tangent at that end is dropped.
constexpr double kSharpTurn = std::numbers::pi / 4;

// Angle of v in radians, -pi to pi; coincident points, which have no direction, count as 0.
double DirectionOf(const NPOINT& v)
{
    if (v.x == 0 && v.y == 0)
        return 0;
    return std::atan2(v.y, v.x);
}

// Repeats the last turn once more and steps a quarter of the last chord that way. For (0,0),
// (4,0), (4,4) the directions are 0 and 90 degrees, so the step of 1 goes at 180 degrees and gives
// (3,4).
NPOINT Phantom(const NPOINT& a, const NPOINT& b, const NPOINT& c)
{
    const double d1 = DirectionOf(b - a);
    const double d2 = DirectionOf(c - b);
    const double len = (b - c).Length() * 0.25;
    const double dir = d2 + (d2 - d1);
    return NPOINT(c.x + len * std::cos(dir), c.y + len * std::sin(dir));
}

} // namespace

// A cubic's end slope is three times the offset of its control point, so a k of 1/6 gives the
// slope (p2 - p0) / 2 of the uniform spline.
void CatmullRomToBezier(const NPOINT& p0, const NPOINT& p1, const NPOINT& p2, const NPOINT& p3, double k,
                        CBezier& x, CBezier& y)
{
    x = CBezier{p1.x, p1.x + (p2.x - p0.x) * k, p2.x - (p3.x - p1.x) * k, p2.x};
    y = CBezier{p1.y, p1.y + (p2.y - p0.y) * k, p2.y - (p3.y - p1.y) * k, p2.y};
}

NPOINT ExtendedPoint(const std::vector<NPOINT>& points, int i)
{
    const int n = static_cast<int>(points.size());
    if (n == 0)
        return NPOINT(0, 0);
    if (i >= 0 && i < n)
        return points[i];
    // Two end points show no turn to continue, so the nearest end point is repeated.
    if (n < 3)
        return i < 0 ? points[0] : points[n - 1];
    // The points go in reverse order, so that the phantom runs on outwards past the start.
    if (i < 0)
        return Phantom(points[2], points[1], points[0]);
    return Phantom(points[n - 3], points[n - 2], points[n - 1]);
}

double TurnAngle(const NPOINT& a, const NPOINT& b, const NPOINT& c)
{
    const double a1 = DirectionOf(a - b);
    const double a2 = DirectionOf(b - c);
    double d = std::fabs(a2 - a1);
    // Folds the difference back into 0 .. pi: directions of 170 and -170 degrees differ by 340,
    // which is a turn of 20.
    if (d >= std::numbers::pi)
        d = 2 * std::numbers::pi - d;
    return d;
}

// Cubic that runs from b at t = 0 to c at t = 1, with slopes (c - a) / 2 and (d - b) / 2 there; a
// and d only steer it. The values 0, 1, 2, 3 at t = 0.5 give 1.5.
double CatmullRom(double a, double b, double c, double d, double t)
{
    const double m1 = (c - a) / 2;
    const double m2 = (d - b) / 2;
    return b + (2 * b - 2 * c + m1 + m2) * (t * t * t) + (-3 * b + 3 * c - 2 * m1 - m2) * (t * t) + m1 * t;
}

NPOINT CatmullRomPoint(const NPOINT& p0, const NPOINT& p1, const NPOINT& p2, const NPOINT& p3, double t)
{
    return NPOINT(CatmullRom(p0.x, p1.x, p2.x, p3.x, t), CatmullRom(p0.y, p1.y, p2.y, p3.y, t));
}

int CatmullRomStepCount(double length)
{
    int n = 5;
    if (length < 2)
        n = 1;
    // The order of these tests matters, as a length over 30 passes both and the later one must
    // win: 20 asks for 10 samples, 40 for 8.
    if (length > 15)
        n = TruncSampleCount(length * 0.5);
    if (length > 30)
        n = TruncSampleCount(length * 0.2);
    return n;
}

void CatmullRomPath(const std::vector<NPOINT>& points, std::vector<NPOINT>& output)
{
    output.clear();
    const int n = static_cast<int>(points.size());
    for (int i = 0; i + 1 < n; ++i) {
        const NPOINT q0 = ExtendedPoint(points, i - 1);
        const NPOINT q1 = ExtendedPoint(points, i);
        const NPOINT q2 = ExtendedPoint(points, i + 1);
        const NPOINT q3 = ExtendedPoint(points, i + 2);
        double length = 0;
        NPOINT prev = CatmullRomPoint(q0, q1, q2, q3, 0);
        // Five chords estimate the length of the piece, which is enough to choose a step count.
        for (int j = 1; j <= 5; ++j) {
            const NPOINT p = CatmullRomPoint(q0, q1, q2, q3, j * 0.2);
            length += (p - prev).Length();
            prev = p;
        }
        // A piece whose samples all coincide adds nothing to the output.
        if (length == 0)
            continue;
        const int steps = CatmullRomStepCount(length);
        const double dt = 1.0 / steps;
        // Stops short of t = 1, because the next piece starts at that point; the last input point
        // is added once after the loop.
        for (int j = 0; j < steps; ++j)
            output.push_back(CatmullRomPoint(q0, q1, q2, q3, j * dt));
    }
    if (n > 1)
        output.push_back(points[n - 1]);
}

// The tangent at each end runs parallel to the chord between its neighbours. With k 0.6 and a
// chord of 10 the control point lies 3 from its end; a k of 0 puts it on the end point itself.
void CBezierPath::SetSegmentFromNeighbours(int i, const NPOINT& prev, const NPOINT& a, const NPOINT& b,
                                           const NPOINT& next, double k1, double k2)
{
    NPOINT t1 = b - prev;
    NPOINT t2 = next - a;
    // Tangents are tied to half the chord so that neighbouring chords of very
    // different lengths do not make the curve overshoot.
    const double half = (b - a).Length() / 2;
    t1.SetLength(half);
    t2.SetLength(half);
    xs[i] = CBezier{a.x, a.x + k1 * t1.x, b.x - k2 * t2.x, b.x};
    ys[i] = CBezier{a.y, a.y + k1 * t1.y, b.y - k2 * t2.y, b.y};
}

void CBezierPath::MarkSingleSubpath()
{
    // The flags of the replaced segments would otherwise survive and turn
    // spline segments into moves, which the fill would skip.
    subpathStart.assign(xs.size(), false);
}

void CBezierPath::SetSpline(const std::vector<NPOINT>& points, double tension)
{
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return;
    // Without tension the control points fall on the ends, so two points give a straight line.
    if (n == 2)
        tension = 0;
    // Resize must come first, since the flags are then sized from xs.
    Resize(n - 1);
    MarkSingleSubpath();
    const double k = tension * 0.6;
    for (int i = 0; i + 1 < n; ++i)
        SetSegmentFromNeighbours(i, ExtendedPoint(points, i - 1), points[i], points[i + 1],
                                 ExtendedPoint(points, i + 2), k, k);
}

// Besides building the spline, marks the corners, one flag per point. With fewer than two points
// both the path and the flags stay as they were.
void CBezierPath::SetSplineCorners(const std::vector<NPOINT>& points, double tension, std::vector<bool>& corners)
{
    const int n = static_cast<int>(points.size());
    if (n <= 1)
        return;
    if (n == 2)
        tension = 0;
    Resize(n - 1);
    MarkSingleSubpath();
    corners.assign(static_cast<std::size_t>(n), false);
    for (int i = 0; i + 1 < n; ++i) {
        const NPOINT prev = ExtendedPoint(points, i - 1);
        const NPOINT& a = points[i];
        const NPOINT& b = points[i + 1];
        const NPOINT next = ExtendedPoint(points, i + 2);
        double k1 = tension * 0.6;
        double k2 = k1;
        // Both segments that meet at an inner point measure the same turn there, so each drops its
        // tangent on that side. A turn of 60 degrees only drops tangents; one of 120 also marks a
        // corner.
        const double turnA = TurnAngle(b, a, prev);
        const double turnB = TurnAngle(next, b, a);
        if (turnA > kSharpTurn)
            k1 = 0;
        if (turnB > kSharpTurn)
            k2 = 0;
        if (turnA > kCornerAngle)
            corners[i] = true;
        if (turnB > kCornerAngle)
            corners[i + 1] = true;
        SetSegmentFromNeighbours(i, prev, a, b, next, k1, k2);
    }
}

void CBezierPath::SetClosedSpline(const std::vector<NPOINT>& points, double tension)
{
    const int n = static_cast<int>(points.size());
    if (n <= 2)
        return;
    Resize(n);
    MarkSingleSubpath();
    const double k = tension * 0.7;
    // One segment per point, the last running back to the first. Adding n before the modulo keeps
    // the index from going negative: with 4 points, i = 0 takes point 3 as its neighbour.
    for (int i = 0; i < n; ++i)
        SetSegmentFromNeighbours(i, points[(i + n - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n], k,
                                 k);
}

} // namespace reru
