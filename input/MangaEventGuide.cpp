// The snap guides placed and edited by pointer: in guide edit mode the
// parallel angle, the radial or concentric centre and the 3D object follow
// the pointer and a click fixes them; vanishing points and curve points are
// clicked; a Ctrl drag makes an elliptic curve. Outside edit mode the curve's
// buttons and handles move, flip, turn, stretch or switch off the curve, and
// Ctrl drags one curve point.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "objects/scene3d/Objects3DList.h"
#include "foundation/SystemServices.h"
#include "image/Geometry.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventDisplay.h"
#include "input/MangaEventMouse.h"
#include "platform/Keys.h"
#include "view/MangaView.h"
#include "view/MangaViewEvent.h"

namespace reru {

namespace {

// Vector objects that hold a 3D scene.
constexpr int32_t kSceneObjectType = 31;
// The parallel angle snaps to steps of this many degrees with Ctrl.
constexpr int kAngleStep = 15;

// The object of a 3D scene under (x, y), given relative to the scene's box
// in canvas pixels: the nearest face there, else the stage; -1 for none.
int SceneObjectAt(const CMangaVector& object, double x, double y)
{
    // Picking sets the scene's projection up; a copy keeps the object's own
    // scene as the last drawing left it.
    CScene3D scene = object.GetScene3D();
    const NRECT& r = object.GetRect();
    return scene.HitTest(NRECT(0, 0, r.width, r.height), x, y);
}

CVector2<double> ToCanvas(const CMangaView& view, const CVector2<double>& p)
{
    const NPOINT c = view.ScreenToCanvas(p.x, p.y);
    return {c.x, c.y};
}

// The visible 3D scene whose box holds the pointer is asked for the object
// under it, which becomes the scene's current one; true when that changed.
bool PickSceneObject(CMangaEngine& engine, const CVector2<double>& p)
{
    const CMangaEngine::LayerList& layers = engine.GetLayers();
    for (int i = 0; i < layers.Count(); ++i) {
        CMangaLayer* layer = layers.Get(i);
        if (!layer || !layer->IsVector() || !layer->Visible())
            continue;
        const CMangaVectors& objects = layer->GetVectors();
        for (int j = 0; j < objects.Count(); ++j) {
            CMangaVector* object = objects.Get(j);
            if (!object || !object->IsVisible() || object->GetType() != kSceneObjectType)
                continue;
            const NRECT r = object->GetRect();
            if (!r.Contains(TruncToInt(p.x), TruncToInt(p.y)))
                continue;
            const int found = SceneObjectAt(*object, p.x - r.x, p.y - r.y);
            CObjects3DList* list = object->GetScene3D().GetList();
            if (found < 0 || !list || found == list->ActiveIndex())
                continue;
            list->SetActive(found);
            return true;
        }
    }
    return false;
}

bool InRect(const NRECT& r, int x, int y) { return !r.IsZero() && r.Contains(x, y); }

// The parallel guide's angle for a pointer at (dx, dy) from the edit origin:
// within (-90, 90) degrees, in 15-degree steps with Ctrl.
double ParallelAngle(double dx, double dy, bool ctrl)
{
    double a = std::atan2(dy, dx);
    if (a >= std::numbers::pi / 2)
        a -= std::numbers::pi;
    else if (a <= -std::numbers::pi / 2)
        a += std::numbers::pi;
    if (ctrl) {
        // Whole degrees; a hair below a whole number (rounding of the
        // arctangent) counts as that number.
        const double degrees = a * 180.0 / std::numbers::pi;
        int deg = TruncToInt(degrees + std::copysign(1e-9, degrees));
        deg = (deg + 367) / kAngleStep * kAngleStep - 360;
        a = deg * std::numbers::pi / 180.0;
    }
    return a;
}

} // namespace

// --- Press ---------------------------------------------------------------------------------

bool CMangaEventMouse::PressGuide(IRedrawTarget* window, int32_t pressButton, uint32_t& mask)
{
    CMangaAlign* align = event->GetAlign();
    CMangaView* view = event->GetView();
    if (!align || !view)
        return false;
    if (align->IsEditMode()) {
        if (!event->NoKeys() && !event->CtrlOnly())
            return false;
        const bool ctrl = event->CtrlOnly();
        switch (align->GetSnapMode()) {
        case SnapCurve:
            if (ctrl) {
                align->ellipseDrag = 1;
            } else if (pressButton == kButtonPrimary) {
                align->curve.push_back(current);
            } else if (pressButton == kButtonSecondary && !align->curve.empty()) {
                align->curve.pop_back();
            }
            break;
        case SnapVanishing:
            if (align->vanishingCount < 0 || align->vanishingCount > 3)
                align->vanishingCount = 0;
            if (pressButton == kButtonPrimary) {
                align->vanishingClicks[align->vanishingCount] = current;
                if (++align->vanishingCount == 4)
                    align->SetEditMode(false);
            } else if (pressButton == kButtonSecondary && align->vanishingCount >= 1) {
                --align->vanishingCount;
            }
            break;
        default:
            // The guide stays where the pointer put it.
            align->SetEditMode(false);
            break;
        }
        view->Redraw(window);
        mask |= RefreshSnap;
        return true;
    }
    if (align->GetSnapMode() != SnapCurve || IsKeyDown(plat::kVkSpace))
        return false;

    if (IsKeyDown(plat::kVkControl) && !align->curveClosed) {
        const int index = event->HoverCurveControlPoint();
        if (index >= 0) {
            align->movePoint = 1;
            align->movePointIndex = index;
        }
    }
    double distance = 0.0;
    align->curveNear = event->GetBrush()->NearestCurvePoint(distance) >= 0 ? 1 : 0;

    const int sx = TruncToInt(pressScreenExact.x);
    const int sy = TruncToInt(pressScreenExact.y);
    if (InRect(align->curveButtons, sx, sy)) {
        const auto& buttons = align->guideImages;
        if (InRect(buttons[CMangaAlign::kButtonSnapOff].rect, sx, sy)) {
            align->SetSnapMode(SnapNone);
            mask |= RefreshSnap;
        } else if (InRect(buttons[CMangaAlign::kButtonFlipVertical].rect, sx, sy)) {
            align->FlipCurveVertical();
            mask |= RefreshDocument;
        } else if (InRect(buttons[CMangaAlign::kButtonFlipHorizontal].rect, sx, sy)) {
            align->FlipCurveHorizontal();
            mask |= RefreshDocument;
        } else if (InRect(buttons[CMangaAlign::kButtonRotate].rect, sx, sy)) {
            align->rotating = 1;
            align->curveBackup = align->curve;
        } else {
            const NRECT& flip = buttons[CMangaAlign::kButtonFlipHorizontal].rect;
            if (sx >= flip.x + flip.width)
                align->moveCurve = 1;
        }
        // A picture without the ruler, for the drag to draw it over.
        view->RedrawSilently(window);
        return true;
    }
    uint8_t* stretch[3] = {&align->stretchX, &align->stretchY, &align->stretchBoth};
    for (int i = 0; i < 3; ++i) {
        if (!InRect(align->guideRects[i], sx, sy))
            continue;
        *stretch[i] = 1;
        align->curveBackup = align->curve;
        view->RedrawSilently(window);
        return true;
    }
    return false;
}

// --- Move ----------------------------------------------------------------------------------

bool CMangaEventMouse::MoveGuide(IRedrawTarget* window, const CVector2<double>& previous, uint32_t& /*mask*/)
{
    CMangaAlign* align = event->GetAlign();
    CMangaView* view = event->GetView();
    CMangaEngine* engine = event->GetEngine();
    if (!align || !view || !engine)
        return false;
    double distance = 0.0;
    align->curveNear = event->GetBrush()->NearestCurvePoint(distance) >= 0 ? 1 : 0;

    if (align->IsEditMode()) {
        if (!event->NoKeys() && !event->CtrlOnly())
            return false;
        switch (align->GetSnapMode()) {
        case SnapParallel: {
            align->angle = ParallelAngle(current.x - align->editOrigin.x, current.y - align->editOrigin.y,
                                         event->CtrlOnly());
            view->Redraw(window);
            const NPOINT o = view->CanvasToScreen(align->editOrigin.x, align->editOrigin.y);
            const NPOINT p = view->CanvasToScreen(current.x, current.y);
            DrawDoubleLine(window, TruncToInt(o.x), TruncToInt(o.y), TruncToInt(p.x), TruncToInt(p.y));
            return true;
        }
        case SnapRadial:
        case SnapConcentric:
            align->centre = IPOINT(TruncToInt(current.x), TruncToInt(current.y));
            view->Redraw(window);
            return true;
        case SnapVanishing:
            view->Redraw(window);
            return true;
        case SnapCurve:
            if (pressed && event->CtrlOnly())
                event->MakeEllipseCurve(false);
            view->Redraw(window);
            return true;
        case SnapPerspective3D:
            if (PickSceneObject(*engine, current))
                view->Redraw(window);
            return true;
        default:
            return false;
        }
    }
    if (align->GetSnapMode() != SnapCurve)
        return false;

    const CVector2<double> before = ToCanvas(*view, previous);
    const double dx = current.x - before.x;
    const double dy = current.y - before.y;
    if (align->moveCurve) {
        for (CVector2<double>& p : align->curve) {
            p.x += dx;
            p.y += dy;
        }
        view->RestoreFromCursorBuffer(window);
        return true;
    }
    if (align->movePoint) {
        if (align->movePointIndex >= 0 && size_t(align->movePointIndex) < align->curve.size()) {
            align->curve[size_t(align->movePointIndex)].x += dx;
            align->curve[size_t(align->movePointIndex)].y += dy;
        }
        view->Redraw(window);
        return true;
    }
    const bool stretching = align->stretchX || align->stretchY || align->stretchBoth;
    if (!align->rotating && !stretching)
        return false;
    const CVector2<double> centre = align->rotating ? align->RotationPivot() : align->BackupCentroid();
    const double toPress = std::hypot(press.x - centre.x, press.y - centre.y);
    double k = toPress > 0 ? std::hypot(current.x - centre.x, current.y - centre.y) / toPress : 1.0;
    if (align->rotating) {
        // Angles about the centre in canvas terms, so that a mirrored view
        // turns the curve the way the pointer goes.
        const double a0 = std::atan2(before.y - centre.y, before.x - centre.x);
        const double a1 = std::atan2(current.y - centre.y, current.x - centre.x);
        align->rotation += a1 - a0;
        if (IsKeyDown(plat::kVkControl) || align->keepScale)
            k = 1.0;
    }
    const size_t n = std::min(align->curve.size(), align->curveBackup.size());
    const double cs = std::cos(align->rotation), sn = std::sin(align->rotation);
    for (size_t i = 0; i < n; ++i) {
        double vx = align->curveBackup[i].x - centre.x;
        double vy = align->curveBackup[i].y - centre.y;
        if (align->rotating) {
            const double rx = vx * cs - vy * sn;
            vy = (vx * sn + vy * cs) * k;
            vx = rx * k;
        } else {
            if (align->stretchX || align->stretchBoth)
                vx *= k;
            if (align->stretchY || align->stretchBoth)
                vy *= k;
        }
        align->curve[i].Set(centre.x + vx, centre.y + vy);
    }
    view->RestoreFromCursorBuffer(window);
    return true;
}

// --- Release and double click --------------------------------------------------------------

void CMangaEventMouse::ReleaseGuide(IRedrawTarget* window, uint32_t& mask)
{
    CMangaAlign* align = event->GetAlign();
    CMangaView* view = event->GetView();
    if (!align || !view)
        return;
    // The ellipse of a Ctrl drag begun in curve edit mode.
    if (align->IsEditMode() && align->GetSnapMode() == SnapCurve && align->ellipseDrag && event->CtrlOnly()) {
        // A box too small to tell from a click leaves the curve empty.
        if (event->MakeEllipseCurve(true)) {
            align->SetEditMode(false);
            align->moveCurve = 0;
            align->curveBackup = align->curve;
            align->curveEditTick = GetTickMs();
            align->curveClosed = 1;
            align->curveClosedBackup = 1;
        }
        view->Redraw(window);
        mask |= RefreshSnap;
    }
    const bool pointDragged = align->movePoint != 0;
    align->movePoint = 0;
    align->movePointIndex = -1;
    align->ellipseDrag = 0;
    if (align->moveCurve || align->rotating || align->stretchX || align->stretchY || align->stretchBoth) {
        align->moveCurve = 0;
        align->rotating = 0;
        align->rotation = 0.0;
        align->stretchX = align->stretchY = align->stretchBoth = 0;
        align->curveBackup = align->curve;
        view->Redraw(window);
    } else if (pointDragged) {
        view->Redraw(window);
    }
    if (pointDragged && dragging) {
        // The drag moved a curve point; the tool's own release must not act on it.
        dragging = 0;
        view->GetViewEvent()->SetDragging(false);
    }
}

uint32_t CMangaEventMouse::FinishGuide(IRedrawTarget* window)
{
    CMangaAlign* align = event->GetAlign();
    CMangaView* view = event->GetView();
    if (!align || !view || !align->IsEditMode() || align->GetSnapMode() != SnapCurve || IsKeyDown(plat::kVkControl))
        return 0;
    align->SetEditMode(false);
    align->moveCurve = 0;
    if (align->curve.size() < 3) {
        // Too few points for a curve: the one before the edit comes back.
        align->curve = align->curveBackup;
    } else {
        align->curveBackup = align->curve;
        align->curveEditTick = GetTickMs();
        align->curveClosed = 0;
        align->curveClosedBackup = 0;
    }
    view->Redraw(window);
    return RefreshSnap;
}

} // namespace reru
