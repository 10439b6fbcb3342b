// The outline builder: an object as polygons in the coordinates of a target
// image, and its handle points.

#include <algorithm>
#include <cmath>

#include "document/MangaVector.h"
#include "image/BezierBrush.h"
#include "image/BezierPath.h"
#include "image/Geometry.h"
#include "image/Shape.h"

namespace reru {

namespace {

using P = TMangaVectorProp;

// The move is in canvas units and comes before scaling; the offset is in target pixels and comes
// after. With x = 10, move 5, scale 2 and offset 3 the result is (10 + 5) * 2 + 3 = 33.
CVector2<double> MapPoint(double x, double y, const TVectorDrawOption& o)
{
    return {(x + o.moveX) * o.scaleX + o.offsetX, (y + o.moveY) * o.scaleY + o.offsetY};
}

std::vector<CVector2<double>> MapPoints(const std::vector<CVector2<double>>& points, const TVectorDrawOption& o)
{
    std::vector<CVector2<double>> out;
    out.reserve(points.size());
    for (const CVector2<double>& p : points)
        out.push_back(MapPoint(p.x, p.y, o));
    return out;
}

// The band just inside a closed path: polygon 0 the path moved inward by the
// width, polygon 1 the path itself.
void BuildBand(std::vector<std::vector<CVector2<double>>>& shape, const std::vector<CVector2<double>>& path,
               double width)
{
    CShape2 band;
    // A width below one pixel is raised to 1, so that a frame does not vanish when zoomed far out.
    band.SetOutline(path, std::max(width, 1.0), true);
    shape = band.GetPolygons();
}

} // namespace

// Fills cache.outline with a single polygon, or cache.shape with the band of a frame, in target
// coordinates. Both are emptied first, so an object that builds nothing leaves them empty. The
// result is true in every case, so it does not tell whether there is anything to draw.
bool CMangaVector::BuildOutline(CMangaVectorCache& cache, int targetWidth, int targetHeight,
                                const TVectorDrawOption& option) const
{
    cache.outline.clear();
    cache.shape.clear();
    // BuildHandles only appends, so old handles must go first. Without the option they are kept
    // from an earlier build.
    if (option.handles)
        cache.anchors.clear();
    const double width = prop_.lineWidth * option.scaleX;
    switch (prop_.type) {
    case P::kRect:
    case P::kEllipse: {
        // The shapes are set by centre and size, so the corner is mapped first and half the scaled
        // size added. At scale 1 without move or offset, a corner at (10, 20) and a size of 100 by
        // 50 give the centre (60, 45).
        const CVector2<double> corner = MapPoint(rect_.x, rect_.y, option);
        const double w = rect_.width * option.scaleX;
        const double h = rect_.height * option.scaleY;
        const double cx = corner.x + w / 2;
        const double cy = corner.y + h / 2;
        CShape shape;
        if (prop_.type == P::kEllipse)
            shape.SetEllipse(cx, cy, w, h, rotation_);
        else if (prop_.round)
            shape.SetRoundRect(cx, cy, w, h, rotation_, prop_.roundRate);
        else
            shape.SetRect(cx, cy, w, h, rotation_);
        cache.outline = shape.GetPoints();
        break;
    }
    case P::kFrameRect: {
        const double x0 = rect_.x, y0 = rect_.y;
        const double x1 = x0 + rect_.width, y1 = y0 + rect_.height;
        const std::vector<CVector2<double>> corners = {MapPoint(x0, y0, option), MapPoint(x1, y0, option),
                                                       MapPoint(x1, y1, option), MapPoint(x0, y1, option)};
        BuildBand(cache.shape, corners, width);
        break;
    }
    case P::kPolygon:
        // Rounding needs at least three points; with fewer the plain points are used.
        if (prop_.round && points_.size() > 2) {
            CBezierPath path;
            path.SetClosedSpline(MapPoints(points_, option), prop_.roundRate);
            path.ToPolyline(cache.outline);
        } else {
            cache.outline = MapPoints(points_, option);
        }
        break;
    case P::kLine: {
        CShape shape;
        shape.SetThickLine(MapPoints(points_, option), width);
        cache.outline = shape.GetPoints();
        break;
    }
    case P::kFrame:
        // Fewer than three points enclose no area, so no band is built.
        if (points_.size() > 2)
            BuildBand(cache.shape, MapPoints(points_, option), width);
        break;
    case P::kStroke:
        BuildStrokeOutline(cache, targetWidth, targetHeight, option);
        break;
    default:
        // Images, text, comic templates and 3D guides are drawn directly.
        break;
    }
    if (option.handles)
        BuildHandles(cache, option);
    return true;
}

// Maps the stroke to the target, gives up early if it cannot be seen there, then lets the brush
// trace its outline from the points and their pressures. It relies on the caller having emptied
// cache.outline.
void CMangaVector::BuildStrokeOutline(CMangaVectorCache& cache, int targetWidth, int targetHeight,
                                      const TVectorDrawOption& option) const
{
    if (strokePoints_.empty())
        return;
    const double halfWidth = prop_.lineWidth * option.scaleX * 0.5;
    std::vector<CVector2<double>> mapped;
    std::vector<double> pressures;
    mapped.reserve(strokePoints_.size());
    pressures.reserve(strokePoints_.size());
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const CStrokePoint& p : strokePoints_) {
        const CVector2<double> q = MapPoint(p.x, p.y, option);
        // The box starts from the first point; starting from zero would stretch it to the target's
        // origin.
        if (mapped.empty()) {
            left = right = q.x;
            top = bottom = q.y;
        }
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
        mapped.push_back(q);
        pressures.push_back(p.pressure);
    }

