/*
 * Generates the vertices of parametric shapes, thick lines and outlines. The CShape setters
 * replace the stored points; the rectangles are laid out upright and then turned about their
 * centre by RotateAbout. Lines and outlines are made by moving edges along their normals, with
 * MitrePoint finding the joints. CShape2 applies the same joint calculation to a closed path to
 * get two separate rings.
 */
#include "image/Shape.h"

#include "image/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace reru {

namespace {

constexpr double kPi = std::numbers::pi;

// Unit direction from a to b turned by +90 degrees (or -90); zero when the
// points coincide.
NPOINT EdgeNormal(const NPOINT& a, const NPOINT& b, bool plusQuarter = true)
{
    NPOINT u = b - a;
    u.Normalize();
    // An edge along +x gets the normal (0, 1), down the canvas, or (0, -1) when plusQuarter is
    // false.
    return plusQuarter ? NPOINT(-u.y, u.x) : NPOINT(u.y, -u.x);
}

// Where the edge into p and the edge out of p meet once each is moved by d
// along its normal. Mitres are not limited in length.
NPOINT MitrePoint(const NPOINT& prev, const NPOINT& p, const NPOINT& next, double d, bool plusQuarter)
{
    const NPOINT na = EdgeNormal(prev, p, plusQuarter);
    const NPOINT nb = EdgeNormal(p, next, plusQuarter);
    // A repeated point makes a zero-length edge with no direction; intersecting
    // with it would throw the joint far along the other edge, so the other
    // edge alone decides.
    if (na.x == 0 && na.y == 0)
        return p + nb * d;
    if (nb.x == 0 && nb.y == 0)
        return p + na * d;
    TSegment l1;
    TSegment l2;
    // For the corner (0, 0), (10, 0), (10, 10) with d = 1 and plusQuarter set, the moved lines are
    // y = 1 and x = 9, so the joint is (9, 1).
    SetSegmentPoints(l1, prev + na * d, p + na * d);
    SetSegmentPoints(l2, p + nb * d, next + nb * d);
    NPOINT m;
    if (LineIntersection(l1, l2, m))
        return m;
    // With no intersection to use, the end of the moved incoming edge serves as the joint. On a
    // straight run that is the exact answer, since both normals agree.
    return p + na * d;
}

} // namespace

void CShape::Transform(double dx, double dy, double sx, double sy)
{
    for (NPOINT& p : points)
        p.Set(p.x * sx + dx, p.y * sy + dy);
}

void CShape::RotatePoints(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both new coordinates are computed from the old ones before Set runs, so y does not see the
    // changed x.
    for (NPOINT& p : points)
        p.Set(p.x * c - p.y * s, p.x * s + p.y * c);
}

void CShape::RotateAbout(double cx, double cy, double angle)
{
    // RotatePoints turns about the origin, so the centre is moved there first and moved back
    // afterwards.
    Transform(-cx, -cy, 1, 1);
    RotatePoints(angle);
    Transform(cx, cy, 1, 1);
}

void CShape::Resize(int n) { points.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }

// Appends an explicit copy of the first point, for users that need the closing edge spelled out. A
// second call appends another copy.
void CShape::Close()
{
    if (!points.empty())
        points.push_back(points.front());
}

void CShape::SetRect(double cx, double cy, double w, double h, double angle)
{
    const double x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2;
    points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    RotateAbout(cx, cy, angle);
}

void CShape::SetRect8(double cx, double cy, double w, double h, double angle)
{
    const double x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2;
    points = {{x0, y0}, {cx, y0}, {x1, y0}, {x1, cy}, {x1, y1}, {cx, y1}, {x0, y1}, {x0, cy}};
    RotateAbout(cx, cy, angle);
}

