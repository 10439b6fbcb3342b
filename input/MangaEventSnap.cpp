// Pulling the samples of a brush stroke onto the guide of the snap state.

#include <cmath>
#include <numbers>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/MangaBrush.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Vector objects that hold a 3D scene.
constexpr int32_t kSceneObjectType = 31;
// Nearer than any object can be (canvas pixels).
constexpr double kFarAway = 999999.99;
// Curve points farther than this (canvas pixels) are no candidates.
constexpr double kCurveFar = 99999.0;

// A zero length gives the zero vector instead of a division by zero, so later dot products with it
// come out as 0 and match no guide.
CVector2<double> Unit(double x, double y)
{
    const double length = std::hypot(x, y);
    return length > 0.0 ? CVector2<double>(x / length, y / length) : CVector2<double>(0.0, 0.0);
}

// Keeps the point's distance from c on the ray from c through through.
void OntoRay(const CVector2<double>& c, const CVector2<double>& through, double& x, double& y)
{
    // The distance is kept, not the perpendicular foot: with c at (0, 0), through at (10, 0) and
    // the point at (3, 4), the result is (5, 0). The ray has one side only, so a point beyond c
    // still lands on the side of through.
    const double d = std::hypot(x - c.x, y - c.y);
    const double a = std::atan2(through.y - c.y, through.x - c.x);
    x = c.x + d * std::cos(a);
    y = c.y + d * std::sin(a);
}

// The vanishing points (canvas pixels) and parallel directions that the last
// drawing of a 3D scene object left for its active object.
void SceneGuides(const CMangaVector& object, std::vector<CVector2<double>>& points, std::vector<double>& angles)
{
    const CScene3D& scene = object.GetScene3D();
    points = scene.GetVanishingPoints();
    angles = scene.GetParallelDirections();
}

} // namespace

// Turns angle by half a turn when it points the same way as (dx, dy), so the result never leans
// towards that vector. With angle 0, dx = 5 and dy = 0 the dot product is 1 and angle becomes pi;
// with dx = -5 it stays 0.
void CMangaEventBrush::OrientAngle(double dx, double dy, double& angle)
{
    const CVector2<double> u = Unit(dx, dy);
    if (u.x * std::cos(angle) + u.y * std::sin(angle) > 0.0)
        angle += std::numbers::pi;
}

// Axis 0 holds y at the press and gives a level stroke; any other value holds x and gives a plumb
// one. DecideSnap must have chosen the axis for this stroke first.
void CMangaEventBrush::ProjectAxis(double& x, double& y) const
{
    const CMangaAlign* align = event_->GetAlign();
    const CMangaEventMouse* mouse = event_->GetMouse();
    if (!align)
        return;
    if (align->axis == 0)
        y = mouse->press.y;
    else
        x = mouse->press.x;
}

namespace {

// Puts the point on the line through press at theta, at its old distance from press. OrientAngle
// gets the vector from the point back to press, so the side the pointer is on wins. Press (0, 0),
// point (-3, 4), theta 0: the distance is 5, theta turns to pi and the result is (-5, 0).
void ProjectOnLine(const CVector2<double>& press, double theta, double& x, double& y)
{
    const double d = std::hypot(x - press.x, y - press.y);
    CMangaEventBrush::OrientAngle(press.x - x, press.y - y, theta);
    x = press.x + d * std::cos(theta);
    y = press.y + d * std::sin(theta);
}

} // namespace

void CMangaEventBrush::ProjectAngle(double& x, double& y) const
{
    const CMangaAlign* align = event_->GetAlign();
    if (!align)
        return;
    double theta = align->angle;
    // A quarter turn back, wrapped into 0 to 2 pi: pi/4 becomes 7 pi/4. Which of the two
    // perpendicular directions comes out does not matter, because ProjectOnLine still picks the
    // side.
    if (align->perpendicular == 1) {
        theta -= std::numbers::pi / 2.0;
        if (theta < 0.0)
            theta += 2.0 * std::numbers::pi;
    }
    ProjectOnLine(event_->GetMouse()->press, theta, x, y);
}

