// Placing, moving, scaling, snapping and turning vector objects, their
// anchors and bounds.

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "document/GridSnap.h"
#include "image/Geometry.h"

namespace reru {

namespace {

using P = TMangaVectorProp;

// Scales about the origin, or with keepCorner about the top-left corner of the points' box, which
// then stays in place. For x values 10 and 30 and sx 2 the results are 20 and 60, or 10 and 50
// with the corner kept.
template <class TPoint>
void ScalePoints(std::vector<TPoint>& points, double sx, double sy, bool keepCorner)
{
    // The corner search starts from points[0], so an empty list must leave here.
    if (points.empty())
        return;
    double ox = 0.0, oy = 0.0;
    if (keepCorner) {
        ox = points[0].x;
        oy = points[0].y;
        for (const TPoint& p : points) {
            ox = std::min(ox, p.x);
            oy = std::min(oy, p.y);
        }
    }
    for (TPoint& p : points) {
        p.x = ox + (p.x - ox) * sx;
        p.y = oy + (p.y - oy) * sy;
    }
}

// Turns the points about (cx, cy) by an angle in radians. With y growing downwards a positive
// angle turns clockwise on screen: a quarter turn takes the offset (1, 0) to (0, 1).
template <class TPoint>
void RotatePoints(std::vector<TPoint>& points, double angle, double cx, double cy)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (TPoint& p : points) {
        // Both offsets are taken before p is written, because the new y still needs the old x.
        const double x = p.x - cx;
        const double y = p.y - cy;
        p.x = cx + (x * c - y * s);
        p.y = cy + (x * s + y * c);
    }
}

} // namespace

// Only objects placed by rect_ have a position to set. The others are left alone and report false.
bool CMangaVector::SetPosition(int x, int y)
{
    if (!IsRectBased(prop_))
        return false;
    rect_.x = x;
    rect_.y = y;
    return true;
}

// Moves whichever geometry the object uses: the rectangle, the points or the stroke points. An
// object in none of these groups does not move.
void CMangaVector::Offset(int dx, int dy)
{
    if (IsRectBased(prop_)) {
        rect_.x += dx;
        rect_.y += dy;
    } else if (IsPolyline(prop_)) {
        for (CVector2<double>& p : points_)
            p.Offset(dx, dy);
    } else if (IsStroke(prop_)) {
        for (CStrokePoint& p : strokePoints_) {
            p.x += dx;
            p.y += dy;
        }
    }
}

// Turns point data only; for rect-based objects neither rect_ nor rotation_ changes.
void CMangaVector::Rotate(double angle, double cx, double cy)
{
    if (IsPolyline(prop_))
        RotatePoints(points_, angle, cx, cy);
    else if (IsStroke(prop_))
        RotatePoints(strokePoints_, angle, cx, cy);
}

void CMangaVector::Snap(const CMangaAlign* align, const TMangaGrid* grid, int dpi)
{
    if (IsRectBased(prop_)) {
        // The snapped position is received in doubles because rect_ holds whole pixels, and is
        // then truncated back.
        double x = rect_.x, y = rect_.y;
        SnapPointToGrid(align, grid, dpi, rect_.x, rect_.y, x, y);
        rect_.x = TruncToInt(x);
        rect_.y = TruncToInt(y);
    } else if (IsPolyline(prop_)) {
        // Points snap one by one, so the shape itself may change, not just its place. Strokes are
        // not snapped.
        for (CVector2<double>& p : points_)
            SnapPointToGrid(align, grid, dpi, p.x, p.y, p.x, p.y);
    }
}

