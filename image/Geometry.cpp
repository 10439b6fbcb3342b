/*
 * Plane geometry on doubles: line crossings, perpendicular feet, nearest vertices and edges, and
 * polygon tests. The functions share no state and hand results back through references or return
 * values. Lines are sorted into horizontal, vertical and oblique before any slope is taken,
 * because a slope formula divides by a coordinate difference. The edge searches pair
 * ProjectsOntoSegment, which limits a hit to the segment's extent, with PointToLine, which
 * measures to the infinite line.
 */
#include "image/Geometry.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace reru {

namespace {

// Coinciding ends count as horizontal: they fix a y but no direction.
bool IsHorizontal(const TSegment& s) { return s.y1 == s.y2; }
bool IsVertical(const TSegment& s) { return s.x1 == s.x2; }

double Dot(const NPOINT& a, const NPOINT& b) { return a.x * b.x + a.y * b.y; }

NPOINT UnitOf(NPOINT v)
{
    v.SetLength(1);
    return v;
}

} // namespace

int TruncToInt(double v)
{
    // Only NaN differs from itself. It has to be caught here because it would pass both limit
    // tests below and reach the cast.
    if (!(v == v))
        return 0;
    // Both limits are tested before the cast, since converting a double outside the int range is
    // undefined.
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int TruncSampleCount(double v)
{
    // Zero, negative values and NaN all fail v > 0 and give no samples.
    if (!(v > 0))
        return 0;
    if (v >= kMaxSegmentSamples)
        return kMaxSegmentSamples;
    return static_cast<int>(v);
}

void ClearSegment(TSegment& seg) { seg = TSegment{}; }

void SetSegment(TSegment& seg, double x1, double y1, double x2, double y2)
{
    seg.x1 = x1;
    seg.y1 = y1;
    seg.x2 = x2;
    seg.y2 = y2;
}

void SetSegmentPoints(TSegment& seg, const NPOINT& p, const NPOINT& q) { SetSegment(seg, p.x, p.y, q.x, q.y); }

void PointOnLineAtY(const TSegment& seg, double y, NPOINT& out)
{
    // Neither difference may be 0: a vertical line would divide by 0 here, a horizontal one on the
    // next line.
    const double slope = (seg.y2 - seg.y1) / (seg.x2 - seg.x1);
    out.Set(seg.x1 + (y - seg.y1) / slope, y);
}

void PointOnLineAtX(const TSegment& seg, double x, NPOINT& out)
{
    out.Set(x, (x - seg.x1) * (seg.y2 - seg.y1) / (seg.x2 - seg.x1) + seg.y1);
}

bool IntersectLines(const TLinePoints& line1, const TLinePoints& line2, NPOINT& out)
{
    TSegment a, b;
    SetSegment(a, line1.x0, line1.y0, line1.x1, line1.y1);
    SetSegment(b, line2.x0, line2.y0, line2.x1, line2.y1);
    // Axis-parallel lines go to LineIntersection, which copies the fixed coordinate straight from
    // the line, so it comes out exact. What remains has non-zero dx and dy.
    if (IsHorizontal(a) || IsVertical(a) || IsHorizontal(b) || IsVertical(b))
        return LineIntersection(a, b, out);
    // Slopes and intercepts lose every digit for a line a hair from
    // vertical (a slope of 1e15 times a coordinate); the cross products
    // keep them.
    const double dx1 = line1.x1 - line1.x0, dy1 = line1.y1 - line1.y0;
    const double dx2 = line2.x1 - line2.x0, dy2 = line2.y1 - line2.y0;
    if (dy1 / dx1 == dy2 / dx2)
        return false;
    const double d = dx1 * dy2 - dy1 * dx2;
    // Slopes that differ can still give a zero cross product after rounding or underflow, and the
    // division below needs d to be non-zero.
    if (d == 0)
        return false;
    // t is the position along line1, 0 at its first point and 1 at its second. For (0,0)-(2,2) and
    // (0,2)-(2,0), d is -8 and t is -4 / -8 = 0.5, so the lines cross at (1,1).
    const double t = ((line2.x0 - line1.x0) * dy2 - (line2.y0 - line1.y0) * dx2) / d;
    out.Set(line1.x0 + t * dx1, line1.y0 + t * dy1);
    return true;
}

bool LineIntersection(const TSegment& l1, const TSegment& l2, NPOINT& out)
{
    // The axis-parallel cases come first, l1 before l2, so that PointOnLineAtY and PointOnLineAtX
    // only receive an oblique line. A segment with coinciding ends passes as horizontal.
    if (IsHorizontal(l1)) {
        if (IsVertical(l2)) {
            out.Set(l2.x1, l1.y1);
            return true;
        }
        if (IsHorizontal(l2))
            return false;
        PointOnLineAtY(l2, l1.y1, out);
        return true;
    }
    if (IsVertical(l1)) {
        if (IsHorizontal(l2)) {
            out.Set(l1.x1, l2.y1);
            return true;
        }
        if (IsVertical(l2))
            return false;
        PointOnLineAtX(l2, l1.x1, out);
        return true;
    }
    if (IsHorizontal(l2)) {
        PointOnLineAtY(l1, l2.y1, out);
        return true;
    }
    if (IsVertical(l2)) {
        PointOnLineAtX(l1, l2.x1, out);
        return true;
    }
    // Both lines are oblique by now, so neither slope divides by 0. Each is written as y = k x + e
    // and the two are equated; equal slopes have no single crossing, even when the lines coincide.
    const double k1 = (l1.y2 - l1.y1) / (l1.x2 - l1.x1);
    const double k2 = (l2.y2 - l2.y1) / (l2.x2 - l2.x1);
    const double e1 = l1.y1 - k1 * l1.x1;
    const double e2 = l2.y1 - k2 * l2.x1;
    if (k1 == k2)
        return false;
    const double x = (e2 - e1) / (k1 - k2);
    out.Set(x, k1 * x + e1);
    return true;
}

void PointToLine(const TSegment& seg, const NPOINT& p, double& distance, double& footX, double& footY)
{
    const bool horizontal = seg.y1 == seg.y2;
    const bool vertical = seg.x1 == seg.x2;
    // Coinciding ends satisfy both flags and must be handled before the single-axis cases, which
    // would measure to a line the point does not define.
    if (horizontal && vertical) {
        distance = 0;
        footX = seg.x1;
        footY = seg.y1;
        return;
    }
    if (horizontal) {
        distance = std::fabs(seg.y1 - p.y);
        footX = p.x;
        footY = seg.y1;
        return;
    }
    if (vertical) {
        distance = std::fabs(seg.x1 - p.x);
        footX = seg.x1;
        footY = p.y;
        return;
    }
    // The foot is where the line of slope k meets the perpendicular of slope -1 / k through p. For
    // (0,0)-(2,2) and p = (2,0), k is 1, q is -1 and e is 0, so the foot is (1,1) and the distance
    // the square root of 2.
    const double k = (seg.y2 - seg.y1) / (seg.x2 - seg.x1);
    const double q = -1 / k;
    const double e = seg.y1 - k * seg.x1;
    footX = ((p.y - q * p.x) - e) / (k - q);
    footY = e + k * footX;
    distance = NPOINT(p.x - footX, p.y - footY).Length();
}

bool ProjectsOntoSegment(const TSegment& seg, const NPOINT& p)
{
    // p projects onto the segment when the angles at a and at b, each between the edge and the
    // direction to p, are both at most 90 degrees. Only the signs of the dot products matter.
    const NPOINT a(seg.x1, seg.y1);
    const NPOINT b(seg.x2, seg.y2);
    const NPOINT u1 = UnitOf(p - a);
    const NPOINT u2 = UnitOf(b - a);
    const NPOINT u3 = UnitOf(p - b);
    const NPOINT u4 = UnitOf(a - b);
    return Dot(u1, u2) >= 0 && Dot(u3, u4) >= 0;
}

double NearestVertex(const std::vector<NPOINT>& points, double x, double y, int& index)
{
    index = 0;
    double best = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dx = points[i].x - x;
        const double dy = points[i].y - y;
        const double d2 = dx * dx + dy * dy;
        // The first point seeds best, and <= lets a later point at equal distance take over.
        // Squared distances order the same way, so one square root at the end is enough.
        if (i == 0 || d2 <= best) {
            best = d2;
            index = static_cast<int>(i);
        }
    }
    return std::sqrt(best);
}