    // A stroke whose widened box misses the target builds nothing.
    const double grow = 1.0 + std::trunc(halfWidth);
    // For a half width of 4.5 grow is 5, so points from x = 10 to 20 give a box from 5 with a
    // width of 21.
    NRECT box(TruncToInt(left - grow), TruncToInt(top - grow), TruncToInt(right - left + 2 * grow) + 1,
              TruncToInt(bottom - top + 2 * grow) + 1);
    NRECT clipped;
    clipped.SetIntersection(box, NRECT(0, 0, targetWidth, targetHeight));
    if (clipped.IsZero())
        return;

    CBezierBrush brush;
    std::vector<bool> corners;
    brush.SetSplineCorners(mapped, 1.0, corners);
    // Segments whose band can reach the target are drawn in full steps: with
    // only their centre line judged, a stroke drawn in pieces (strips of the
    // window, bands of a scroll) changed shape near the pieces' edges.
    const double widest = halfWidth * std::max(1.0, std::fabs(prop_.strokeMinRate));
    // A half width of 4.5 with a minimum rate of at most 1 gives ceil(4.5) + 3 = 8 pixels around
    // the target. The clamp keeps the conversion to int, and the doubled reach below, in range.
    const int reach = TruncToInt(std::clamp(std::ceil(widest), 0.0, double(1 << 24))) + 3;
    brush.SetClipRect(NRECT(-reach, -reach, targetWidth + 2 * reach, targetHeight + 2 * reach));
    // Must come before the corner step below, which would otherwise have its zeros overwritten.
    if (!prop_.strokePressure)
        std::fill(pressures.begin(), pressures.end(), 1.0);
    // A lone sharp corner is drawn thin, so that it does not bulge.
    const size_t n = std::min(mapped.size(), corners.size());
    // The end points are never thinned, as they lack a neighbour on one side. Of two corners in a
    // row neither is thinned.
    for (size_t i = 1; i + 1 < n; ++i)
        if (corners[i] && !corners[i - 1] && !corners[i + 1])
            pressures[i] = 0.0;
    brush.MakeOutline(cache.outline, halfWidth, prop_.strokeMinRate, pressures);
}

// Handles get the move but neither scale nor offset, so they stay in canvas units, unlike the
// outline.
void CMangaVector::BuildHandles(CMangaVectorCache& cache, const TVectorDrawOption& option) const
{
    auto add = [&](double x, double y) { cache.anchors.emplace_back(x + option.moveX, y + option.moveY); };
    if (IsRectBased(prop_)) {
        // One step more than there are anchors: the last wraps round to anchor 0 and closes the
        // ring.
        for (int i = 0; i <= kAnchorCount; ++i) {
            const CVector2<double> a = GetAnchor(i % kAnchorCount);
            add(a.x, a.y);
        }
    } else if (prop_.type == P::kPolygon || prop_.type == P::kFrame) {
        for (const CVector2<double>& p : points_)
            add(p.x, p.y);
        // Closes the ring as for rectangles, while lines and strokes stay open. GetPickPoints
        // relies on this difference when it drops the last point.
        if (!points_.empty())
            add(points_[0].x, points_[0].y);
    } else if (prop_.type == P::kLine) {
        for (const CVector2<double>& p : points_)
            add(p.x, p.y);
    } else if (prop_.type == P::kStroke) {
        for (const CStrokePoint& p : strokePoints_)
            add(p.x, p.y);
    }
}

} // namespace reru