// Applies the factors to whatever holds the size for the type: the rectangle, the zoom or the
// points. With keepCorner the top-left corner stays where it is; otherwise positions scale about
// the canvas origin.
void CMangaVector::Scale(double sx, double sy, bool keepCorner)
{
    // Fractions are dropped: x = 15 with sx 1.5 becomes 22, not 22.5.
    auto scaleCorner = [&] {
        if (!keepCorner) {
            rect_.x = TruncToInt(rect_.x * sx);
            rect_.y = TruncToInt(rect_.y * sy);
        }
    };
    // A line has one width for both axes, so it takes the mean factor: width 4 with sx 2 and sy 1
    // gives 4 * 3 / 2 = 6.
    auto scaleWidth = [&] { prop_.lineWidth = TruncToInt(prop_.lineWidth * (sx + sy) / 2); };
    switch (prop_.type) {
    case P::kRect:
    case P::kEllipse:
    case P::kFrameRect:
    case P::k3D:
        scaleCorner();
        rect_.width = TruncToInt(rect_.width * sx);
        rect_.height = TruncToInt(rect_.height * sy);
        break;
    case P::kImage:
        // The bitmap keeps its pixels; only its magnification changes.
        scaleCorner();
        prop_.zoomX *= sx;
        prop_.zoomY *= sy;
        break;
    // Text only moves here; its bitmap and zoom stay as they are.
    case P::kText:
        scaleCorner();
        break;
    case P::kPolygon:
    case P::kFrame:
    case P::kLine:
        if (points_.empty())
            break;
        ScalePoints(points_, sx, sy, keepCorner);
        // BuildOutline fills a polygon without using the line width, so there is none to scale.
        if (prop_.type != P::kPolygon)
            scaleWidth();
        break;
    case P::kStroke:
        if (strokePoints_.empty())
            break;
        ScalePoints(strokePoints_, sx, sy, keepCorner);
        scaleWidth();
        break;
    default:
        break;
    }
}

// Carries the object along when the whole canvas is turned or mirrored: first its geometry, then
// its bitmaps. W and H must be the canvas size before the turn, so call this before the canvas
// takes its new size.
void CMangaVector::TransformCanvas(ECanvasTurn turn)
{
    // The bounds of a comic template are the canvas itself, so it has no geometry of its own to
    // move.
    if (prop_.type == P::kComicTemplate)
        return;
    const double W = CanvasWidth();
    const double H = CanvasHeight();
    auto movePoint = [&](double& x, double& y) {
        // The old values are kept because a quarter turn writes x before it works out y. On a
        // canvas 100 wide and 200 high, the point (10, 20) goes to (180, 10) on a right turn and
        // to (20, 90) on a left turn.
        const double px = x, py = y;
        switch (turn) {
        case ECanvasTurn::Right:
            x = H - py;
            y = px;
            break;
        case ECanvasTurn::Left:
            x = py;
            y = W - px;
            break;
        case ECanvasTurn::Mirror:
            x = W - px;
            break;
        case ECanvasTurn::Flip:
            y = H - py;
            break;
        case ECanvasTurn::Half:
            x = W - px;
            y = H - py;
            break;
        }
    };
    if (IsPolyline(prop_)) {
        for (CVector2<double>& p : points_)
            movePoint(p.x, p.y);
    } else if (IsStroke(prop_)) {
        for (CStrokePoint& p : strokePoints_)
            movePoint(p.x, p.y);
    } else if (IsRectBased(prop_)) {
        // An image is shown at its bitmap size times the resolution ratio and
        // the zoom of the axis it is measured along.
        const bool image = prop_.type == P::kImage;
        const double r = image ? ResolutionRatio() : 1.0;
        const double dX = image ? r * prop_.zoomX : 1.0;
        const double dY = image ? r * prop_.zoomY : 1.0;
        // Works from a copy, as the new rectangle mixes old position and size. An unzoomed
        // rectangle at (10, 20) of 30 by 40, turned right on a canvas 200 high, gets x = 200 - (40
        // + 20) = 140 and y = 10, with its sides swapped to 40 by 30.
        const NRECT o = rect_;
        switch (turn) {
        case ECanvasTurn::Right:
            rect_.Set(TruncToInt(H - (o.height * dX + o.y)), o.x, o.height, o.width);
            break;
        case ECanvasTurn::Left:
            rect_.Set(o.y, TruncToInt(W - (o.width * dX + o.x)), o.height, o.width);
            break;
        case ECanvasTurn::Mirror:
            rect_.Set(TruncToInt(W - (o.width * dX + o.x)), o.y, o.width, o.height);
            break;
        case ECanvasTurn::Flip:
            rect_.Set(o.x, TruncToInt(H - (o.height * dY + o.y)), o.width, o.height);
            break;
        case ECanvasTurn::Half:
            rect_.Set(TruncToInt(W - (o.width * dX + o.x)), TruncToInt(H - (o.height * dY + o.y)), o.width,
                      o.height);
            break;
        }
    }
    auto turnImage = [turn](auto& image) {
        switch (turn) {
        case ECanvasTurn::Right:
            image.RotateRight();
            break;
        case ECanvasTurn::Left:
            image.RotateLeft();
            break;
        case ECanvasTurn::Mirror:
            image.Mirror();
            break;
        case ECanvasTurn::Flip:
            image.Flip();
            break;
        case ECanvasTurn::Half:
            image.Rotate180();
            break;
        }
    };
    // An image turns its bitmaps of all three depths, and UpdateImage runs only once they are in
    // their new orientation. The other types turn their thumbnail and its mask together, so that
    // the two still match.
    if (prop_.type == P::kImage) {
        turnImage(image32_);
        turnImage(image8_);
        turnImage(image1_);
        UpdateImage();
    } else {
        turnImage(thumb_);
        turnImage(thumbMask_);
    }
}

