// The shape tools' share of the mouse part: at the release of a drag the
// filled rectangle, ellipse or rectangular frame, the object tool's
// rectangle selection, the comic frame division line, the brush shapes
// stroked with the current brush, and the gradient.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "edit/FrameDivision.h"
#include "edit/GradientFill.h"
#include "edit/ShapeFill.h"
#include "edit/VectorSelect.h"
#include "foundation/MangaTool.h"
#include "foundation/Progress.h"
#include "image/Shape.h"
#include "input/AnchorInfo.h"
#include "input/BrushStrokePath.h"
#include "input/KeyState.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/WaitCursor.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Layer list, navigator, colour window and the changed document.
constexpr uint32_t kFillRefresh = 0x8081;
// Object panel list and layout and the changed document.
constexpr uint32_t kObjectRefresh = 0x8080;
// Layer list, object panel, navigator picture, layout and the changed document.
constexpr uint32_t kDivideRefresh = 0x80a1;
constexpr uint32_t kGradientRefresh = 0x8291;

double ViewAngle(const CMangaView& view)
{
    const CMangaViewInfo* info = view.GetInfo();
    return info ? info->GetAngle() : 0.0;
}

double ViewZoom(const CMangaView& view)
{
    const CMangaViewInfo* info = view.GetInfo();
    return info && info->Zoom() > 0 ? info->Zoom() : 1.0;
}

// The end point made level with the start or plumb below it: the axis of the
// larger extent keeps the end; equal extents make the line vertical.
void Straighten(double x0, double y0, double& x1, double& y1)
{
    if (std::fabs(x1 - x0) > std::fabs(y1 - y0))
        y1 = y0;
    else
        x1 = x0;
}

// p turned by angle (radians, +x towards +y) about c.
CVector2<double> TurnAbout(const CVector2<double>& p, const CVector2<double>& c, double angle)
{
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    return {c.x + dx * std::cos(angle) - dy * std::sin(angle), c.y + dx * std::sin(angle) + dy * std::cos(angle)};
}

} // namespace

void CMangaEventMouse::GetBrushShapeRect(double& x0, double& y0, double& w, double& h) const
{
    x0 = press.x;
    y0 = press.y;
    w = current.x - press.x;
    h = current.y - press.y;
    if (w < 0) {
        x0 += w;
        w = -w;
    }
    if (h < 0) {
        y0 += h;
        h = -h;
    }
    const CMangaView* view = event->GetView();
    if (!view || ViewAngle(*view) == 0)
        return;
    const NPOINT a = view->CanvasToScreen(press.x, press.y);
    const NPOINT b = view->CanvasToScreen(current.x, current.y);
    const double zoom = ViewZoom(*view);
    w = std::fabs(b.x - a.x) / zoom;
    h = std::fabs(b.y - a.y) / zoom;
    const NPOINT mid = view->ScreenToCanvas((a.x + b.x) / 2, (a.y + b.y) / 2);
    x0 = mid.x - w / 2;
    y0 = mid.y - h / 2;
}

