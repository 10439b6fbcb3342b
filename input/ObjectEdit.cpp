// The object tool's edits of one vector object: hover test, vertices, box
// handles and the deformation of strokes and lines.

#include "input/ObjectEdit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "image/Geometry.h"
#include "image/TileTexMap.h"
#include "input/AnchorInfo.h"
#include "input/MangaEvent.h"
#include "view/MangaView.h"

namespace reru {

using P = TMangaVectorProp;

// Classifies vector objects by type and uses those classes to edit vertices, resize boxes, deform
// strokes and lines, and find what the pointer is over. Vertex edits copy the object's points,
// change the copy and hand the whole list back through the object's setter together with its
// current style values. Strokes keep their points with pressure and the other shapes as plain
// points, so the vertex functions branch on that. HitTestObjectHandles numbers vertices in the
// order VertexPoints lists them, which is also the order the edit functions expect.
bool IsPointListObject(const CMangaVector& object)
{
    const int32_t t = object.GetType();
    return t == P::kPolygon || t == P::kFrame || t == P::kLine;
}

// The objects whose vertices can be read and written here, in either of the two point storages.
bool IsPointEditable(const CMangaVector& object) { return IsPointListObject(object) || IsStroke(object); }

// Open shapes only: DeformPoints treats the first and last points as free ends, which a closed
// outline does not have.
bool IsDeformable(const CMangaVector& object) { return IsStroke(object) || object.GetType() == P::kLine; }

// These are the same four types that SetObjectBox can resize; a type added to one belongs in the
// other too.
bool IsHandleBoxObject(const CMangaVector& object)
{
    const int32_t t = object.GetType();
    return t == P::kRect || t == P::kEllipse || t == P::kFrameRect || t == P::k3D;
}

// Their anchors count as a grip on the whole object in the hover test, not as separate handles.
bool IsImageOrText(const CMangaVector& object)
{
    const int32_t t = object.GetType();
    return t == P::kImage || t == P::kText;
}

int VertexCount(const CMangaVector& object)
{
    if (IsStroke(object))
        return static_cast<int>(object.GetStrokePoints().size());
    if (IsPointListObject(object))
        return static_cast<int>(object.GetPoints().size());
    // Zero for all other types makes SetVertex, InsertVertex and RemoveVertex reject every index,
    // so they need no type test of their own.
    return 0;
}

int MinimumVertices(const CMangaVector& object)
{
    // An open path needs two ends, a closed outline three corners.
    return object.GetType() == P::kLine || IsStroke(object) ? 2 : 3;
}

std::vector<CVector2<double>> VertexPoints(const CMangaVector& object)
{
    if (!IsStroke(object))
        return IsPointListObject(object) ? object.GetPoints() : std::vector<CVector2<double>>();
    // Only positions are copied; the pressure stays with the object, and SetVertexPoints joins the
    // two again.
    std::vector<CVector2<double>> out;
    out.reserve(object.GetStrokePoints().size());
    for (const CStrokePoint& p : object.GetStrokePoints())
        out.emplace_back(p.x, p.y);
    return out;
}

namespace {

void SetPointList(CMangaVector& object, const std::vector<CVector2<double>>& points)
{
    // The style values are read from the object itself, so only its points change.
    const TMangaVectorProp& prop = object.GetProp();
    switch (prop.type) {
    case P::kPolygon:
        object.SetPolygon(points, prop.round, prop.roundRate);
        break;
    case P::kLine:
        object.SetLine(points, prop.round, prop.roundRate, prop.lineWidth);
        break;
    case P::kFrame:
        object.SetFrame(points, prop.lineWidth);
        break;
    default:
        break;
    }
}

void SetStrokeList(CMangaVector& object, const std::vector<CStrokePoint>& points)
{
    const TMangaVectorProp& prop = object.GetProp();
    object.SetStroke(points, prop.lineWidth, prop.strokeMinRate, prop.strokePressure);
}

} // namespace

void SetVertexPoints(CMangaVector& object, const std::vector<CVector2<double>>& points)
{
    if (IsStroke(object)) {
        // Starts from the stored stroke so that each point keeps its pressure. A shorter list
        // moves only the leading points and a longer one adds none, whereas the plain point list
        // below is replaced whole.
        std::vector<CStrokePoint> stroke = object.GetStrokePoints();
        const size_t n = std::min(stroke.size(), points.size());
        for (size_t i = 0; i < n; ++i) {
            stroke[i].x = points[i].x;
            stroke[i].y = points[i].y;
        }
        SetStrokeList(object, stroke);
    } else {
        SetPointList(object, points);
    }
}

void SetVertex(CMangaVector& object, int index, const CVector2<double>& p)
{
    // An index of -1 or one past the end leaves the object untouched.
    if (index < 0 || index >= VertexCount(object))
        return;
    if (IsStroke(object)) {
        std::vector<CStrokePoint> stroke = object.GetStrokePoints();
        stroke[size_t(index)].x = p.x;
        stroke[size_t(index)].y = p.y;
        SetStrokeList(object, stroke);
    } else {
        std::vector<CVector2<double>> points = object.GetPoints();
        points[size_t(index)] = p;
        SetPointList(object, points);
    }
}

bool InsertVertex(CMangaVector& object, int after, const CVector2<double>& p)
{
    const int n = VertexCount(object);
    // The last index is allowed and appends, which on a closed shape puts the new point on the
    // edge back to the first. An object without vertices always fails here.
    if (after < 0 || after >= n)
        return false;
    const size_t at = size_t(after) + 1;
    if (IsStroke(object)) {
        std::vector<CStrokePoint> stroke = object.GetStrokePoints();
        // Between two points the new one is as wide as their mean; after the
        // last it has only one neighbour.
        const CStrokePoint& before = stroke[size_t(after)];
        // Pressures 0.4 and 0.8 give 0.6. After the last point both names refer to the same one,
        // so its pressure is carried on. The new point is complete before the insert, which may
        // move the array and invalidate both references.
        const CStrokePoint& next = at < stroke.size() ? stroke[at] : before;
        CStrokePoint added;
        added.x = p.x;
        added.y = p.y;
        added.pressure = (before.pressure + next.pressure) / 2;
        stroke.insert(stroke.begin() + std::ptrdiff_t(at), added);
        SetStrokeList(object, stroke);
        return true;
    }
    std::vector<CVector2<double>> points = object.GetPoints();
    points.insert(points.begin() + std::ptrdiff_t(at), p);
    SetPointList(object, points);
    return true;
}

bool RemoveVertex(CMangaVector& object, int index)
{
    const int n = VertexCount(object);
    // Refuses to go below the minimum, so a triangle stays a triangle and a two-point line keeps
    // both ends.
    if (index < 0 || index >= n || n <= MinimumVertices(object))
        return false;
    if (IsStroke(object)) {
        std::vector<CStrokePoint> stroke = object.GetStrokePoints();
        stroke.erase(stroke.begin() + index);
        SetStrokeList(object, stroke);
    } else {
        std::vector<CVector2<double>> points = object.GetPoints();
        points.erase(points.begin() + index);
        SetPointList(object, points);
    }
    return true;
}

void DragBoxSides(const double saved[4], int handle, int x, int y, int& bx, int& by, int& bw, int& bh)
{
    // Each call starts from the sides saved as left, top, right and bottom, so a drag does not
    // build up rounding errors. Handles run clockwise from the top left, and a handle outside 0 to
    // 7 returns the saved box.
    double left = saved[0], top = saved[1], right = saved[2], bottom = saved[3];
    switch (handle) {
    case 0:
        left = x;
        top = y;
        break;
    case 1:
        top = y;
        break;
    case 2:
        right = x;
        top = y;
        break;
    case 3:
        right = x;
        break;
    case 4:
        right = x;
        bottom = y;
        break;
    case 5:
        bottom = y;
        break;
    case 6:
        left = x;
        bottom = y;
        break;
    case 7:
        left = x;
        break;
    default:
        break;
    }
    bx = static_cast<int>(left);
    by = static_cast<int>(top);
    bw = static_cast<int>(right - left);
    bh = static_cast<int>(bottom - top);
    // A side dragged past its opposite gives a negative size, so the box is turned over. With left
    // 10 and right 50, pulling handle 3 to x = 0 gives width -10, which becomes bx 0 and bw 10.
    if (bw < 0) {
        bx += bw;
        bw = -bw;
    }
    if (bh < 0) {
        by += bh;
        bh = -bh;
    }
}

void SetObjectBox(CMangaVector& object, int x, int y, int w, int h)
{
    switch (object.GetType()) {
    case P::kRect:
        object.SetRect(x, y, w, h);
        break;
    case P::kEllipse:
        object.SetEllipse(x, y, w, h);
        break;
    case P::kFrameRect:
        // The present line width is passed back in so that a resize leaves it as it was.
        object.SetFrameRect(x, y, w, h, object.GetProp().lineWidth);
        break;
    case P::k3D:
        object.SetRectValues(x, y, w, h);
        break;
    default:
        break;
    }
}

std::vector<CVector2<double>> DeformPoints(const std::vector<CVector2<double>>& saved, int anchor,
                                           const CVector2<double>& target)
{
    // Works from the saved shape, not from the last result, so the same target gives the same
    // shape however the pointer got there. An anchor out of range returns the copy unchanged.
    std::vector<CVector2<double>> out = saved;
    const int n = static_cast<int>(saved.size());
    if (anchor < 0 || anchor >= n)
        return out;
    const double halfPi = std::numbers::pi / 2;
    // Pulling an inner point bends the path while both ends stay put, since the loop skips the
    // first and last points.
    if (anchor > 0 && anchor < n - 1) {
        const CVector2<double> delta(target.x - saved[size_t(anchor)].x, target.y - saved[size_t(anchor)].y);
        for (int i = 1; i <= n - 2; ++i) {
            // The anchor moves by the full delta and its neighbours by a sine weight that falls
            // off toward the ends. With 5 points and anchor 2, point 1 gets sin 45° = 0.71 and
            // point 3 gets sin 60° = 0.87.
            double w = 1.0;
            if (i < anchor)
                w = std::sin(double(i) / anchor * halfPi);
            else if (i > anchor)
                w = std::sin((1.0 - double(i - anchor) / (n - anchor)) * halfPi);
            out[size_t(i)].x = saved[size_t(i)].x + delta.x * w;
            out[size_t(i)].y = saved[size_t(i)].y + delta.y * w;
        }
        return out;
    }
    // Pulling one end turns and stretches the whole path about the other end. With a single point
    // both are the same, the chord is 0 and the copy is returned.
    const CVector2<double>& fixed = saved[size_t(anchor == 0 ? n - 1 : 0)];
    const double chordX = saved[size_t(anchor)].x - fixed.x;
    const double chordY = saved[size_t(anchor)].y - fixed.y;
    const double chord = std::hypot(chordX, chordY);
    // Ends that coincide give no direction to stretch along: scaling by 0
    // would collapse the whole shape onto one point.
    if (chord == 0.0 || !std::isfinite(chord))
        return out;
    const double reachX = target.x - fixed.x;
    const double reachY = target.y - fixed.y;
    // s is the new end distance over the old one and d the turn between the two directions. With
    // the fixed end at (0, 0), the anchor at (10, 0) and the target at (0, 20), s is 2 and d is 90
    // degrees, so a point at (5, 1) goes to (-1, 10).
    const double s = std::hypot(reachX, reachY) / chord;
    const double theta = std::atan2(chordY, chordX);
    const double d = std::atan2(reachY, reachX) - theta;
    const double c0 = std::cos(-theta), s0 = std::sin(-theta);
    const double c1 = std::cos(theta + d), s1 = std::sin(theta + d);
    for (int i = 0; i < n; ++i) {
        const double vx = saved[size_t(i)].x - fixed.x;
        const double vy = saved[size_t(i)].y - fixed.y;
        // Into the chord's frame, stretch along it, back out turned by d.
        const double ux = (vx * c0 - vy * s0) * s;
        // Left unscaled, so the path grows along the chord but not across it.
        const double uy = vx * s0 + vy * c0;
        out[size_t(i)].x = fixed.x + ux * c1 - uy * s1;
        out[size_t(i)].y = fixed.y + ux * s1 + uy * c1;
    }
    return out;
}

// --- Hover -----------------------------------------------------------------------------------

namespace {

// The pointer in screen units, its reach and the nearest hit so far, shared by all objects in one
// hover test. Nearer only compares; the caller must set best after storing a hit, or a farther one
// could replace it.
struct THover {
    const CMangaView& view;
    double x;
    double y;
    double radius;
    double best = 99999999.0;