void CMangaVector::RotateCanvasRight() { TransformCanvas(ECanvasTurn::Right); }
void CMangaVector::RotateCanvasLeft() { TransformCanvas(ECanvasTurn::Left); }
void CMangaVector::MirrorCanvas() { TransformCanvas(ECanvasTurn::Mirror); }
void CMangaVector::FlipCanvas() { TransformCanvas(ECanvasTurn::Flip); }
void CMangaVector::RotateCanvas180() { TransformCanvas(ECanvasTurn::Half); }

// Anchors are numbered clockwise from the top left: even numbers are corners, odd ones edge
// midpoints. A rectangle at (10, 20) of 100 by 50 has anchor 1 at (60, 20), 3 at (110, 45) and 4
// at (110, 70). A number outside 0 to 7 gives (0, 0).
CVector2<double> CMangaVector::GetAnchor(int n) const
{
    const double x = rect_.x;
    const double y = rect_.y;
    double w = rect_.width;
    double h = rect_.height;
    // The size of one copy as shown; repeats are not counted.
    if (prop_.type == P::kImage) {
        const double r = ResolutionRatio();
        w = w * r * prop_.zoomX;
        h = h * r * prop_.zoomY;
    }
    switch (n) {
    case 0:
        return {x, y};
    case 1:
        return {x + w / 2, y};
    case 2:
        return {x + w, y};
    case 3:
        return {x + w, y + h / 2};
    case 4:
        return {x + w, y + h};
    case 5:
        return {x + w / 2, y + h};
    case 6:
        return {x, y + h};
    case 7:
        return {x, y + h / 2};
    default:
        return {0.0, 0.0};
    }
}

// The box between the opposite corners 0 and 4. For a repeated image this is the first copy only,
// while GetBounds covers them all.
NRECT CMangaVector::GetAnchorRect() const
{
    const CVector2<double> a = GetAnchor(0);
    const CVector2<double> b = GetAnchor(4);
    return NRECT(TruncToInt(a.x), TruncToInt(a.y), TruncToInt(b.x - a.x), TruncToInt(b.y - a.y));
}

