#pragma once

#include "image/Vector2.h"

#include <vector>

namespace reru {

// Float-to-int truncation toward zero that cannot overflow: values beyond the
// int range saturate and NaN gives 0. Coordinates from scripts and files may be
// absurd; converting them must not be undefined behaviour.
int TruncToInt(double v);

// Upper bound for the number of samples taken along one curve segment, so an
// absurdly long segment costs bounded memory and time.
inline constexpr int kMaxSegmentSamples = 1 << 20;

// trunc(v) as a sample count, limited to 0 .. kMaxSegmentSamples.
int TruncSampleCount(double v);

// Two points of a line or segment, first (x1, y1) then (x2, y2).
struct TSegment {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

void ClearSegment(TSegment& seg);
void SetSegment(TSegment& seg, double x1, double y1, double x2, double y2);
void SetSegmentPoints(TSegment& seg, const NPOINT& p, const NPOINT& q);

// Where the infinite lines through the two segments cross; false when they are
// parallel (also when both are horizontal or both vertical).
bool LineIntersection(const TSegment& seg1, const TSegment& seg2, NPOINT& out);

// A line through two points (x0, y0) and (x1, y1).
struct TLinePoints {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

// Where two lines cross. A line with x0 = x1 is vertical and one with
// y0 = y1 horizontal; both are met exactly. False for two vertical, two
// horizontal or two other lines of exactly equal slope.
bool IntersectLines(const TLinePoints& line1, const TLinePoints& line2, NPOINT& out);

// The point of the segment's line at a given y or x. The line must be neither
// horizontal nor vertical; callers test that first.
void PointOnLineAtY(const TSegment& seg, double y, NPOINT& out);
void PointOnLineAtX(const TSegment& seg, double x, NPOINT& out);

// Distance from p to the segment's infinite line and the foot of the
// perpendicular. A segment whose ends coincide gives 0 and its first point.
void PointToLine(const TSegment& seg, const NPOINT& p, double& distance, double& footX, double& footY);

// True when p's perpendicular foot falls on the segment, ends included.
bool ProjectsOntoSegment(const TSegment& seg, const NPOINT& p);

// Distance to the nearest point; ties go to the later point. An empty list
// gives 0 and index 0.
double NearestVertex(const std::vector<NPOINT>& points, double x, double y, int& index);

// Nearest edge among those (x, y) projects onto, with its distance and foot.
// A closed list has the extra edge from the last point to the first. When the
// point projects onto no edge: 0 with index -1 and the foot left untouched.
double NearestEdge(const std::vector<NPOINT>& points, bool closed, double x, double y, int& index,
                   double& footX, double& footY);

// -1 for a polygon that runs clockwise on the canvas (y down), +1 for
// counter-clockwise, 0 for no enclosed area or fewer than 3 points.
int PolygonOrientation(const std::vector<NPOINT>& points);

// 1 when (x, y) lies inside the polygon (even-odd rule), else 0; 0 for fewer
// than 3 points. Any polygon, convex or not; a point on an edge may fall
// either way.
int PointInPolygon(const std::vector<CVector2<double>>& points, double x, double y);

// PointInPolygon, and also true for a point on an edge (within 1e-9 pixels):
// the hit test of outlines, where the drawn border belongs to the shape.
bool PointInOrOnPolygon(const std::vector<CVector2<double>>& points, double x, double y);

// 0 for fewer than 3 points, else 1 when the point lies inside or on the
// border of the polygon, -1 outside. Only right for convex polygons: the
// point must lie on the same side of every edge. Concave outlines go to
// PointInOrOnPolygon.
int IsInsideConvexPolygon(const std::vector<CVector2<double>>& points, double x, double y);

} // namespace reru