void CShape::SetRoundRect(double cx, double cy, double w, double h, double angle, double radiusFactor)
{
    points.clear();
    const double x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2;
    const double r = std::min(w / 2, h / 2) * radiusFactor;
    // About one arc point per 8 pixels of the quarter arc.
    const int count = std::clamp(TruncSampleCount(r * (2 * kPi) * 0.25 * 0.125), 16, 256);
    // Each corner contributes two edge ends and count - 1 points between them, so the total is 4 x
    // (count + 1), or 68 at the minimum count of 16.
    points.reserve(4 * (static_cast<std::size_t>(count) + 1));

    auto arc = [&](auto&& point) {
        // Both ends of the arc are left out because the straight edges already supply them;
        // including them would create zero-length edges.
        for (int i = 1; i < count; ++i) {
            const double t = (static_cast<double>(i) / count) * (kPi / 2);
            points.push_back(point(std::sin(t), std::cos(t)));
        }
    };
    // The points run clockwise on the canvas from the left end of the top edge. With a
    // radiusFactor of 0 the number of points stays the same, and each arc collapses onto its
    // corner.
    points.emplace_back(x0 + r, y0);
    points.emplace_back(x1 - r, y0);
    arc([&](double s, double c) { return NPOINT(x1 - r + r * s, y0 + r - r * c); });
    points.emplace_back(x1, y0 + r);
    points.emplace_back(x1, y1 - r);
    arc([&](double s, double c) { return NPOINT(x1 - r + r * c, y1 - r + r * s); });
    points.emplace_back(x1 - r, y1);
    points.emplace_back(x0 + r, y1);
    arc([&](double s, double c) { return NPOINT(x0 + r - r * s, y1 - r + r * c); });
    points.emplace_back(x0, y1 - r);
    points.emplace_back(x0, y0 + r);
    arc([&](double s, double c) { return NPOINT(x0 + r - r * c, y0 + r - r * s); });
    RotateAbout(cx, cy, angle);
}

void CShape::SetEllipse(double cx, double cy, double w, double h, double angle)
{
    points.clear();
    const double rx = w / 2;
    const double ry = h / 2;
    // About one point per 8 pixels of circumference of the larger radius.
    const int count = std::clamp(TruncSampleCount(2 * kPi * std::max(rx, ry) * 0.125), 32, 512);
    points.reserve(static_cast<std::size_t>(count));
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The loop stops short of a full turn, so the first point is not repeated. The rotation is
    // applied to each offset before the centre is added, which makes RotateAbout unnecessary here.
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count * (2 * kPi);
        const double vx = rx * std::cos(t);
        const double vy = ry * std::sin(t);
        points.emplace_back(cx + (vx * c - vy * s), cy + (vx * s + vy * c));
    }
}

