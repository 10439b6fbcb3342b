#pragma once

#include "image/Rect.h"
#include "image/Vector2.h"

#include <cstdint>
#include <vector>

namespace reru {

// One axis of one cubic segment: p0 start, p1 and p2 control values, p3 end.
struct CBezier {
    double p0 = 0;
    double p1 = 0;
    double p2 = 0;
    double p3 = 0;

    // Any real t; outside [0, 1] the polynomial extrapolates.
    double Evaluate(double t) const;
    // Exact comparison: only segments built as lines are drawn as lines.
    bool IsLine() const { return p0 == p1 && p2 == p3; }
    void Offset(double d);
};

// Length of the segment (x, y) measured with n chords; 0 when n <= 0.
double BezierLength(const CBezier& x, const CBezier& y, int n);

// The points a flattening has made and may make (BezierPath.cpp).
struct TFlattenWork;

// A sequence of cubic segments built like PDF paths: a current point, moves
// that start sub-paths, curves and lines.
class CBezierPath {
public:
    CBezierPath() = default;
    CBezierPath(const CBezierPath& other);
    // Copies segments, sub-path flags, current point and clip rectangle; the
    // sampling mode belongs to the pass that uses the path and stays.
    CBezierPath& operator=(const CBezierPath& other);
    virtual ~CBezierPath() = default;

    // Empties the segments and resets the mode; current point and clip
    // rectangle stay.
    void Clear();
    void SetCurrentPoint(double x, double y);
    void MoveTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void CurveToV(double x2, double y2, double x3, double y3);
    void CurveToY(double x1, double y1, double x3, double y3);
    void LineTo(double x, double y);

    // Mode 1 takes three times the samples (used when filling).
    void SetMode(int m) { mode = m; }
    int GetMode() const { return mode; }
    // With a non-empty clip, flattening follows only the parts of a segment that reach it
    // (with their neighbours' ends joined by chords), so a control point far away costs no
    // more samples than the visible length needs. Fills inside the clip stay the same.
    void SetClipRect(const NRECT& r) { clipRect = r; }
    const NRECT& GetClipRect() const { return clipRect; }
    NPOINT GetCurrentPoint() const { return NPOINT(curX, curY); }

    int SegmentCount() const { return static_cast<int>(xs.size()); }
    const CBezier* SegmentX(int i) const;
    const CBezier* SegmentY(int i) const;
    CBezier* SegmentX(int i);
    CBezier* SegmentY(int i);
    double SegmentLength(int i, int n) const;
    NRECT SegmentBounds(int i) const;
    // n segments; new ones are all zero. Sub-path flags are left as they are.
    void Resize(int n);

    bool PointAt(int i, double t, double& x, double& y) const;
    // The point at distance d along the normal (tangent turned +90 degrees).
    // At t >= 1 a following segment's start and normal are used instead; near
    // the last segment's end the tangent is taken from the curve before t.
    bool OffsetPointAt(int i, double t, double d, double& x, double& y) const;

    int FlattenStepCount(int i) const;
    int StrokeStepCount(int i, int base) const;
    void FlattenSegment(int i, std::vector<NPOINT>& polyline) const;
    // Appends; the polyline is not cleared first. Stops once more than
    // maxPoints points were made in all (a caller with a work bound: the work
    // follows the points, since every piece of a curve looked at ends in one)
    // and then returns false; what was made stays. The bound holds inside a
    // segment too, however many points the segment alone would give.
    bool ToPolyline(std::vector<NPOINT>& polyline, size_t maxPoints = SIZE_MAX) const;
    // One polygon per sub-path; a path that begins with a move gives an empty
    // first polygon. The bound as for ToPolyline.
    bool ToPolygons(std::vector<std::vector<NPOINT>>& polygons, size_t maxPoints = SIZE_MAX) const;
    bool HasSubpaths() const;

    void Translate(double dx, double dy);
    void MoveCenter();
    void Rotate(double angle);
    void Scale(double sx, double sy);

    double NearestPoint(double x, double y, int& segment, double& t) const;

    // Path builders through point lists. They replace every segment, and the
    // new segments form one sub-path.
    void SetSpline(const std::vector<NPOINT>& points, double tension);
    void SetSplineCorners(const std::vector<NPOINT>& points, double tension, std::vector<bool>& corners);
    void SetClosedSpline(const std::vector<NPOINT>& points, double tension);

protected:
    bool InRange(int i) const { return i >= 0 && i < SegmentCount(); }
    // FlattenSegment against the points a ToPolyline or ToPolygons may still make; false once
    // they run out.
    bool FlattenBounded(int i, std::vector<NPOINT>& polyline, TFlattenWork& work) const;
    // Appends an all-zero segment with its flag and returns its index.
    int AppendSegment(bool startsSubpath);
    void MarkSingleSubpath();
    void SetSegmentFromNeighbours(int i, const NPOINT& prev, const NPOINT& a, const NPOINT& b,
                                  const NPOINT& next, double k1, double k2);

    int mode = 0;
    double curX = 0;
    double curY = 0;
    NRECT clipRect;
    std::vector<CBezier> xs;
    std::vector<CBezier> ys;
    std::vector<bool> subpathStart;
};

} // namespace reru