void CMangaEventBrush::Project3D(double& x, double& y) const
{
    const CMangaAlign* align = event_->GetAlign();
    const CMangaEngine* engine = event_->GetEngine();
    // A found value of 0 means that DecideSnap did pick a scene object; anything else leaves the
    // point as it is.
    if (!align || !engine || align->pick3D.found != 0)
        return;
    const CMangaVector* scene = engine->GetObject(align->pick3D.layer, align->pick3D.object);
    if (!scene)
        return;
    std::vector<CVector2<double>> points;
    std::vector<double> angles;
    SceneGuides(*scene, points, angles);
    const CVector2<double>& press = event_->GetMouse()->press;
    // DecideSnap sets one of the two indices and puts the other at -1. The range checks also cover
    // a scene whose guide lists have become shorter since the pick; with no valid index the point
    // stays unchanged.
    const int vp = align->pick3D.vanishingPoint;
    const int an = align->pick3D.angle;
    if (vp >= 0 && vp < static_cast<int>(points.size()))
        OntoRay(points[size_t(vp)], press, x, y);
    else if (an >= 0 && an < static_cast<int>(angles.size()))
        ProjectOnLine(press, angles[size_t(an)], x, y);
}

// Moves one sample, in canvas pixels, onto the guide. The vanishing, radial, concentric and curve
// kinds work from the first sample; the parallel, axis and 3D kinds need the stroke's direction
// and wait for snapDecided.
void CMangaEventBrush::SnapSample(TStrokePoint& sample)
{
    CMangaAlign* align = event_->GetAlign();
    const CMangaView* view = event_->GetView();
    if (!align || !view)
        return;
    const CVector2<double>& press = event_->GetMouse()->press;
    switch (align->snapKind) {
    case SnapVanishing:
    case SnapRadial: {
        const IPOINT& c = align->snapKind == SnapVanishing ? align->vanishingPoint : align->centre;
        OntoRay(CVector2<double>(c.x, c.y), press, sample.x, sample.y);
        break;
    }
    case SnapConcentric: {
        // Only the angle about the centre is taken from the sample; its distance is replaced by
        // the radius. A sample exactly on the centre has angle 0 and lands on the +x side.
        const double a = std::atan2(sample.y - align->centre.y, sample.x - align->centre.x);
        sample.x = align->centre.x + align->radius * std::cos(a);
        sample.y = align->centre.y + align->radius * std::sin(a);
        break;
    }
    case SnapCurve: {
        const int n = static_cast<int>(align->curveScreen.size());
        const int last = align->lastCurveIndex;
        // Squared like d below, which spares a square root for each curve point.
        double best = kCurveFar * kCurveFar;
        int bestIndex = -1;
        CVector2<double> bestPoint;
        // With n = 100 and last = 98 on a closed curve, point 1 is 97 steps away directly but 3
        // steps across the seam, since 1 + 100 - 98 = 3.
        for (int i = 0; i < n; ++i) {
            // Near the last snapped point only, so that a stroke follows the
            // curve instead of jumping to another loop of it; a closed curve
            // is followed across its seam.
            const bool candidate = last == -1 || std::abs(i - last) <= kCurveWindow ||
                (align->curveClosed && (std::abs(i - n - last) <= kCurveWindow || std::abs(i + n - last) <= kCurveWindow));
            if (!candidate)
                continue;
            const NPOINT at = view->ScreenToCanvas(align->curveScreen[size_t(i)].x, align->curveScreen[size_t(i)].y);
            const double d = (at.x - sample.x) * (at.x - sample.x) + (at.y - sample.y) * (at.y - sample.y);
            if (d < best) {
                best = d;
                bestIndex = i;
                bestPoint = CVector2<double>(at.x, at.y);
            }
        }
        if (bestIndex >= 0) {
            sample.x = bestPoint.x;
            sample.y = bestPoint.y;
        }
        // When no candidate was near enough this stores -1: the sample stays where it was and the
        // next one searches the whole curve again.
        align->lastCurveIndex = bestIndex;
        break;
    }
    case SnapParallel:
        if (snapDecided)
            ProjectAngle(sample.x, sample.y);
        break;
    case SnapAxis:
        if (snapDecided)
            ProjectAxis(sample.x, sample.y);
        break;
    case SnapPerspective3D:
        if (snapDecided)
            Project3D(sample.x, sample.y);
        break;
    default:
        break;
    }
}