void CMangaEventMouse::ReleaseShapes(IRedrawTarget* window, uint32_t& mask)
{
    const CMangaTool* tool = event->GetTool();
    CMangaView* view = event->GetView();
    const CMangaEngine* engine = event->GetEngine();
    const CMangaControl* control = event->GetControl();
    if (!tool || !view || !engine || !control)
        return;
    const CKeyState keys = event->Keys();
    const bool keysAllow = keys.NoKeyOrModifier();
    const CMangaViewInfo* info = view->GetInfo();
    const bool transformed = info && info->IsTransformed();

    // Filled rectangles, ellipses and rectangular frames; a drag that ends
    // where it started fills nothing.
    if ((tool->IsFillRect() || tool->IsFillEllipse() || tool->IsFrameRect()) && keysAllow && event->CanShapeAct() &&
        event->CanEditLayer()) {
        CWaitCursorScope wait;
        double x0 = 0, y0 = 0, w = 0, h = 0, sw = 0, sh = 0;
        GetDragRect(control->fillAspect != 0, control->fillCentre != 0, x0, y0, w, h, sw, sh);
        if (w * h != 0 || sw * sh != 0) {
            uint32_t colour = button == kButtonSecondary ? control->GetBackColor() : control->GetForeColor();
            if (control->transparentColor)
                colour = 0;
            const uint8_t opacity = static_cast<uint8_t>(std::clamp(control->fillOpacity, 0, 255));
            if (tool->IsFillRect())
                FillRect(event, x0, y0, w, h, sw, sh, colour, opacity);
            else if (tool->IsFillEllipse())
                FillEllipse(event, x0, y0, w, h, sw, sh, colour, opacity);
            else
                FillRectFrame(event, x0, y0, w, h, sw, sh, colour, opacity);
            view->Redraw(window);
            mask |= kFillRefresh;
        }
    }

    // The object tool's drag selects the objects of a vector layer, unless
    // the press edited an object or the view is turned or mirrored.
    if (tool->IsObject() && !transformed && keysAllow && event->CanNavigateOnly()) {
        const CMangaLayer* layer = engine->GetCurrentLayer();
        const CAnchorInfo& anchor = event->GetAnchor();
        if (layer && layer->IsVector() && !anchor.IsEditing() && !anchor.recorded) {
            CWaitCursorScope wait;
            const double zoom = ViewZoom(*view);
            const int w = static_cast<int>((std::trunc(current.x) - std::trunc(press.x)) * zoom);
            const int h = static_cast<int>((std::trunc(current.y) - std::trunc(press.y)) * zoom);
            const int keyMode = keys.CtrlLike() ? 2 : (keys.ShiftLike() ? 1 : 0);
            SelectVectorsInRect(event, static_cast<int>(pressScreenExact.x), static_cast<int>(pressScreenExact.y), w,
                                h, keyMode);
            view->Redraw(window);
            mask |= kObjectRefresh;
        }
    }

    // The division line cuts the panels it crosses; it is level or plumb
    // unless Shift is held, and Ctrl cuts without a gap.
    if (tool->IsDivide() && event->CanEditLayer()) {
        CWaitCursorScope wait;
        const double px = std::trunc(press.x);
        const double py = std::trunc(press.y);
        double rx = std::trunc(current.x);
        double ry = std::trunc(current.y);
        if (!keys.ShiftLike())
            Straighten(px, py, rx, ry);
        CutFrameByDrag(event, static_cast<int>(px), static_cast<int>(py), static_cast<int>(rx), static_cast<int>(ry),
                       keys.CtrlLike());
        view->Redraw(window);
        mask |= kDivideRefresh;
    }

    // Brush shapes: the current brush along a line, a rectangle or an ellipse.
    const int32_t shape = control->brushShapeMode;
    const bool brushShape = tool->IsBrushKind() && !event->SelectPenMode() &&
                            (shape == BrushShapeLine || shape == BrushShapeRectangle || shape == BrushShapeEllipse);
    // The brush part's own test is for freehand strokes; a shape asks only
    // whether the layer takes the brush and the keys let it draw.
    CMangaEventBrush* brush = event->GetBrush();
    if ((brushShape || tool->IsIndexedTool(0)) && event->CanEditLayer() && brush->LayerAccepts() &&
        brush->KeysAllowDrawing()) {
        CWaitCursorScope wait;
        const double angle = ViewAngle(*view);
        std::vector<CVector2<double>> points;
        bool curve = false;
        if (tool->IsIndexedTool(0) || shape == BrushShapeLine) {
            points = {press, current};
            curve = true;
        } else if (shape == BrushShapeRectangle) {
            double x0 = 0, y0 = 0, w = 0, h = 0;
            GetBrushShapeRect(x0, y0, w, h);
            double x1 = x0 + w;
            double y1 = y0 + h;
            if (tool->IsDot()) {
                // The dot pen draws whole pixels: corners on pixel centres,
                // the far ones pulled in by the dot so the outline stays inside.
                const double left = std::min(x0, x1);
                const double right = std::max(x0, x1);
                const double top = std::min(y0, y1);
                const double bottom = std::max(y0, y1);
                x0 = std::round(left) + 0.5;
                x1 = std::round(right) + 0.5;
                y0 = std::round(top) + 0.5;
                y1 = std::round(bottom) + 0.5;
                if (x0 != x1 && y0 != y1) {
                    x1 -= control->dotSize;
                    y1 -= control->dotSize;
                }
            }
            points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
            if (angle != 0) {
                const CVector2<double> centre((x0 + x1) / 2, (y0 + y1) / 2);
                for (CVector2<double>& p : points)
                    p = TurnAbout(p, centre, angle);
            }
        } else {
            double x0 = 0, y0 = 0, w = 0, h = 0;
            GetBrushShapeRect(x0, y0, w, h);
            CShape ellipse;
            ellipse.SetEllipse(x0 + w / 2, y0 + h / 2, w, h, angle);
            points.assign(ellipse.GetPoints().begin(), ellipse.GetPoints().end());
            if (!points.empty())
                points.push_back(points.front());
        }
        BrushStrokePath(*event, points, false, curve);
        view->Redraw(window);
    }

    // The gradient along the drag; Shift makes it level or plumb on the screen.
    if (tool->IsGrad()) {
        if (event->CanEditLayer() && dragging && keysAllow && !spaceAtPress) {
            CWaitCursorScope wait;
            CVector2<double> a(std::trunc(pressSnapped.x), std::trunc(pressSnapped.y));
            CVector2<double> b(std::trunc(currentSnapped.x), std::trunc(currentSnapped.y));
            if (keys.ShiftLike()) {
                if (ViewAngle(*view) != 0) {
                    const NPOINT sa = view->CanvasToScreen(a.x, a.y);
                    NPOINT sb = view->CanvasToScreen(b.x, b.y);
                    Straighten(sa.x, sa.y, sb.x, sb.y);
                    const NPOINT end = view->ScreenToCanvas(sb.x, sb.y);
                    b.Set(std::trunc(end.x), std::trunc(end.y));
                } else {
                    Straighten(a.x, a.y, b.x, b.y);
                }
            }
            dragging = 0;
            const int x0 = static_cast<int>(a.x);
            const int y0 = static_cast<int>(a.y);
            const int x1 = static_cast<int>(b.x);
            const int y1 = static_cast<int>(b.y);
            if (control->gradColor == GradCustom)
                FillGradientCustom(event, x0, y0, x1, y1, GetProgressCallback());
            else
                FillGradient(event, x0, y0, x1, y1, GetProgressCallback());
            view->Redraw(window);
        }
        mask |= kGradientRefresh;
    }
}

} // namespace reru
