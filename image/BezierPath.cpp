#include "image/BezierPath.h"

#include "image/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace reru {

// The points a flattening has made and may make. The work it does is bounded by them: a curve is
// halved only into pieces that each end in a point made.
struct TFlattenWork {
    size_t made = 0;
    size_t limit = SIZE_MAX;
    // Makes the point; false once more than the limit were made, the flattening then stops.
    bool Add(std::vector<NPOINT>& polyline, double x, double y)
    {
        polyline.emplace_back(x, y);
        return ++made <= limit;
    }
};

double CBezier::Evaluate(double t) const
{
    const double s = 1 - t;
    return s * s * s * p0 + 3 * t * s * s * p1 + 3 * t * t * s * p2 + t * t * t * p3;
}

void CBezier::Offset(double d)
{
    p0 += d;
    p1 += d;
    p2 += d;
    p3 += d;
}

double BezierLength(const CBezier& x, const CBezier& y, int n)
{
    if (n <= 0)
        return 0;
    const double step = 1.0 / n;
    double t = 0;
    double sum = 0;
    double px = x.Evaluate(t);
    double py = y.Evaluate(t);
    for (int k = 0; k < n; ++k) {
        const double qx = x.Evaluate(t + step);
        const double qy = y.Evaluate(t + step);
        const double dx = qx - px;
        const double dy = qy - py;
        sum += std::sqrt(dx * dx + dy * dy);
        // t advances by addition, so the next chord starts exactly where this one ended.
        t = t + step;
        px = qx;
        py = qy;
    }
    return sum;
}

namespace {

// One cubic by its control points, for the clipped flattening below.
struct TCubic {
    double x[4];
    double y[4];
};

// De Casteljau at one half.
void SplitHalf(const TCubic& c, TCubic& a, TCubic& b)
{
    auto split = [](const double* p, double* l, double* r) {
        const double p01 = (p[0] + p[1]) / 2, p12 = (p[1] + p[2]) / 2, p23 = (p[2] + p[3]) / 2;
        const double p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
        const double mid = (p012 + p123) / 2;
        l[0] = p[0], l[1] = p01, l[2] = p012, l[3] = mid;
        r[0] = mid, r[1] = p123, r[2] = p23, r[3] = p[3];
    };
    split(c.x, a.x, b.x);
    split(c.y, a.y, b.y);
}

// Whether the curve's control hull (which holds the curve and its chord) lies inside, or
// wholly outside, the rectangle.
bool HullInside(const TCubic& c, const NRECT& r)
{
    for (int i = 0; i < 4; ++i)
        if (!(c.x[i] >= r.x && c.x[i] <= double(r.x) + r.width && c.y[i] >= r.y && c.y[i] <= double(r.y) + r.height))
            return false;
    return true;
}

bool HullMisses(const TCubic& c, const NRECT& r)
{
    double x0 = c.x[0], x1 = c.x[0], y0 = c.y[0], y1 = c.y[0];
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c.x[i]);
        x1 = std::max(x1, c.x[i]);
        y0 = std::min(y0, c.y[i]);
        y1 = std::max(y1, c.y[i]);
    }
    return x1 < r.x || x0 > double(r.x) + r.width || y1 < r.y || y0 > double(r.y) + r.height;
}

double ControlLength(const TCubic& c)
{
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += std::hypot(c.x[i + 1] - c.x[i], c.y[i + 1] - c.y[i]);
    return sum;
}

// A piece whose hull misses the clip becomes its chord: inside the clip nothing of a fill
// changes, since the region between curve and chord lies in the hull. Pieces that reach the
// clip are halved until they are no longer than the clip is across, then sampled as usual, so
// the samples follow the visible length and not the whole curve's. False once the work runs out.
bool FlattenClipped(const TCubic& c, const NRECT& clip, double across, int mode, int depth,
                    std::vector<NPOINT>& polyline, TFlattenWork& work)
{
    if (!(ControlLength(c) < 1e300) || HullMisses(c, clip))
        return work.Add(polyline, c.x[3], c.y[3]);
    const double length = ControlLength(c);
    if (length > across && depth < 60) {
        TCubic a, b;
        SplitHalf(c, a, b);
        return FlattenClipped(a, clip, across, mode, depth + 1, polyline, work) &&
               FlattenClipped(b, clip, across, mode, depth + 1, polyline, work);
    }
    int n = length > 40 ? TruncSampleCount(length * 0.1) : 5;
    if (mode == 1)
        n *= 3;
    const CBezier x{c.x[0], c.x[1], c.x[2], c.x[3]};
    const CBezier y{c.y[0], c.y[1], c.y[2], c.y[3]};
    for (int k = 1; k <= n; ++k) {
        const double t = double(k) / n;
        if (!work.Add(polyline, x.Evaluate(t), y.Evaluate(t)))
            return false;
    }
    return true;
}

} // namespace

CBezierPath::CBezierPath(const CBezierPath& other) { *this = other; }

CBezierPath& CBezierPath::operator=(const CBezierPath& other)
{
    if (this == &other)
        return *this;
    curX = other.curX;
    curY = other.curY;
    clipRect = other.clipRect;
    xs = other.xs;
    ys = other.ys;
    subpathStart = other.subpathStart;
    return *this;
}

