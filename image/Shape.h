#pragma once

#include "image/Rect.h"
#include "image/Vector2.h"

#include <vector>

namespace reru {

// One implicitly closed polygon built from a parametric shape. Angles are
// radians and turn +x towards +y (canvas y points down).
class CShape {
public:
    CShape() = default;

    std::vector<NPOINT>& GetPoints() { return points; }
    const std::vector<NPOINT>& GetPoints() const { return points; }
    const NRECT& GetBounds() const { return bounds; }

    void SetRect(double cx, double cy, double w, double h, double angle);
    // Corners and edge midpoints, clockwise from the top-left corner.
    void SetRect8(double cx, double cy, double w, double h, double angle);
    // Corner radius = radiusFactor x half the shorter side.
    void SetRoundRect(double cx, double cy, double w, double h, double angle, double radiusFactor);
    void SetEllipse(double cx, double cy, double w, double h, double angle);
    // 2 x tips points, the first tip pointing up the canvas; innerRatio 1
    // gives a regular polygon. No shape for tips outside 1 .. kMaxSegmentSamples.
    void SetStar(double cx, double cy, double radius, double innerRatio, int tips);
    void SetTaperedLine(double x1, double y1, double halfWidth1, double x2, double y2, double halfWidth2);
    // Base at the first point, apex at the second.
    void SetWedge(double x1, double y1, double x2, double y2, double halfWidth);
    // Bulges to halfWidth over the part [centre - span/2, centre + span/2] of
    // the line, shifted to stay within it.
    void SetSpindle(double x1, double y1, double x2, double y2, double halfWidth, double centre, double span);
    // Outline of an open polyline, width/2 to each side, mitred joins.
    void SetThickLine(const std::vector<NPOINT>& path, double width);
    // As SetThickLine for a closed polyline whose last point repeats the first.
    void SetThickLoop(const std::vector<NPOINT>& path, double width);

    // Every point (x, y) becomes (x sx + dx, y sy + dy).
    void Transform(double dx, double dy, double sx, double sy);
    void RotatePoints(double angle);
    void RotateAbout(double cx, double cy, double angle);
    void Resize(int n);
    void Close();
    bool IsEmpty() const { return points.empty(); }

private:
    std::vector<NPOINT> points;
    NRECT bounds;

    void BuildThick(const std::vector<NPOINT>& path, double width, bool loop);
};

// A set of polygons filled together as one shape.
class CShape2 {
public:
    std::vector<std::vector<NPOINT>>& GetPolygons() { return polygons; }
    const std::vector<std::vector<NPOINT>>& GetPolygons() const { return polygons; }

    // Two rings around a closed polygon. inside: ring 0 is the polygon moved
    // inward by width and ring 1 the polygon itself, for either winding.
    // Otherwise the rings lie width/2 to each side.
    void SetOutline(const std::vector<NPOINT>& path, double width, bool inside);
    // The frame of a closed polygon: with inner set, the polygon and its copy
    // moved inward by the whole width (SetOutline inside); otherwise the
    // rings lie width/2 to each side.
    void SetFrame(const std::vector<NPOINT>& path, double width, bool inner) { SetOutline(path, width, inner); }

private:
    std::vector<std::vector<NPOINT>> polygons;
};

} // namespace reru