    // The screen distance of a canvas point when it is within reach and
    // nearer than every hit so far.
    bool Nearer(const CVector2<double>& p, double& distance) const
    {
        const NPOINT s = view.CanvasToScreen(p.x, p.y);
        distance = std::hypot(s.x - x, s.y - y);
        // Both comparisons are strict, so on a tie the hit found first stays.
        return distance < radius && distance < best;
    }
};

void StoreHit(CAnchorInfo& anchor, int layer, int object, int index, bool onObject, bool onEdge)
{
    // Overwrites every field of the previous hit, so no index from a farther object is left mixed
    // with the new one.
    anchor.layerIndex = layer;
    anchor.objectIndex = object;
    anchor.anchorIndex = index;
    // The nearest hit alone says what a press does.
    anchor.onAnchor = onObject ? 0 : 1;
    anchor.onObject = onObject ? 1 : 0;
    anchor.onEdge = onEdge ? 1 : 0;
}

// The outline point nearest the pointer, when within reach.
void TestOutline(const THover& h, const std::vector<CVector2<double>>& points, bool closed, CAnchorInfo& anchor)
{
    // The edges are tested on screen because the radius is a screen distance, and the point found
    // is converted back to canvas units below.
    std::vector<NPOINT> screen;
    screen.reserve(points.size());
    for (const CVector2<double>& p : points)
        screen.push_back(h.view.CanvasToScreen(p.x, p.y));
    int segment = -1;
    double fx = 0, fy = 0;
    const double d = NearestEdge(screen, closed, h.x, h.y, segment, fx, fy);
    if (segment < 0 || d >= h.radius)
        return;
    // Sets only the outline fields; the layer and object indices are left as any handle hit set
    // them.
    anchor.onOutline = 1;
    anchor.insertIndex = segment;
    const NPOINT c = h.view.ScreenToCanvas(fx, fy);
    anchor.addPoint.Set(c.x, c.y);
}

bool BoxContains(const CMangaVector& object, double x, double y)
{
    // Anchors 0 and 4 are opposite corners. Taking the minimum and maximum of each axis works in
    // whichever order they lie, and the border counts as inside.
    const CVector2<double> a = object.GetAnchor(0);
    const CVector2<double> b = object.GetAnchor(4);
    return x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y);
}

} // namespace