void CBezierPath::Clear()
{
    xs.clear();
    ys.clear();
    subpathStart.clear();
    mode = 0;
}

void CBezierPath::SetCurrentPoint(double x, double y)
{
    curX = x;
    curY = y;
}

int CBezierPath::AppendSegment(bool startsSubpath)
{
    xs.emplace_back();
    ys.emplace_back();
    subpathStart.push_back(startsSubpath);
    return SegmentCount() - 1;
}

void CBezierPath::MoveTo(double x, double y)
{
    const int i = AppendSegment(true);
    xs[i] = CBezier{x, x, x, x};
    ys[i] = CBezier{y, y, y, y};
    SetCurrentPoint(x, y);
}

void CBezierPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const int i = AppendSegment(false);
    xs[i] = CBezier{curX, x1, x2, x3};
    ys[i] = CBezier{curY, y1, y2, y3};
    SetCurrentPoint(x3, y3);
}

void CBezierPath::CurveToV(double x2, double y2, double x3, double y3)
{
    const int i = AppendSegment(false);
    xs[i] = CBezier{curX, curX, x2, x3};
    ys[i] = CBezier{curY, curY, y2, y3};
    SetCurrentPoint(x3, y3);
}

void CBezierPath::CurveToY(double x1, double y1, double x3, double y3)
{
    const int i = AppendSegment(false);
    xs[i] = CBezier{curX, x1, x3, x3};
    ys[i] = CBezier{curY, y1, y3, y3};
    SetCurrentPoint(x3, y3);
}

void CBezierPath::LineTo(double x, double y)
{
    const int i = AppendSegment(false);
    xs[i] = CBezier{curX, curX, x, x};
    ys[i] = CBezier{curY, curY, y, y};
    SetCurrentPoint(x, y);
}

const CBezier* CBezierPath::SegmentX(int i) const { return InRange(i) ? &xs[i] : nullptr; }
const CBezier* CBezierPath::SegmentY(int i) const { return InRange(i) ? &ys[i] : nullptr; }
CBezier* CBezierPath::SegmentX(int i) { return InRange(i) ? &xs[i] : nullptr; }
CBezier* CBezierPath::SegmentY(int i) { return InRange(i) ? &ys[i] : nullptr; }

double CBezierPath::SegmentLength(int i, int n) const
{
    if (!InRange(i))
        return 0;
    return BezierLength(xs[i], ys[i], n);
}

NRECT CBezierPath::SegmentBounds(int i) const
{
    NRECT r;
    if (!InRange(i))
        return r;
    const CBezier& x = xs[i];
    const CBezier& y = ys[i];
    r.AddPoint(TruncToInt(x.p0), TruncToInt(y.p0));
    r.AddPoint(TruncToInt(x.p1), TruncToInt(y.p1));
    r.AddPoint(TruncToInt(x.p2), TruncToInt(y.p2));
    r.AddPoint(TruncToInt(x.p3), TruncToInt(y.p3));
    return r;
}

void CBezierPath::Resize(int n)
{
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    xs.resize(count);
    ys.resize(count);
}

bool CBezierPath::PointAt(int i, double t, double& x, double& y) const
{
    if (!InRange(i))
        return false;
    x = xs[i].Evaluate(t);
    y = ys[i].Evaluate(t);
    return true;
}

bool CBezierPath::OffsetPointAt(int i, double t, double d, double& x, double& y) const
{
    // A joint belongs to the start of the following segment.
    if (t >= 1 && InRange(i) && InRange(i + 1)) {
        i = i + 1;
        t = t - 1;
    }
    double px, py, qx, qy;
    if (!PointAt(i, t, px, py) || !PointAt(i, t + 0.001, qx, qy))
        return false;
    NPOINT dir(qx - px, qy - py);
    if (t + 0.001 > 1) {
        // Beyond t = 1 the cubic is extrapolation; a segment with zero slope at
        // its end (every line) turns back there, which would flip the normal
        // and put the outline's last samples on the wrong side. The quotient
        // taken backwards stays on the curve.
        double bx, by;
        PointAt(i, t - 0.001, bx, by);
        dir.Set(px - bx, py - by);
    }
    NPOINT n(-dir.y, dir.x);
    n.Normalize();
    x = px + d * n.x;
    y = py + d * n.y;
    return true;
}

int CBezierPath::FlattenStepCount(int i) const
{
    const double l5 = SegmentLength(i, 5);
    int n = 5;
    if (l5 > 40)
        n = TruncSampleCount(l5 * 0.1);
    if (mode == 1)
        n *= 3;
    return n;
}

int CBezierPath::StrokeStepCount(int i, int base) const
{
    const double l5 = SegmentLength(i, 5);
    int n = l5 < 4 ? 1 : base;
    if (l5 > 15)
        n = TruncSampleCount(l5 * 0.2);
    if (l5 > 30)
        n = TruncSampleCount(l5 * 0.1);
    if (mode == 1)
        n *= 3;
    return n;
}