double NearestEdge(const std::vector<NPOINT>& points, bool closed, double x, double y, int& index,
                   double& footX, double& footY)
{
    index = -1;
    double best = 0;
    const std::size_t n = points.size();
    if (n < 2)
        return 0;
    // An open list has no edge back to the start; for a closed one the modulo below wraps the last
    // edge to point 0.
    const std::size_t edges = closed ? n : n - 1;
    const NPOINT p(x, y);
    for (std::size_t i = 0; i < edges; ++i) {
        const NPOINT& a = points[i];
        const NPOINT& b = points[(i + 1) % n];
        double d;
        double fx;
        double fy;
        if (a == b) {
            // A zero-length edge is a point: measured as a line it would be at
            // distance 0 from everywhere and capture every search.
            d = (p - a).Length();
            fx = a.x;
            fy = a.y;
        } else {
            TSegment seg;
            SetSegmentPoints(seg, a, b);
            if (!ProjectsOntoSegment(seg, p))
                continue;
            PointToLine(seg, p, d, fx, fy);
        }
        // index doubles as the "nothing found yet" mark, as best starts at 0 and no distance could
        // beat that. The strict < keeps the earlier edge on a tie, unlike NearestVertex.
        if (index == -1 || d < best) {
            best = d;
            index = static_cast<int>(i);
            footX = fx;
            footY = fy;
        }
    }
    return best;
}