int HitTestObjectHandles(CMangaEvent* event, int x, int y, CAnchorInfo& anchor)
{
    // Flags and indices are cleared before any early return, so a failed test never leaves an old
    // hit. The insert index and point are not cleared and have meaning only while onOutline is
    // set.
    anchor.onAnchor = anchor.onOutline = anchor.onObject = anchor.onEdge = 0;
    anchor.layerIndex = anchor.objectIndex = -1;
    const CMangaView* view = event ? event->GetView() : nullptr;
    const CMangaEngine* engine = event ? event->GetEngine() : nullptr;
    const int layerIndex = engine ? engine->GetLayers().ActiveIndex() : -1;
    const CMangaLayer* layer = engine ? engine->GetLayer(layerIndex) : nullptr;
    if (!view || !layer || !layer->IsVector())
        return 0;
    const CMangaVectors& objects = layer->GetVectors();
    const int active = objects.ActiveIndex();
    THover h{*view, double(x), double(y), event->GetHitRadius()};
    double d = 0;

    // Runs from the topmost object down, so of two handles at equal distance the upper object's
    // wins. Only selected, visible objects offer handles.
    for (int i = objects.Count() - 1; i >= 0; --i) {
        const CMangaVector& object = *objects.Get(i);
        if (!objects.IsSelected(i) || !object.IsVisible())
            continue;
        if (IsHandleBoxObject(object) || IsImageOrText(object)) {
            const bool moves = IsImageOrText(object);
            for (int k = 0; k < object.GetAnchorCount(); ++k)
                if (h.Nearer(object.GetAnchor(k), d)) {
                    StoreHit(anchor, layerIndex, i, k, moves, false);
                    h.best = d;
                }
        } else if (IsPointEditable(object)) {
            const std::vector<CVector2<double>> v = VertexPoints(object);
            const int n = static_cast<int>(v.size());
            for (int k = 0; k < n; ++k)
                if (h.Nearer(v[size_t(k)], d)) {
                    StoreHit(anchor, layerIndex, i, k, false, false);
                    h.best = d;
                }
            // A frame also has a handle in the middle of each edge, numbered after its n vertices:
            // with 4 points, the middle between points 3 and 0 is 7.
            if (object.GetType() == P::kFrame)
                for (int k = 0; k < n; ++k) {
                    const CVector2<double>& a = v[size_t(k)];
                    const CVector2<double>& b = v[size_t((k + 1) % n)];
                    if (h.Nearer(CVector2<double>((a.x + b.x) / 2, (a.y + b.y) / 2), d)) {
                        StoreHit(anchor, layerIndex, i, n + k, false, true);
                        h.best = d;
                    }
                }
            // Only the active object is tested for an outline hit, even when several are selected.
            if (i == active) {
                const bool closed = object.GetType() == P::kPolygon || object.GetType() == P::kFrame;
                TestOutline(h, v, closed, anchor);
            }
        }
    }

    // With no vertex or box handle in reach, look for an object whose inside holds the pointer. An
    // image or text anchor also arrives here, as it sets onObject instead.
    if (!anchor.onAnchor) {
        const NPOINT c = view->ScreenToCanvas(x, y);
        for (int i = objects.Count() - 1; i >= 0; --i) {
            const CMangaVector& object = *objects.Get(i);
            if (!object.IsVisible())
                continue;
            // Strokes and lines have no inside, so they neither catch the pointer nor hide what
            // lies below them.
            bool inside = false;
            if (IsHandleBoxObject(object) || IsImageOrText(object))
                inside = BoxContains(object, c.x, c.y);
            else if (object.GetType() == P::kPolygon || object.GetType() == P::kFrame)
                inside = PointInPolygon(object.GetPoints(), c.x, c.y) != 0;
            else
                continue;
            if (!inside)
                continue;
            // The topmost object under the pointer decides: one that is not
            // selected hides the selected ones below it.
            if (objects.IsSelected(i)) {
                anchor.onObject = 1;
                // An object already recorded by an image or text anchor keeps its place.
                if (anchor.objectIndex < 0) {
                    anchor.layerIndex = layerIndex;
                    anchor.objectIndex = i;
                }
                return 1;
            }
            break;
        }
    }

    if (anchor.onAnchor) {
        // A handle takes precedence over an outline, so a press close to a vertex does not count
        // as one on the edge.
        anchor.onOutline = 0;
        // Several selected objects move together instead.
        if (objects.SelectedCount() > 1) {
            // The handle hit becomes an object hit, with the indices still naming the object whose
            // handle was found.
            anchor.onAnchor = 0;
            anchor.onObject = 1;
        }
    }
    return anchor.onAnchor || anchor.onOutline || anchor.onObject ? 1 : 0;
}

} // namespace reru