void CBezierPath::FlattenSegment(int i, std::vector<NPOINT>& polyline) const
{
    TFlattenWork work;
    FlattenBounded(i, polyline, work);
}

bool CBezierPath::FlattenBounded(int i, std::vector<NPOINT>& polyline, TFlattenWork& work) const
{
    if (!InRange(i))
        return true;
    const CBezier& x = xs[i];
    const CBezier& y = ys[i];
    if (polyline.empty() && !work.Add(polyline, x.p0, y.p0))
        return false;
    if (x.IsLine() && y.IsLine())
        return work.Add(polyline, x.p3, y.p3);
    // With a clip set, a segment reaching outside it is flattened only where it can be seen.
    if (clipRect.width > 0 && clipRect.height > 0) {
        const TCubic c{{x.p0, x.p1, x.p2, x.p3}, {y.p0, y.p1, y.p2, y.p3}};
        if (!HullInside(c, clipRect)) {
            const double across = 2.0 * (double(clipRect.width) + clipRect.height);
            return FlattenClipped(c, clipRect, across, mode, 0, polyline, work);
        }
    }
    const int n = FlattenStepCount(i);
    if (n <= 0)
        return true;
    const double dt = 1.0 / n;
    for (double t = dt; t < 1; t = t + dt) {
        if (!work.Add(polyline, x.Evaluate(t), y.Evaluate(t)))
            return false;
    }
    return true;
}

bool CBezierPath::ToPolyline(std::vector<NPOINT>& polyline, size_t maxPoints) const
{
    TFlattenWork work;
    work.limit = maxPoints;
    for (int i = 0; i < SegmentCount(); ++i) {
        if (!FlattenBounded(i, polyline, work))
            return false;
    }
    return true;
}

bool CBezierPath::ToPolygons(std::vector<std::vector<NPOINT>>& polygons, size_t maxPoints) const
{
    polygons.clear();
    polygons.emplace_back();
    TFlattenWork work;
    work.limit = maxPoints;
    for (int i = 0; i < SegmentCount(); ++i) {
        // Spline builders do not keep flags; their segments continue the sub-path.
        const bool starts = static_cast<std::size_t>(i) < subpathStart.size() && subpathStart[i];
        if (starts) {
            polygons.emplace_back();
            continue;
        }
        if (!FlattenBounded(i, polygons.back(), work))
            return false;
    }
    return true;
}

bool CBezierPath::HasSubpaths() const
{
    for (bool b : subpathStart)
        if (b)
            return true;
    return false;
}

void CBezierPath::Translate(double dx, double dy)
{
    for (CBezier& b : xs)
        b.Offset(dx);
    for (CBezier& b : ys)
        b.Offset(dy);
}

void CBezierPath::MoveCenter()
{
    if (xs.empty())
        return;
    double sx = 0;
    double sy = 0;
    for (const CBezier& b : xs)
        sx = sx + b.p0 + b.p1 + b.p2 + b.p3;
    for (const CBezier& b : ys)
        sy = sy + b.p0 + b.p1 + b.p2 + b.p3;
    const double count = 4.0 * static_cast<double>(xs.size());
    Translate(-(sx / count), -(sy / count));
}

void CBezierPath::Rotate(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    auto turn = [c, s](double& x, double& y) {
        const double nx = x * c - y * s;
        const double ny = x * s + y * c;
        x = nx;
        y = ny;
    };
    for (std::size_t i = 0; i < xs.size(); ++i) {
        CBezier& x = xs[i];
        CBezier& y = ys[i];
        turn(x.p0, y.p0);
        turn(x.p1, y.p1);
        turn(x.p2, y.p2);
        turn(x.p3, y.p3);
    }
}

void CBezierPath::Scale(double sx, double sy)
{
    for (CBezier& b : xs) {
        b.p0 *= sx;
        b.p1 *= sx;
        b.p2 *= sx;
        b.p3 *= sx;
    }
    for (CBezier& b : ys) {
        b.p0 *= sy;
        b.p1 *= sy;
        b.p2 *= sy;
        b.p3 *= sy;
    }
}

double CBezierPath::NearestPoint(double x, double y, int& segment, double& t) const
{
    segment = 0;
    t = 0;
    double best = 0;
    bool first = true;
    auto dist2 = [&](int s, double u) {
        const double dx = xs[s].Evaluate(u) - x;
        const double dy = ys[s].Evaluate(u) - y;
        return dx * dx + dy * dy;
    };
    for (int s = 0; s < SegmentCount(); ++s) {
        for (int j = 0; j < 6; ++j) {
            const double u = j / 6.0;
            const double d2 = dist2(s, u);
            if (first || d2 <= best) {
                first = false;
                best = d2;
                segment = s;
                t = u;
            }
        }
    }
    if (first)
        return 0;
    const int count = TruncSampleCount(SegmentLength(segment, 16) * 2);
    for (int k = 0; k < count; ++k) {
        const double u = static_cast<double>(k) / count;
        const double d2 = dist2(segment, u);
        if (k == 0 || d2 <= best) {
            best = d2;
            t = u;
        }
    }
    return std::sqrt(best);
}

} // namespace reru