// The box around the object in canvas pixels, without rotation_. A width or height of 0 is raised
// to 1, so callers do not get a flat box.
NRECT CMangaVector::GetBounds() const
{
    NRECT b;
    auto pixelBox = [&b](const auto& points) {
        for (const auto& p : points)
            b.AddPoint(TruncToInt(p.x), TruncToInt(p.y));
    };
    switch (prop_.type) {
    case P::kRect:
    case P::kEllipse:
    case P::kFrameRect:
    case P::kText:
    case P::k3D:
        b = rect_;
        break;
    case P::kImage: {
        const double r = ResolutionRatio();
        const int repeatX = std::max(prop_.repeatX, 1);
        const int repeatY = std::max(prop_.repeatY, 1);
        // Repeats multiply the size: 100 pixels at zoom 0.5, ratio 1 and three copies give a width
        // of 150. Counts below 1 are taken as 1, as in DrawBitmap.
        b.Set(rect_.x, rect_.y, TruncToInt(r * prop_.zoomX * repeatX * rect_.width),
              TruncToInt(r * prop_.zoomY * repeatY * rect_.height));
        break;
    }
    case P::kPolygon:
        pixelBox(points_);
        // The rounded curve can bulge past its points, so the box grows by an eighth of its size:
        // 10 for a width of 80, and nothing below 8.
        if (prop_.round)
            b.Inflate(b.width / 8, b.height / 8);
        break;
    case P::kLine:
        pixelBox(points_);
        b.Inflate(prop_.lineWidth, prop_.lineWidth);
        break;
    // The band of a frame lies inside its path, so the points alone bound it.
    case P::kFrame:
        pixelBox(points_);
        break;
    case P::kStroke:
        pixelBox(strokePoints_);
        // The brush works from half the line width, so growing by the full width leaves some room.
        b.Inflate(prop_.lineWidth, prop_.lineWidth);
        break;
    case P::kComicTemplate:
        b.Set(0, 0, CanvasWidth(), CanvasHeight());
        break;
    default:
        break;
    }
    // An object without points, for example, ends up as one pixel at the origin.
    if (b.IsZero())
        b.Set(0, 0, 1, 1);
    if (b.width == 0)
        b.width = 1;
    if (b.height == 0)
        b.height = 1;
    return b;
}

// Halves are whole-number divisions: x = 10 with width 5 gives 12. For a repeated image this is
// the centre of all copies together.
void CMangaVector::GetCenter(double& x, double& y) const
{
    const NRECT b = GetBounds();
    x = b.x + b.width / 2;
    y = b.y + b.height / 2;
}

// Returns the cached handles followed by as many midpoints, the last one between the last handle
// and the first. It reads cache_ as last built; with no handles there the result is empty and the
// modulo is never reached.
std::vector<CVector2<double>> CMangaVector::GetHandlesWithMidpoints() const
{
    std::vector<CVector2<double>> out = cache_.anchors;
    const size_t n = cache_.anchors.size();
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = cache_.anchors[i];
        const CVector2<double>& b = cache_.anchors[(i + 1) % n];
        out.emplace_back((a.x + b.x) / 2, (a.y + b.y) / 2);
    }
    return out;
}

// Works like GetHandlesWithMidpoints, but builds the handles afresh in a local cache, so it does
// not depend on cache_ or change it.
std::vector<CVector2<double>> CMangaVector::GetPickPoints() const
{
    CMangaVectorCache cache;
    BuildHandles(cache, TVectorDrawOption());
    std::vector<CVector2<double>>& points = cache.anchors;
    const bool ring = IsRectBased(prop_) || prop_.type == P::kPolygon || prop_.type == P::kFrame;
    // BuildHandles closes rings by repeating the first point. Left in, the repeat would be a
    // second pick point on the same spot, and so would its midpoint with the first.
    if (ring && points.size() > 1)
        points.pop_back();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        // The two ends are copied, not referenced, because emplace_back may move the vector's
        // storage. n was fixed beforehand so that the added midpoints are not paired in turn; four
        // polygon points give eight.
        const CVector2<double> a = points[i];
        const CVector2<double> b = points[(i + 1) % n];
        points.emplace_back((a.x + b.x) / 2, (a.y + b.y) / 2);
    }
    return points;
}

} // namespace reru