// Chooses the guide from the direction of the stroke so far, projects the points already stored
// onto it, then restores the area they covered and draws them again. Only the 3D, axis and
// parallel kinds have such a choice.
void CMangaEventBrush::DecideSnap(IRedrawTarget* window)
{
    CMangaControl* control = event_->GetControl();
    CMangaAlign* align = event_->GetAlign();
    CMangaEngine* engine = event_->GetEngine();
    CMangaView* view = event_->GetView();
    if (!control || !align || !engine || !view)
        return;
    CBrushStroke& stroke = control->GetStroke();
    const int n = stroke.GetPointCount();
    if (n == 0)
        return;
    // Taken before the points move, so it covers what was drawn off the guide; that area has to be
    // restored and refreshed even where the new stroke does not reach it.
    NRECT rect = stroke.GetBounds();
    rect.Inflate(kRefreshMargin, kRefreshMargin);
    const TStrokePoint& first = stroke.PointAt(0);
    const TStrokePoint& last = stroke.PointAt(n - 1);
    strokeDirection = Unit(last.x - first.x, last.y - first.y);
    const CVector2<double> dir = strokeDirection;

    const bool selectPen = event_->SelectPenMode();
    CMangaLayer* layer = engine->GetCurrentLayer();
    // Stroke points are relative to the layer, while the press and the guides are in canvas
    // pixels. The offsets are added before projecting and subtracted again afterwards; the
    // selection pen needs none.
    const int offsetX = selectPen || !layer ? 0 : layer->OffsetX();
    const int offsetY = selectPen || !layer ? 0 : layer->OffsetY();

    if (align->snapKind == SnapPerspective3D) {
        align->pick3D = TSnapPick3D();
        // The scene object is chosen by its nearness to the middle of the view, not to the stroke.
        const NPOINT centre = view->ScreenToCanvas(view->ViewWidth() / 2, view->ViewHeight() / 2);
        const int px = static_cast<int>(centre.x);
        const int py = static_cast<int>(centre.y);
        double best = kFarAway;
        const CMangaEngine::LayerList& layers = engine->GetLayers();
        for (int i = 0; i < layers.Count(); ++i) {
            const CMangaLayer* candidate = layers.Get(i);
            if (!candidate || !candidate->IsVector() || !candidate->Visible())
                continue;
            const CMangaVectors& objects = candidate->GetVectors();
            for (int j = 0; j < objects.Count(); ++j) {
                const CMangaVector* object = objects.Get(j);
                if (!object || !object->IsVisible() || object->GetType() != kSceneObjectType)
                    continue;
                const NRECT r = object->GetRect();
                // A rectangle that contains the view's middle counts as distance 0; otherwise the
                // distance runs to the rectangle's centre, not to its nearest edge.
                double d = 0.0;
                if (!r.Contains(px, py))
                    d = std::hypot(r.x + r.width / 2 - px, r.y + r.height / 2 - py);
                // Later objects win ties at distance 0.
                if (d < best || d == 0.0) {
                    best = d;
                    align->pick3D.found = 0;
                    align->pick3D.layer = i;
                    align->pick3D.object = j;
                }
            }
        }
        if (align->pick3D.found == 0) {
            std::vector<CVector2<double>> points;
            std::vector<double> angles;
            SceneGuides(*engine->GetObject(align->pick3D.layer, align->pick3D.object), points, angles);
            // Each guide scores the absolute cosine between its direction and the stroke's, so
            // drawing towards or away from it counts alike. For a stroke along (1, 0), a vanishing
            // point in direction (0.6, 0.8) scores 0.6 and a parallel direction of pi scores 1 and
            // wins. On a tie the earlier guide stays, vanishing points before parallel directions.
            double bestDot = 0.0;
            const CVector2<double> end(last.x + offsetX, last.y + offsetY);
            for (size_t k = 0; k < points.size(); ++k) {
                const CVector2<double> u = Unit(end.x - points[k].x, end.y - points[k].y);
                const double d = std::fabs(u.x * dir.x + u.y * dir.y);
                if (d > bestDot) {
                    bestDot = d;
                    align->pick3D.vanishingPoint = static_cast<int32_t>(k);
                    align->pick3D.angle = -1;
                }
            }
            for (size_t k = 0; k < angles.size(); ++k) {
                const double d = std::fabs(std::cos(angles[k]) * dir.x + std::sin(angles[k]) * dir.y);
                if (d > bestDot) {
                    bestDot = d;
                    align->pick3D.angle = static_cast<int32_t>(k);
                    align->pick3D.vanishingPoint = -1;
                }
            }
        }
    } else if (align->snapKind == SnapAxis) {
        // An exact diagonal, or a stroke that ends where it began, counts as vertical.
        align->axis = std::fabs(dir.y) >= std::fabs(dir.x) ? 1 : 0;
    } else if (align->snapKind == SnapParallel) {
        // The limit of 0.5 is the cosine of 60 degrees, so the guide itself is favoured: a stroke
        // 50 degrees off it (0.64) stays parallel, one 70 degrees off (0.34) turns perpendicular.
        const double d = std::fabs(dir.x * std::cos(align->angle) + dir.y * std::sin(align->angle));
        align->perpendicular = d < 0.5 ? 1 : 0;
    } else {
        return;
    }
    for (TStrokePoint& p : stroke.GetPoints()) {
        double x = p.x + offsetX;
        double y = p.y + offsetY;
        if (align->snapKind == SnapPerspective3D)
            Project3D(x, y);
        else if (align->snapKind == SnapAxis)
            ProjectAxis(x, y);
        else
            ProjectAngle(x, y);
        p.x = x - offsetX;
        p.y = y - offsetY;
    }

    // What was drawn before the decision is drawn again on the guide.
    CBrushInfo* info = stroke.GetBrushInfo();
    // Without brush information the points are already on the guide, but nothing is drawn again.
    if (!info)
        return;
    TBrushStrokeParam params;
    MakeParams(params, *info, control->GetForeColor(), control->GetBackColor());
    engine->ClearDensity();
    NRECT dirty;
    if (selectPen) {
        engine->RestoreSelectRect(rect);
        if (BindRenderer(layer))
            RedrawStroke(params, dirty);
        // The selection is updated over the old and new areas together, and its outline is rebuilt
        // from the image after the redraw.
        if (CMangaSelect* select = engine->GetSelects().ActiveItem()) {
            NRECT changed = dirty;
            changed.Union(rect);
            select->UpdateRect(changed.x, changed.y, changed.width, changed.height);
            select->GetAnts().Build(select->GetImage());
        }
    } else if (layer && layer->IsRaster()) {
        // The restore has to precede the redraw, or the unsnapped part would remain beside the
        // snapped one.
        engine->RestoreLayerRect(rect);
        // Dabs that build up in the per-stroke buffer cannot be drawn again
        // as they were: the part before the decision is given up.
        if (!info->IsAccumulating() && BindRenderer(layer))
            RedrawStroke(params, dirty);
    }
    // The old area is included even when nothing was drawn again, so that the restored pixels
    // reach the screen.
    dirty.Union(rect);
    if (dirty.width <= 0 || dirty.height <= 0)
        return;
    RefreshDrawn(window, layer, dirty, false);
}

// Returns the index of the curve point nearest the pointer, or -1 with distance left at the limit
// when none is strictly nearer than that. Unlike SnapSample it looks at the whole curve.
int CMangaEventBrush::NearestCurvePoint(double& distance) const
{
    const CMangaAlign* align = event_->GetAlign();
    const CMangaView* view = event_->GetView();
    distance = kCurveNearDistance;
    if (!align || !view || align->snapKind != SnapCurve || align->IsEditMode())
        return -1;
    const CMangaEventMouse* mouse = event_->GetMouse();
    // Measured on the screen, so the reach under the pointer is the same at every zoom.
    const NPOINT pointer = view->CanvasToScreen(mouse->GetX(), mouse->GetY());
    int best = -1;
    for (size_t i = 0; i < align->curveScreen.size(); ++i) {
        const double d = std::hypot(align->curveScreen[i].x - pointer.x, align->curveScreen[i].y - pointer.y);
        if (d < distance) {
            distance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace reru