int PolygonOrientation(const std::vector<NPOINT>& points)
{
    const std::size_t n = points.size();
    if (n < 3)
        return 0;
    // The sign of the enclosed area decides. Counting left and right turns
    // instead fails on concave outlines with more reflex than convex corners.
    // Coordinates are taken relative to the first point to keep the products small.
    const NPOINT& o = points[0];
    // A fan of triangles from the first point adds up to twice the signed area. With y down,
    // (0,0), (1,0), (1,1) sums to 1 and turns clockwise, hence -1.
    double sum = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double ax = points[i].x - o.x;
        const double ay = points[i].y - o.y;
        const double bx = points[i + 1].x - o.x;
        const double by = points[i + 1].y - o.y;
        sum += ax * by - ay * bx;
    }
    if (sum > 0)
        return -1;
    if (sum < 0)
        return 1;
    return 0;
}

int PointInPolygon(const std::vector<CVector2<double>>& points, double x, double y)
{
    const size_t n = points.size();
    if (n < 3)
        return 0;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const CVector2<double>& a = points[i];
        const CVector2<double>& b = points[j];
        // The half-open test counts a corner lying exactly at y for only one side, so an outline
        // passing through it crosses once. It also drops horizontal edges, which keeps b.y - a.y
        // non-zero below.
        if ((a.y > y) != (b.y > y)) {
            const double crossX = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            // Only crossings to the right of the point toggle. In a square from 0 to 4, the point
            // (1,1) passes one, at x = 4, and is inside.
            if (x < crossX)
                inside = !inside;
        }
    }
    return inside ? 1 : 0;
}

bool PointInOrOnPolygon(const std::vector<CVector2<double>>& points, double x, double y)
{
    const size_t n = points.size();
    if (n < 3)
        return false;
    if (PointInPolygon(points, x, y))
        return true;
    constexpr double kOnEdge = 1e-9;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        TSegment edge;
        SetSegmentPoints(edge, points[j], points[i]);
        double distance = 0, fx = 0, fy = 0;
        const NPOINT p(x, y);
        // PointToLine reports distance 0 for coinciding ends, so a repeated point is measured
        // directly.
        if (points[i] == points[j]) {
            if (std::hypot(x - points[i].x, y - points[i].y) <= kOnEdge)
                return true;
            continue;
        }
        PointToLine(edge, p, distance, fx, fy);
        // Distance alone would also accept points on the edge's extension beyond its ends.
        if (distance <= kOnEdge && ProjectsOntoSegment(edge, p))
            return true;
    }
    return false;
}

int IsInsideConvexPolygon(const std::vector<CVector2<double>>& points, double x, double y)
{
    const size_t n = points.size();
    if (n < 3)
        return 0;
    int previous = 0;
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = points[i];
        const CVector2<double>& b = points[(i + 1) % n];
        const double cross = (b.x - a.x) * (y - b.y) - (b.y - a.y) * (x - b.x);
        const int sign = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        // Zero means the point is on this edge's line or the edge has no length; neither tells a
        // side, so previous stays as it was.
        if (sign == 0)
            continue;
        if (previous != 0 && sign != previous)
            return -1;
        previous = sign;
    }
    return 1;
}

} // namespace reru
