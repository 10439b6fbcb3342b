// The move tool and the floating transform's handles in the mouse part: the
// press that lifts the selection, moves the layers or turns the objects, the
// drag steps, the release, and the commit and cancel of a pending move.

#include <cmath>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "edit/LayerMirror.h"
#include "edit/LayerMove.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "input/FloatingHitTest.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/WaitCursor.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"
#include "view/MangaViewInfo.h"

namespace reru {

namespace {

// The move tool turns objects by this many radians per window pixel.
constexpr double kTurnPerPixel = 0.01;
// What a cancelled move refreshes: navigator picture, document layout and
// layer thumbnails.
constexpr uint32_t kCancelRefresh = 0x2a0;

NPOINT Canvas(const CMangaView& view, double x, double y) { return view.ScreenToCanvas(x, y); }

double Distance(const NPOINT& a, const NPOINT& b) { return std::hypot(a.x - b.x, a.y - b.y); }

NPOINT Rotated(NPOINT p, double a)
{
    // p is a copy, so the caller's point stays as it was.
    p.Rotate(a);
    return p;
}

bool OnSegment(const NPOINT& p, const NPOINT& a, const NPOINT& b)
{
    // Divided by the length, the cross product is the distance of p from the line through a and b,
    // so the limit of 1e-9 is a distance and does not depend on how long the edge is.
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const double length = Distance(a, b);
    // An edge whose ends coincide has no direction; it is tested as a single point, which also
    // avoids dividing by zero.
    if (length == 0.0)
        return Distance(p, a) < 1e-9;
    if (std::fabs(cross) / length > 1e-9)
        return false;
    // The projection keeps p between the ends. With a (0, 0) and b (10, 0), p (4, 0) gives 40,
    // within 0 to 100, and p (12, 0) gives 120 and is off the edge.
    const double dot = (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y);
    return dot >= 0.0 && dot <= length * length;
}

// 1 inside, 0 outside, -1 on an edge.
int InsidePolygon(const NPOINT& p, const std::vector<NPOINT>& poly)
{
    const size_t n = poly.size();
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too. With no
    // points the loop does not run and the answer is 0.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const NPOINT& a = poly[i];
        const NPOINT& b = poly[j];
        if (OnSegment(p, a, b))
            return -1;
        // Counts the edges crossed to the right of p; an odd count is inside. The comparison skips
        // horizontal edges, so the division below is never by zero, and it counts a corner at the
        // height of p once when the outline passes through it. In a square from (0, 0) to (10,
        // 10), the point (4, 5) crosses only the right edge and is inside.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside ? 1 : 0;
}

// The nearest of the canvas points within the hit radius of the window
// point; -1 for none.
int NearestHandle(const CMangaView& view, const std::vector<NPOINT>& points, int x, int y, double radius)
{
    int best = -1;
    // Starting at the radius rules out points beyond reach. The strict comparison below keeps the
    // earlier point at equal distance, so the order of the list decides ties.
    double bestDistance = radius;
    for (size_t i = 0; i < points.size(); ++i) {
        const NPOINT s = view.CanvasToScreen(points[i].x, points[i].y);
        const double d = std::hypot(s.x - x, s.y - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

std::vector<NPOINT> PerspectivePoints(const CMangaViewFloating& floating)
{
    // Entries 0 to 3 are the corners and 4 to 7 the middles of the edges, entry 4 + i lying
    // between corners i and i + 1; 7 closes the outline between corners 3 and 0. DragFloating
    // relies on this numbering.
    std::vector<NPOINT> points;
    for (int i = 0; i < 4; ++i)
        points.push_back(floating.GetCorner(i));
    for (int i = 0; i < 4; ++i) {
        const NPOINT a = floating.GetCorner(i), b = floating.GetCorner((i + 1) % 4);
        points.push_back(NPOINT((a.x + b.x) / 2, (a.y + b.y) / 2));
    }
    return points;
}

NPOINT FreeCentre(const CMangaViewFloating& floating)
{
    const NRECT& r = floating.GetRect();
    // The transform scales and turns about this point. A rectangle at x = 20 with width 100, moved
    // by 5, has its centre at 20 + 50 + 5 = 75.
    return NPOINT(r.x + r.width / 2.0 + floating.GetMoveX(), r.y + r.height / 2.0 + floating.GetMoveY());
}

// The floating transform's centre: the free transform's moved rectangle,
// the corners' or the mesh points' mean.
NPOINT TransformCentre(const CMangaViewFloating& floating)
{
    double x = 0, y = 0;
    switch (floating.GetMode()) {
    case CMangaViewFloating::kPerspective:
        floating.CornerCentroid(x, y);
        return NPOINT(x, y);
    case CMangaViewFloating::kMesh:
        floating.MeshCentroid(x, y);
        return NPOINT(x, y);
    default:
        return FreeCentre(floating);
    }
}

bool ShiftDown() { return IsKeyDown(plat::kVkShift); }
bool CtrlDown() { return IsKeyDown(plat::kVkControl); }
bool SpaceDown() { return IsKeyDown(plat::kVkSpace); }

} // namespace

// --- Hit test -------------------------------------------------------------------------------------

int32_t HitTestFloating(CMangaEvent& event, int x, int y, TFloatingHandleState& state, bool rebuild)
{
    // Each hit test drops the drag flags, so it must not run in the middle of a drag:
    // PressFloating sets one flag after it, and MoveFloatingAndTool skips it while a flag is set.
    state.handleDrag = state.moveDrag = state.rotateDrag = 0;
    int32_t result = TFloatingHandleState::kNothing;
    CMangaView* view = event.GetView();
    if (!view) {
        state.lastHit = result;
        return result;
    }
    CMangaViewFloating& floating = *view->GetFloating();
    const double radius = event.GetHitRadius();
    const NPOINT pointer = Canvas(*view, x, y);
    const bool ctrl = CtrlDown();
    // A handle within reach is remembered with the pointer that took it.
    auto takeHandle = [&](int hit) {
        // A miss leaves both the stored handle and the result as they are, so the caller decides
        // what the pointer is on.
        if (hit < 0)
            return false;
        state.handle = hit;
        state.handleX = x;
        state.handleY = y;
        result = TFloatingHandleState::kHandle;
        return true;
    };

    if (floating.IsFreeTransform()) {
        const std::array<NPOINT, 8> frame = floating.GetFramePoints();
        const std::vector<NPOINT> points(frame.begin(), frame.end());
        // Only the press asks for this. The stored frame then stays as it was at the press, and
        // DragFloating takes the fixed opposite corner or edge from it while the live frame
        // changes.
        if (rebuild)
            floating.GetHandles() = points;
        const int hit = NearestHandle(*view, points, x, y, radius);
        if (!takeHandle(hit)) {
            const NRECT& r = floating.GetRect();
            // The pointer is taken relative to the centre and turned back by the frame's angle, so
            // a turned frame can be tested like an upright one.
            const NPOINT v = Rotated(NPOINT(pointer.x - FreeCentre(floating).x, pointer.y - FreeCentre(floating).y),
                                     -floating.Angle());
            // u and w count in scaled half sides, so the inside is -1 to 1 on both axes. With
            // width 200 and scale 0.5, an offset of 40 gives 40 / 100 / 0.5 = 0.8, inside, and 60
            // gives 1.2, outside. A side or scale of zero gives 2, which is outside and avoids the
            // division.
            const double u = r.width > 0 && floating.ScaleX() != 0 ? v.x / (r.width / 2.0) / floating.ScaleX() : 2;
            const double w = r.height > 0 && floating.ScaleY() != 0 ? v.y / (r.height / 2.0) / floating.ScaleY() : 2;
            result = std::fabs(u) <= 1 && std::fabs(w) <= 1 ? TFloatingHandleState::kInside
                                                             : TFloatingHandleState::kOutside;
        }
    }
    if (floating.IsPerspective() || (floating.IsFreeTransform() && ctrl)) {
        // Ctrl on a free transform offers its corners for a perspective pull.
        if (floating.IsFreeTransform())
            floating.UpdateCorners();
        // The number found above is dropped because the two modes count differently: the free
        // frame has its corners at the even numbers, the perspective one at 0 to 3.
        state.handle = -1;
        const int hit = NearestHandle(*view, PerspectivePoints(floating), x, y, radius);
        // A free transform with Ctrl held that misses these points keeps the inside or outside
        // result found above.
        if (!takeHandle(hit) && floating.IsPerspective()) {
            const std::vector<NPOINT> quad = {floating.GetCorner(0), floating.GetCorner(1), floating.GetCorner(2),
                                              floating.GetCorner(3)};
            // On the outline itself the result is kNothing, so a press there starts neither a move
            // nor a turn.
            const int inside = InsidePolygon(pointer, quad);
            result = inside < 0 ? TFloatingHandleState::kNothing
                                : inside ? TFloatingHandleState::kInside : TFloatingHandleState::kOutside;
        }
    } else if (floating.IsMesh()) {
        // The points are listed row by row, so a handle's number is row * columns + column.
        // DragFloating takes it apart the same way.
        const int columns = floating.GetMeshCountX(), rows = floating.GetMeshCountY();
        std::vector<NPOINT> points;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                points.push_back(floating.GetMeshPoint(i, j));
        const int hit = NearestHandle(*view, points, x, y, radius);
        if (!takeHandle(hit)) {
            result = TFloatingHandleState::kOutside;
            // The break below leaves only the inner loop; the test of result here ends the outer
            // one.
            for (int j = 0; j + 1 < rows && result == TFloatingHandleState::kOutside; ++j)
                for (int i = 0; i + 1 < columns; ++i) {
                    const std::vector<NPOINT> cell = {floating.GetMeshPoint(i, j), floating.GetMeshPoint(i + 1, j),
                                                      floating.GetMeshPoint(i + 1, j + 1),
                                                      floating.GetMeshPoint(i, j + 1)};
                    // A point on a cell's edge (-1) counts as inside as well, so the lines between
                    // cells leave no gaps.
                    if (InsidePolygon(pointer, cell) != 0) {
                        result = TFloatingHandleState::kInside;
                        break;
                    }
                }
        }
    }
    state.lastHit = result;
    return result;
}

// --- Floating transform -----------------------------------------------------------------------------

void CMangaEventMouse::PressFloating(IRedrawTarget* window, uint32_t& /*mask*/)
{
    if (!event->FloatingActive())
        return;
    CMangaView* view = event->GetView();
    TFloatingHandleState& state = event->GetFloatingHandleState();
    // Tested at the press point, not at the latest pointer position, and with the stored frame
    // rebuilt for the drag that may follow.
    switch (HitTestFloating(*event, int(pressScreenExact.x), int(pressScreenExact.y), state, true)) {
    case TFloatingHandleState::kHandle: {
        state.handleDrag = 1;
        // The view needs no check here: without one the hit test answers kNothing, never kHandle.
        CMangaViewFloating& floating = *view->GetFloating();
        // With Ctrl held the hit test has numbered the handle as a perspective one, so the mode
        // has to change before the first drag step reads that number. The corners are brought up
        // to date from the free transform first.
        if (CtrlDown() && floating.IsFreeTransform()) {
            floating.UpdateCorners();
            floating.SetPerspectiveMode();
            view->Redraw(window);
        }
        break;
    }
    case TFloatingHandleState::kInside:
        // The flag chosen here stays for the whole drag; DragFloating goes by it, not by where the
        // pointer is later.
        state.moveDrag = 1;
        break;
    case TFloatingHandleState::kOutside:
        state.rotateDrag = 1;
        break;
    default:
        break;
    }
}

void CMangaEventMouse::DragFloating(IRedrawTarget* window, double x, double y, double px, double py, double dx,
                                    double dy)
{
    CMangaView* view = event->GetView();
    if (!view || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(px) || !std::isfinite(py))
        return;
    CMangaViewFloating& floating = *view->GetFloating();
    TFloatingHandleState& state = event->GetFloatingHandleState();
    const NPOINT now = Canvas(*view, x, y);
    // Both ends of the step are converted and then subtracted, so the canvas motion already takes
    // in the view's zoom, rotation and mirroring.
    const NPOINT before = Canvas(*view, x - dx, y - dy);
    const NPOINT d(now.x - before.x, now.y - before.y);
    const int mode = floating.GetMode();
    bool changed = false;

    if (state.moveDrag) {
        if (mode == CMangaViewFloating::kFreeTransform) {
            floating.SetMoveX(floating.GetMoveX() + d.x);
            floating.SetMoveY(floating.GetMoveY() + d.y);
        } else if (mode == CMangaViewFloating::kPerspective) {
            // The same shift on all four corners moves the quadrilateral without changing its
            // shape.
            for (int i = 0; i < 4; ++i) {
                const NPOINT c = floating.GetCorner(i);
                floating.SetCorner(i, NPOINT(c.x + d.x, c.y + d.y));
            }
        } else if (!floating.IsMeshLocked()) {
            floating.TranslateMesh(d.x, d.y);
        }
        changed = true;
    } else if (state.rotateDrag) {
        const NPOINT centre = TransformCentre(floating);
        // The turn is measured on the screen, about the centre as shown there, so it follows the
        // hand at any zoom or view rotation.
        const NPOINT s = view->CanvasToScreen(centre.x, centre.y);
        // The turn is the pointer's direction now less its direction before. Going from straight
        // right of the centre to straight below it gives pi/2 - 0. Where atan2 jumps between pi
        // and -pi, the result is off by a full turn, which leaves the same angle.
        double turn = std::atan2(y - s.y, x - s.x) - std::atan2(py - s.y, px - s.x);
        // A mirrored view shows canvas turns the other way round, so the sign is changed to keep
        // the picture turning with the pointer.
        if (view->GetInfo()->IsMirrored())
            turn = -turn;
        if (turn != 0.0) {
            if (mode == CMangaViewFloating::kFreeTransform)
                floating.SetAngle(floating.Angle() + turn);
            else if (mode == CMangaViewFloating::kPerspective)
                floating.RotateCorners(centre.x, centre.y, turn);
            else if (!floating.IsMeshLocked())
                floating.RotateMesh(centre.x, centre.y, turn);
            changed = true;
        }
    } else if (state.handleDrag && state.handle >= 0) {
        const int h = state.handle;
        if (mode == CMangaViewFloating::kFreeTransform) {
            const NRECT& r = floating.GetRect();
            const double w = r.width, ht = r.height, a = floating.Angle();
            const NPOINT c = FreeCentre(floating);
            // The pointer is expressed in the frame's own axes from its centre, which makes its x
            // and y comparable with the half sides.
            const NPOINT v = Rotated(NPOINT(now.x - c.x, now.y - c.y), -a);
            const std::vector<NPOINT>& p = floating.GetHandles();
            // In the free frame the even handles are corners, starting at the top left, and the
            // odd ones the edges: 1 top, 3 right, 5 bottom, 7 left.
            const bool corner = h % 2 == 0;
            if (floating.IsCentreScaling()) {
                // The scale is the pointer's distance from the centre over the unscaled half side:
                // width 200 and v.x = 150 give 1.5. A side of zero length keeps its scale.
                const double sx = w > 0 ? std::fabs(v.x / (w / 2)) : floating.ScaleX();
                const double sy = ht > 0 ? std::fabs(v.y / (ht / 2)) : floating.ScaleY();
                // A corner gives both axes the mean of the two scales: 1.5 and 0.5 make 1.0 for
                // each.
                if (corner) {
                    floating.SetScaleX((sx + sy) / 2);
                    floating.SetScaleY((sx + sy) / 2);
                } else if (h == 3 || h == 7) {
                    floating.SetScaleX(sx);
                } else {
                    floating.SetScaleY(sy);
                }
                changed = true;
            } else if (p.size() > 7 && !corner) {
                // The opposite edge stays where it is.
                static constexpr int kOppositeA[8] = {0, 4, 0, 0, 0, 0, 0, 2};
                static constexpr int kOppositeB[8] = {0, 6, 0, 6, 0, 2, 0, 4};
                // m is the middle of the opposite edge as stored at the press, so it does not
                // drift during the drag. Handle 3, the right edge, uses corners 0 and 6 on the
                // left. The even entries of the tables are not read, since corners have their own
                // branch.
                const NPOINT m((p[kOppositeA[h]].x + p[kOppositeB[h]].x) / 2,
                               (p[kOppositeA[h]].y + p[kOppositeB[h]].y) / 2);
                const double dist = Distance(m, now);
                // half leads from the fixed edge to the new centre in the frame's axes; for the
                // top and left handles it points up or left, hence the sign change. It is then
                // turned with the frame.
                NPOINT half = h == 1 || h == 5 ? NPOINT(0, dist / 2) : NPOINT(dist / 2, 0);
                if (h == 1 || h == 7)
                    half = NPOINT(-half.x, -half.y);
                half.Rotate(a);
                // An edge changes only the scale across it. At angle 0 with width 100, handle 3
                // dragged to 120 from the left edge gives a scale of 1.2, and the centre lies 60
                // from that edge.
                if ((h == 1 || h == 5) && ht > 0)
                    floating.SetScaleY(dist / ht);
                if ((h == 3 || h == 7) && w > 0)
                    floating.SetScaleX(dist / w);
                // c already contains the present move, so adding the new centre less c puts the
                // centre exactly at m + half.
                floating.SetMoveX(floating.GetMoveX() + m.x + half.x - c.x);
                floating.SetMoveY(floating.GetMoveY() + m.y + half.y - c.y);
                changed = true;
            } else if (p.size() > 7) {
                // The opposite corner stays where it is.
                const NPOINT o = p[size_t((h + 4) % 8)];
                const double diagonal = std::hypot(w, ht);
                if (diagonal != 0.0) {
                    // One factor serves both sides, so a corner drag keeps the rectangle's own
                    // proportions. A 300 by 400 rectangle has a diagonal of 500; a pointer 250
                    // from the opposite corner gives 0.5 and sides of 150 and 200.
                    const double k = Distance(o, now) / diagonal;
                    // For corners 2 and 6 the switch below flips one axis after the turn, which
                    // reverses its sense, so those two are turned by -a to come out at angle a.
                    const NPOINT vec = Rotated(NPOINT(w * k, ht * k), h == 0 || h == 4 ? a : -a);
                    NPOINT far;
                    switch (h) {
                    case 0: far = NPOINT(o.x - vec.x, o.y - vec.y); break;
                    case 4: far = NPOINT(o.x + vec.x, o.y + vec.y); break;
                    case 2: far = NPOINT(o.x + vec.x, o.y - vec.y); break;
                    default: far = NPOINT(o.x - vec.x, o.y + vec.y); break;
                    }
                    // Turned back by the angle, the two corners differ along the frame's own axes,
                    // so their differences are the new sides.
                    const NPOINT ro = Rotated(o, -a), rf = Rotated(far, -a);
                    if (w > 0)
                        floating.SetScaleX(std::fabs(rf.x - ro.x) / w);
                    if (ht > 0)
                        floating.SetScaleY(std::fabs(rf.y - ro.y) / ht);
                    // The new centre is the middle between the fixed corner and the pulled one.
                    floating.SetMoveX(floating.GetMoveX() + (o.x + far.x) / 2 - c.x);
                    floating.SetMoveY(floating.GetMoveY() + (o.y + far.y) / 2 - c.y);
                    changed = true;
                }
            }
        } else if (mode == CMangaViewFloating::kPerspective) {
            static constexpr int kEdgeA[4] = {0, 1, 2, 3};
            static constexpr int kEdgeB[4] = {1, 2, 3, 0};
            auto pull = [&](int i) {
                const NPOINT c = floating.GetCorner(i);
                floating.SetCorner(i, NPOINT(c.x + d.x, c.y + d.y));
            };
            // The first four handles pull one corner; an edge's middle pulls both of its ends, 7
            // taking corners 3 and 0. This matches the order of PerspectivePoints.
            if (h < 4) {
                pull(h);
            } else if (h < 8) {
                pull(kEdgeA[h - 4]);
                pull(kEdgeB[h - 4]);
            }
            changed = true;
        } else {
            const int columns = floating.GetMeshCountX();
            // A handle number beyond the present mesh is ignored, and a mesh without columns would
            // divide by zero below.
            if (columns > 0 && h < columns * floating.GetMeshCountY()) {
                // The remainder is the column and the quotient the row: with 4 columns, handle 6
                // is column 2 in row 1.
                const NPOINT p = floating.GetMeshPoint(h % columns, h / columns);
                floating.SetMeshPoint(h % columns, h / columns, NPOINT(p.x + d.x, p.y + d.y));
                changed = true;
            }
        }
    }
    // A step that changed nothing, such as a drag with no valid handle, costs no redraw.
    if (changed)
        view->ClearAndRedrawNearest(window);
}

// --- Move tool --------------------------------------------------------------------------------------

void CMangaEventMouse::PressMoveTool(IRedrawTarget* window, uint32_t& mask)
{
    const CMangaTool* tool = event->GetTool();
    CMangaView* view = event->GetView();
    if (!tool || !tool->IsMove() || !view || button != kButtonPrimary || !event->Keys().NoKeyOrModifiers() ||
        !event->CanEditLayer())
        return;
    // The pick comes before the current layer is read, so that the drag acts on the layer picked
    // by this press.
    if (const CMangaControl* control = event->GetControl(); control && control->moveActive &&
                                                            event->CanNavigateOnly())
        mask |= event->PickLayer(window);
    CMangaEngine* engine = event->GetEngine();
    CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    if (!layer)
        return;
    // The turning centre is fixed at the press; the drag steps and the commit both use it, so they
    // turn about the same point.
    if (layer->IsVector()) {
        double x = 0, y = 0;
        layer->SelectedObjectsCentre(x, y);
        rotateCentre.Set(x, y);
    }
    // A move still pending from an earlier drag is carried on: its flag stays, and the selection
    // is not lifted a second time.
    if (!moveLayer && !moveFloating && !rotateLayer) {
        engine->SetDragShift(ShiftDown());
        if (tool->IsMoveDefault() && !layer->Locked()) {
            // A press inside the selection lifts its pixels. On a vector layer, or outside the
            // selection, the whole layer moves instead.
            if (event->InsideSelection() && !layer->IsVector()) {
                CWaitCursorScope wait;
                view->GetFloating()->BeginMove(!CtrlDown(), ShiftDown());
                moveFloating = 1;
                view->Redraw(window);
            } else {
                moveLayer = 1;
            }
        } else if (tool->IsMoveAlt()) {
            // No lock is tested here; MoveFloatingAndTool leaves a locked layer unturned.
            rotateLayer = 1;
        }
    }
    event->UpdateMoveText();
}

void CMangaEventMouse::MoveFloatingAndTool(IRedrawTarget* window, const CVector2<double>& previous, uint32_t& /*mask*/)
{
    CMangaView* view = event->GetView();
    if (!view)
        return;
    // MouseMove has stored the new window point by now, so prevScreen is where the pointer is and
    // previous is where it was.
    const double x = prevScreen.x, y = prevScreen.y;
    if (event->FloatingActive() && !SpaceDown()) {
        TFloatingHandleState& state = event->GetFloatingHandleState();
        // Hover only: the hit test clears the drag flags and would end a running drag. The stored
        // frame is not rebuilt either.
        if (!state.AnyDrag())
            HitTestFloating(*event, int(x), int(y), state, false);
        if (dragging)
            DragFloating(window, x, y, previous.x, previous.y, x - previous.x, y - previous.y);
        // An active floating transform takes the whole step, so the move tool does not act under
        // it.
        return;
    }
    const CMangaTool* tool = event->GetTool();
    if (!tool || !tool->IsMove() || !dragging || SpaceDown() || !event->CanEditLayer())
        return;
    // Each step adds only the motion since the last move, and the pending move adds these steps
    // up.
    const NPOINT now = Canvas(*view, x, y);
    const NPOINT before = Canvas(*view, previous.x, previous.y);
    const double dx = now.x - before.x, dy = now.y - before.y;
    if (tool->IsMoveDefault() && (moveLayer || moveFloating)) {
        if (moveLayer)
            AddMoveToGroup(event, dx, dy);
        if (moveFloating)
            view->GetFloating()->MoveBy(dx, dy);
        view->RedrawHalf(window);
        event->UpdateMoveText();
    } else if (tool->IsMoveAlt() && rotateLayer) {
        CMangaEngine* engine = event->GetEngine();
        CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
        if (!layer || !layer->IsVector() || layer->Locked())
            return;
        // Only horizontal travel turns the objects: 50 pixels to the right give 0.5 radians, about
        // 29 degrees.
        const double angle = (x - previous.x) * kTurnPerPixel;
        if (angle == 0.0)
            return;
        layer->RotateSelectedObjects(angle, rotateCentre.x, rotateCentre.y);
        // The active object keeps the turn until the commit records it.
        if (CMangaVector* active = layer->GetVectors().ActiveItem())
            active->SetDragRotation(active->GetDragRotation() + angle);
        layer->Update();
        // The cached picture still shows the objects before this turn, so it is dropped before the
        // redraw.
        view->ClearCache();
        view->Redraw(window);
    }
}

void CMangaEventMouse::ReleaseMoveTool(IRedrawTarget* window, double x, double y, uint32_t& mask)
{
    CMangaView* view = event->GetView();
    if (!view)
        return;
    const CMangaTool* tool = event->GetTool();
    if (tool && tool->IsMove() && event->CanEditLayer()) {
        const CMangaEngine* engine = event->GetEngine();
        const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
        const CMangaControl* control = event->GetControl();
        // A vector layer's move or turn is recorded at each release. Otherwise this depends on
        // moveUndo; without it the flags stay set, and the next drag adds to the move until
        // CommitMove or CancelMove ends it.
        if ((layer && layer->IsVector()) || (control && control->moveUndo))
            mask |= CommitMove(window);
        else
            view->Redraw(window);
    }
    if (event->FloatingActive()) {
        CWaitCursorScope wait;
        view->ClearCache();
        view->Redraw(window);
        // Brings the hover state up to date at the release point and clears the drag flags; the
        // stored frame is kept as it is.
        if (std::isfinite(x) && std::isfinite(y))
            HitTestFloating(*event, int(x), int(y), event->GetFloatingHandleState(), false);
    }
}

uint32_t CMangaEventMouse::CommitMove(IRedrawTarget* window)
{
    uint32_t mask = 0;
    // With nothing pending the call returns 0 and shows no wait cursor, so callers need not test
    // the flags first.
    if (moveLayer || moveFloating || rotateLayer) {
        CWaitCursorScope wait;
        if (moveLayer)
            mask |= CommitLayerMove(event, 1);
        if (moveFloating)
            mask |= CommitFloatingMove(event);
        if (rotateLayer)
            mask |= CommitObjectRotation(event, rotateCentre.x, rotateCentre.y);
        // The commits run first, since their masks tell whether there is something new to show.
        if (CMangaView* view = event->GetView(); view && mask)
            view->Redraw(window);
    }
    // Cleared even when the commits reported nothing to refresh, so the next press can start a new
    // move.
    moveLayer = moveFloating = rotateLayer = 0;
    return mask;
}

uint32_t CMangaEventMouse::CancelMove(IRedrawTarget* window)
{
    uint32_t mask = 0;
    CMangaView* view = event->GetView();
    if (moveLayer) {
        ClearLayerMoves(event);
        mask |= kCancelRefresh;
    }
    // The lifted pixels are held by the view's floating transform, so they can be put back only
    // through the view.
    if (moveFloating && view) {
        view->GetFloating()->Cancel();
        mask |= kCancelRefresh;
    }
    // For a rotation only the flag is dropped: the objects were turned step by step during the
    // drag and stay that way.
    moveLayer = moveFloating = rotateLayer = 0;
    // The mask is set only if a layer or lifted pixels were put back, so cancelling a rotation
    // alone causes no redraw.
    if (view && mask) {
        view->ClearCache();
        view->Redraw(window);
    }
    return mask;
}

} // namespace reru