void CShape::SetStar(double cx, double cy, double radius, double innerRatio, int tips)
{
    points.clear();
    if (tips <= 0 || tips > kMaxSegmentSamples)
        return;
    const double g = 2 * kPi / tips;
    for (int i = 0; i < 2 * tips; ++i) {
        // Integer division gives both points of a pair the same tip number; the odd one then moves
        // on by half a step. With 5 tips, i = 3 gives 72 + 36 - 90 = 18 degrees, on the inner
        // radius.
        double a = (i / 2) * g;
        double r = radius;
        if (i % 2 == 1) {
            a = a + g / 2;
            r = radius * innerRatio;
        }
        a = a - kPi / 2;
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

void CShape::SetTaperedLine(double x1, double y1, double halfWidth1, double x2, double y2, double halfWidth2)
{
    const NPOINT a(x1, y1);
    const NPOINT b(x2, y2);
    const NPOINT n = EdgeNormal(a, b);
    // The points go across the first end and back across the second, so the outline does not cross
    // itself for widths of the same sign. If the two ends coincide, the normal is zero and all
    // four points fall together.
    points = {a + n * halfWidth1, a - n * halfWidth1, b - n * halfWidth2, b + n * halfWidth2};
}

void CShape::SetWedge(double x1, double y1, double x2, double y2, double halfWidth)
{
    const NPOINT a(x1, y1);
    const NPOINT b(x2, y2);
    const NPOINT n = EdgeNormal(a, b);
    points = {a + n * halfWidth, a - n * halfWidth, b};
}

void CShape::SetSpindle(double x1, double y1, double x2, double y2, double halfWidth, double centre, double span)
{
    const NPOINT a(x1, y1);
    const NPOINT c(x2, y2);
    const NPOINT n = EdgeNormal(a, c);
    double u0 = centre - span / 2;
    double u1 = centre + span / 2;
    // A bulge that overhangs an end is shifted, not cut: centre 0.1 and span 0.4 give -0.1 .. 0.3,
    // which becomes 0 .. 0.4.
    if (u0 < 0) {
        u1 = u1 - u0;
        u0 = 0;
    }
    if (u1 > 1) {
        u0 = u0 - (u1 - 1);
        u1 = 1;
    }
    const NPOINT m0 = a + (c - a) * u0;
    const NPOINT m1 = a + (c - a) * u1;
    points = {a, m0 + n * halfWidth, m1 + n * halfWidth, c, m1 - n * halfWidth, m0 - n * halfWidth};
}

// Needs at least two points, which both callers check. The first pass fills the front half in path
// order and the second fills the back half from the end, so the outline runs along one side and
// returns along the other. With n = 3, path point 0 lands at indices 0 and 5.
void CShape::BuildThick(const std::vector<NPOINT>& path, double width, bool loop)
{
    const int n = static_cast<int>(path.size());
    Resize(2 * n);
    for (int pass = 0; pass < 2; ++pass) {
        const double d = pass == 0 ? width / 2 : -width / 2;
        for (int i = 0; i < n; ++i) {
            NPOINT q;
            if (loop) {
                // The last point repeats the first, so the neighbours across
                // the seam are n - 2 and 1.
                const NPOINT& prev = path[i == 0 ? n - 2 : i - 1];
                const NPOINT& next = path[i == n - 1 ? 1 : i + 1];
                q = MitrePoint(prev, path[i], next, d, true);
            } else if (i == 0) {
                q = path[0] + EdgeNormal(path[0], path[1]) * d;
            } else if (i == n - 1) {
                q = path[n - 1] + EdgeNormal(path[n - 2], path[n - 1]) * d;
            } else {
                q = MitrePoint(path[i - 1], path[i], path[i + 1], d, true);
            }
            points[pass == 0 ? i : 2 * n - 1 - i] = q;
        }
    }
}

void CShape::SetThickLine(const std::vector<NPOINT>& path, double width)
{
    // The points are cleared before path is read, so path must not be this shape's own vector.
    points.clear();
    if (path.size() <= 1)
        return;
    BuildThick(path, width, false);
}

void CShape::SetThickLoop(const std::vector<NPOINT>& path, double width)
{
    points.clear();
    // A closed triangle already takes four points, because the last repeats the first.
    if (path.size() <= 3)
        return;
    BuildThick(path, width, true);
}

void CShape2::SetOutline(const std::vector<NPOINT>& path, double width, bool inside)
{
    // Two rings exist afterwards even for an empty path, so callers can index both. The path must
    // not be one of this object's own polygons, which are replaced here.
    polygons.assign(2, {});
    const int n = static_cast<int>(path.size());
    if (n == 0)
        return;
    double d0 = width / 2;
    double d1 = -width / 2;
    bool plusQuarter = true;
    if (inside) {
        d0 = width;
        // A shift of 0 makes ring 1 follow the polygon itself.
        d1 = 0;
        // The +90 degree normal points inward for a polygon that runs
        // clockwise on the canvas; the other winding needs the opposite turn.
        plusQuarter = PolygonOrientation(path) != 1;
    }
    polygons[0].reserve(static_cast<std::size_t>(n));
    polygons[1].reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The indices wrap around, so the path is closed implicitly and, unlike in SetThickLoop,
        // its first point need not be repeated.
        const NPOINT& prev = path[(i + n - 1) % n];
        const NPOINT& next = path[(i + 1) % n];
        polygons[0].push_back(MitrePoint(prev, path[i], next, d0, plusQuarter));
        polygons[1].push_back(MitrePoint(prev, path[i], next, d1, plusQuarter));
    }
}

} // namespace reru
