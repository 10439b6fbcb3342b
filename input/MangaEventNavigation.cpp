// The mouse part's view navigation (scroll, rotate and zoom drags, the zoom
// tools), colour pick, and the drags that change brush settings or feed
// strokes: brush size, stamp source and offset, the straight line from the
// last stroke point, pointer smoothing, the brush outline and the centre of
// a script brush. Also the rubber band of the tool under the pointer.

#include <cmath>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "imaging/MangaSystem.h"
#include "input/BrushStrokePath.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventDisplay.h"
#include "input/MangaEventMouse.h"
#include "input/WaitCursor.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"
#include "view/MangaViewEvent.h"
#include "view/RedrawOptions.h"

namespace reru {

namespace {

// Values compared with GetTemporaryMode(), the mode that temporarily takes over from the tool. A
// press starts a size, stamp or line action, moves feed it through the Move methods, and
// ReleaseNavigation finishes it. HandMode(), tested separately, chooses between scroll and rotate.
constexpr int32_t kModeScroll = 1;
constexpr int32_t kModeRotate = 2;
constexpr int32_t kModeBrushSize = 3;
constexpr int32_t kModeZoomIn = 6;
constexpr int32_t kModeZoomOut = 7;
constexpr int32_t kModeStampSource = 9;
constexpr int32_t kModeStraightLine = 10;
constexpr int32_t kModeLayerPick = 11;
// Samples this close (window pixels) to the last one are steadied below zoom 2.
constexpr double kJitter = 3.0;
// At this zoom and above, samples pass through unsteadied, however close together they are.
constexpr double kLowZoom = 2.0;
constexpr double kContinuousZoomRate = 0.008;
// A zoom step changes everything shown relative to the zoom, so each path that steps the zoom adds
// these bits to the caller's refresh mask.
constexpr uint32_t kZoomStepRefresh = RefreshBrushSize | RefreshNavigator | RefreshScrollBars;

// The brush the current tool draws with.
CBrushInfo* ToolBrush(const CMangaEvent& event)
{
    // Select pen mode outranks the tool: with the eraser or stamp chosen, the pen still uses the
    // ordinary brush info. The result points at the control's live settings, so SetSize on it
    // takes effect at once. It is null without a control, so callers must check.
    CMangaControl* control = event.GetControl();
    const CMangaTool* tool = event.GetTool();
    if (!control)
        return nullptr;
    if (tool && tool->IsEraser() && !event.SelectPenMode())
        return &control->GetEraserInfo();
    if (tool && tool->IsStamp() && !event.SelectPenMode())
        return &control->GetStampInfo();
    return control->GetBrushInfo();
}

bool ScriptWithCentre(const CMangaEvent& event)
{
    const CMangaControl* control = event.GetControl();
    const CBrushInfo* info = control ? control->GetBrushInfo() : nullptr;
    return info && info->Type() == BrushScript && info->useBase;
}

// Select pen mode counts as a brush whatever the tool is, even when there is none.
bool BrushLike(const CMangaEvent& event)
{
    const CMangaTool* tool = event.GetTool();
    return (tool && tool->IsBrushKind()) || event.SelectPenMode();
}

} // namespace

// --- Brush centre ----------------------------------------------------------------------------

void CMangaEventMouse::PressBrushCentre(IRedrawTarget* window)
{
    CMangaView* view = event->GetView();
    const CMangaTool* tool = event->GetTool();
    if (tool && tool->IsBrush() && ScriptWithCentre(*event)) {
        view->SetBrushCentre(true);
        // Only a press with Ctrl alone and nothing floating moves the centre. A plain press leaves
        // brushBase where it was and just keeps the centre shown.
        if (event->CtrlOnly() && !event->FloatingActive()) {
            if (CMangaAlign* align = event->GetAlign())
                align->brushBase = current;
            view->Redraw(window);
        }
    } else {
        view->SetBrushCentre(false);
    }
}

// Follows the pointer with brushBase2 on each move, while brushBase changes only on a Ctrl press.
// Returns true only when the crosshair was drawn here; false covers both a brush without a centre
// and a crosshair that is hidden or suppressed by floating content.
bool CMangaEventMouse::MoveBrushCentre(IRedrawTarget* window)
{
    CMangaView* view = event->GetView();
    if (!ScriptWithCentre(*event)) {
        view->SetBrushCentre(false);
        return false;
    }
    view->SetBrushCentre(true);
    if (CMangaAlign* align = event->GetAlign())
        align->brushBase2 = current;
    if (event->IsCrosshairShown() && !event->FloatingActive()) {
        event->DrawCrosshair(window);
        return true;
    }
    return false;
}

// --- Presses of the temporary modes ------------------------------------------------------------

void CMangaEventMouse::PressModes(IRedrawTarget* window, uint32_t& mask)
{
    const CMangaTool* tool = event->GetTool();
    const int32_t mode = event->GetTemporaryMode();
    if (!tool)
        return;

    // Starts a size drag that MoveSizeAndZoom continues and ReleaseNavigation ends. sizeChanged
    // starts at 0 so that the release can tell a click from a drag.
    if (mode == kModeBrushSize && BrushLike(*event) && !tool->IsDot()) {
        sizeDrag = 1;
        sizeChanged = 0;
        sizeDragX = static_cast<int32_t>(pressScreenExact.x);
        event->UpdateTexts();
    }

    if (mode == kModeLayerPick) {
        mask |= event->PickLayer(window);
        event->UpdateLayerPickText();
    }

    // Stamping takes two presses. The source press stores a point and arms stampOffsetPending; the
    // next press without keys fixes the offset and disarms it, so later strokes keep the same
    // offset until a new source is set.
    if (tool->IsStamp() && event->CanEditLayer()) {
        if (mode == kModeStampSource) {
            stampSource = IPOINT(static_cast<int>(press.x), static_cast<int>(press.y));
            stampSourceSet = 1;
            stampOffsetPending = 1;
            mask |= RefreshToolBar;
        } else if (event->NoKeys() && stampOffsetPending) {
            stampTarget = IPOINT(static_cast<int>(press.x), static_cast<int>(press.y));
            stampOffsetPending = 0;
            if (CMangaControl* control = event->GetControl()) {
                // Source minus target, so adding the offset to a painted position gives the
                // position to copy from. With the source at (100, 80) and the first press at (160,
                // 90), the offset is (-60, -10).
                control->GetStampInfo().offsetX = stampSource.x - stampTarget.x;
                control->GetStampInfo().offsetY = stampSource.y - stampTarget.y;
            }
        }
    }

    const CMangaAlign* align = event->GetAlign();
    // Draws a segment from the last stroke point to this press. It is refused while the align
    // object is in edit mode.
    if (mode == kModeStraightLine && event->CanEditLayer() && tool->IsBrushKind() &&
        !(align && align->IsEditMode())) {
        CWaitCursorScope wait;
        BrushStrokePath(*event, {lastLinePoint, press}, false, true);
        event->GetView()->Redraw(window);
        // The end of this segment becomes the start of the next, so repeated presses build a
        // connected polyline.
        lastLinePoint = press;
    }
}

// --- Stroke samples ----------------------------------------------------------------------------

bool CMangaEventMouse::MoveStroke(IRedrawTarget* window, double& x, double& y, double pressure)
{
    // Returns whether a stroke is being drawn. x and y are references: the caller gets the
    // steadied position back.
    if (!BrushLike(*event) || !event->CanEditLayer())
        return event->GetBrush()->IsDrawing();
    CMangaControl* control = event->GetControl();
    CMangaView* view = event->GetView();
    if (!control)
        return false;
    // Tablet coordinates are used as they come; only other input is averaged.
    if (!event->UseTabletCoordinates()) {
        const bool lowZoom = view->GetInfo()->Zoom() < kLowZoom;
        const int count = control->GetStroke().GetPointCount();
        const CVector2<double>& newest = smoothHistory[0];
        const CVector2<double>& older = smoothHistory[1];
        // Nearness is measured to the newest history point alone, and a distance of exactly 3
        // still counts. Longer moves are left untouched, so fast strokes don't lag behind the
        // pointer.
        const bool near = std::hypot(x - newest.x, y - newest.y) <= kJitter && lowZoom;
        // A busy pen gets the lighter averaging over two points, from the first stroke point on;
        // otherwise three points are averaged once the stroke has more than one. With x at 102,
        // newest 100 and older 98, the pen gives 101 and the other branch 100.
        if (event->PenBusy()) {
            if (count >= 1 && near) {
                x = (x + newest.x) / 2.0;
                y = (y + newest.y) / 2.0;
            }
        } else if (count > 1 && near) {
            x = (x + newest.x + older.x) / 3.0;
            y = (y + newest.y + older.y) / 3.0;
        }
    }
    // The history takes the steadied position, not the raw one, so each average builds on earlier
    // ones. This must follow the averaging, which reads the previous two entries.
    PushSmoothPoint(x, y);
    CMangaEventBrush* brush = event->GetBrush();
    // Only freehand drawing and the select pen feed samples as the pointer moves; the rectangle,
    // ellipse and line shapes show a band in MoveBands instead. A pressure that is NaN or infinite
    // counts as full pressure, 1.0.
    if ((control->brushShapeMode == BrushShapeFreehand || event->SelectPenMode()) && brush->IsDrawing())
        event->MouseSample(window, button, x, y, std::isfinite(pressure) ? pressure : 1.0);
    return brush->IsDrawing();
}

// --- Brush outline -----------------------------------------------------------------------------

void CMangaEventMouse::MoveBrushCursor(IRedrawTarget* window, uint32_t& mask)
{
    const CMangaTool* tool = event->GetTool();
    CMangaView* view = event->GetView();
    const CMangaSystem* system = event->GetSystem();
    if (tool && tool->IsStamp())
        mask |= RefreshToolBar;
    // A size drag shows the outline even when the setting hides it, since the user needs to see
    // the size being changed.
    if (!tool || !((system && system->BrushsizeShow()) || sizeDrag))
        return;
    const CMangaControl* control = event->GetControl();
    const bool drawingTool = tool->IsBrush() || tool->IsEraser() || tool->IsStamp() || event->SelectPenMode();
    // The stamp keeps its outline while dragging, unless its offset is still to be fixed or
    // stampMode is 1. Other drawing tools lose theirs during a drag that isn't a size drag.
    const bool stampOutline = tool->IsStamp() && !(stampOffsetPending || (control && control->stampMode == 1));
    bool wanted = (drawingTool && !dragging) || sizeDrag || stampOutline;
    // Space with anything but Ctrl is a hand or rotate key: no outline then.
    if (IsKeyDown(plat::kVkSpace) && !IsKeyDown(plat::kVkControl))
        wanted = false;
    const CBrushInfo* info = ToolBrush(*event);
    if (!wanted || !info) {
        view->SetCursorSize(0);
        return;
    }
    // Brush width at full pressure scaled to window pixels and cut to a whole number: width 12.5
    // at zoom 1.5 is 18.75, drawn as 18.
    const int diameter = static_cast<int>(view->GetInfo()->Zoom() * info->CurrentWidth(1.0));
    view->SetCursorSize(diameter);
    const bool stamp = tool->IsStamp();
    const double dx = stamp ? info->offsetX : 0.0;
    const double dy = stamp ? info->offsetY : 0.0;
    view->DrawCursor(window, event->NoKeys(), stamp, dx, dy);
}

// --- Hand: scroll and rotate -------------------------------------------------------------------

void CMangaEventMouse::MoveHand(IRedrawTarget* window, double x, double y)
{
    CMangaView* view = event->GetView();
    const int mode = HandMode();
    if (mode == 1) {
        // Scrolls by the travel since the previous pointer position. prevScreen is not advanced
        // here, so the caller must do that between moves or the same travel would be applied
        // again.
        view->GetInfo()->ScrollByScreen(x - prevScreen.x, y - prevScreen.y);
        const CMangaSystem* system = event->GetSystem();
        // Floating content forces a full redraw. Otherwise the view is redrawn during the drag
        // only if the setting asks for it; ReleaseNavigation requests the redraw that ends the
        // pan.
        if (event->FloatingActive()) {
            view->Redraw(window);
        } else if (system && system->ViewScrollRedraw()) {
            TRedrawOptions options;
            options.scroll = 1;
            view->RedrawWith(window, &options);
        }
        view->UpdateScrollBars();
    } else if (mode == 2) {
        // Ignores rotation for a short time after a double click, so that small movements of the
        // hand don't turn the view again.
        if (GetTickMs() - doubleClickTick < kRotateAfterResetMs)
            return;
        const int cx = view->ViewWidth() / 2;
        const int cy = view->ViewHeight() / 2;
        // The angle swept around the view's centre. With the centre at (200, 200), moving from
        // (300, 200) to (200, 300) gives a quarter turn, d = pi/2, passed on as -pi/2. A mirrored
        // view flips the sign so the picture still follows the pointer.
        const double before = std::atan2(prevScreen.y - cy, prevScreen.x - cx);
        const double after = std::atan2(y - cy, x - cx);
        double d = after - before;
        if (view->GetInfo()->IsMirrored())
            d = -d;
        view->GetViewEvent()->RotateBy(window, -d);
        view->UpdateScrollBars();
    }
}

// --- Brush size and zoom drags -----------------------------------------------------------------

void CMangaEventMouse::AfterZoomStep(int x, int y, uint32_t& mask)
{
    event->GetView()->GetViewEvent()->SetDragging(false);
    event->SetQuickRedraw(false);
    // Restarts the distance measurement at the current position, so each further step needs fresh
    // travel. pressScreenExact stays as it was, which keeps a drag's zoom anchored at the original
    // press.
    pressScreen = IPOINT(x, y);
    // Selects the thresholds for follow-up steps and tells ReleaseNavigation that the drag already
    // zoomed, so it won't add a click zoom.
    zoomStepped = 1;
    mask |= kZoomStepRefresh;
}

void CMangaEventMouse::MoveSizeAndZoom(IRedrawTarget* window, double x, double y, uint32_t& mask)
{
    CMangaView* view = event->GetView();
    if (sizeDrag) {
        const int32_t ix = static_cast<int32_t>(x);
        const int32_t dx = ix - sizeDragX;
        // Stays set for the rest of the drag, so returning to the starting point still counts as a
        // change.
        if (dx != 0)
            sizeChanged = 1;
        if (CBrushInfo* info = ToolBrush(*event)) {
            // Dividing by the zoom keeps the change on screen in proportion to the pointer: 10
            // pixels at zoom 2 add half as much size as at zoom 1. Wide brushes step twice as
            // fast.
            double step = dx * kSizeDragStep / view->GetInfo()->Zoom();
            if (info->CurrentWidth(1.0) > kSizeDragFastAbove)
                step *= 2.0;
            info->SetSize(info->size + step);
        }
        sizeDragX = ix;
        mask |= RefreshBrushSize;
    }

    const int32_t mode = event->GetTemporaryMode();
    const CMangaSystem* system = event->GetSystem();
    if (!dragging || (mode != kModeZoomIn && mode != kModeZoomOut) || !system)
        return;
    // In a drag the sign of the travel decides the direction, not which of the two zoom modes is
    // active: negative zooms out, positive zooms in.
    double delta = y - pressScreen.y;
    if (system->ReverseDragZoom())
        delta = -delta;
    if (system->GetDragZoomDir() == 1)
        delta = x - pressScreen.x;
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    // Type 0 zooms in discrete steps, one per threshold crossed; other types scale by the distance
    // travelled.
    if (system->GetDragZoomType() == 0) {
        const int threshold = zoomStepped ? kZoomStepNext : kZoomStepFirst;
        if (delta < -threshold || delta > threshold) {
            CWaitCursorScope wait;
            const int px = static_cast<int>(pressScreenExact.x);
            const int py = static_cast<int>(pressScreenExact.y);
            if (delta < 0)
                view->GetViewEvent()->ZoomOutAt(window, px, py);
            else
                view->GetViewEvent()->ZoomInAt(window, px, py);
            AfterZoomStep(ix, iy, mask);
        }
    } else {
        const int threshold = zoomStepped ? kZoomSmoothNext : kZoomSmoothFirst;
        // The travel is passed negated because positive steps shrink the view there; positive
        // travel thus enlarges, as in the stepped branch.
        if (std::fabs(delta) > threshold) {
            // The event's drag zoom multiplies by (1 - steps x rate).
            event->ZoomDrag(window, pressScreenExact.x, pressScreenExact.y, press.x, press.y, -delta);
            AfterZoomStep(ix, iy, mask);
        }
    }
}

// --- Releases ----------------------------------------------------------------------------------

void CMangaEventMouse::ReleaseNavigation(IRedrawTarget* window, double x, double y, uint32_t& mask)
{
    CMangaView* view = event->GetView();
    if (!view)
        return;
    const CMangaTool* tool = event->GetTool();
    const CMangaSystem* system = event->GetSystem();
    const int32_t mode = event->GetTemporaryMode();

    if (HandMode() != 0) {
        mask |= RefreshNavigator;
        if (event->NoKeys())
            event->EndPanRedraw(window);
    }
    if (event->IsStrokeAtKeyDown())
        event->FinalRedraw(window);

    if (sizeDrag) {
        sizeDrag = 0;
        CBrushInfo* info = ToolBrush(*event);
        // A click without a drag puts the stored size back.
        if (!sizeChanged && info)
            info->SetSize(info->savedSize);
        mask |= RefreshBrushSize | RefreshBrushPalette;
        view->Redraw(window);
    }

    // A zoom press released without any drag step is a click: here the mode decides the direction,
    // and the zoom is centred on the last pointer position.
    if ((mode == kModeZoomIn || mode == kModeZoomOut) && !zoomStepped) {
        CWaitCursorScope wait;
        const int px = static_cast<int>(prevScreen.x);
        const int py = static_cast<int>(prevScreen.y);
        if (mode == kModeZoomOut)
            view->GetViewEvent()->ZoomOutAt(window, px, py);
        else
            view->GetViewEvent()->ZoomInAt(window, px, py);
        AfterZoomStep(static_cast<int>(x), static_cast<int>(y), mask);
        // AfterZoomStep has just set this flag. Left set, it would make the click look like a zoom
        // drag to the checks below.
        zoomStepped = 0;
    }

    // The two view tools zoom on a plain primary click, without passing a pointer position.
    if (tool && (tool->IsViewAlt3() || tool->IsViewAlt4()) && !zoomStepped && button == kButtonPrimary &&
        event->NoKeys() && !event->FloatingActive()) {
        CWaitCursorScope wait;
        if (tool->IsViewAlt3())
            view->GetViewEvent()->ZoomIn(window);
        else
            view->GetViewEvent()->ZoomOut(window);
        pressScreen = IPOINT(static_cast<int>(x), static_cast<int>(y));
        zoomStepped = 0;
        mask |= kZoomStepRefresh;
    }

    // A secondary click picks a colour only if no click points exist now and none existed at the
    // press, so a click that just ended a point sequence doesn't also pick.
    if (system && system->RightSpoit() && event->GetClickPoints().empty() && !clickPointsAtPress &&
        !event->GetBrush()->IsDrawing() && button == kButtonSecondary)
        mask |= event->PickColour();

    if (zoomStepped && system && system->GetDragZoomType() == 1)
        view->Redraw(window);
}

// --- Rubber bands ------------------------------------------------------------------------------

void CMangaEventMouse::MoveBands(IRedrawTarget* window)
{
    const CMangaTool* tool = event->GetTool();
    const CMangaControl* control = event->GetControl();
    CMangaEventDisplay* display = event->GetDisplay();
    if (!tool || !control)
        return;
    // Previews the straight line while the pointer hovers, before the press that draws it in
    // PressModes.
    if (event->GetTemporaryMode() == kModeStraightLine && tool->IsBrushKind() && !dragging) {
        display->DrawStrokeLine(window);
        return;
    }
    const int32_t shape = control->brushShapeMode;
    // The lasso's outline is every pointer position of the drag.
    if (tool->IsSelectLasso() && dragging && button == kButtonPrimary && event->CanNavigateOnly() &&
        event->Keys().NoKeyOrModifier()) {
        event->AddClickPoint(currentSnapped);
        display->DrawPolylineBand(window, false);
        return;
    }
    // Tested before the drag check below, because a point sequence needs its band between clicks
    // too, when no button is held.
    if (!event->GetClickPoints().empty() && CollectsClickPoints()) {
        display->DrawClickPointBand(window);
        return;
    }
    if (!dragging || HandMode() != 0 || event->GetTemporaryMode() != 0)
        return;
    // The select pen draws freehand whatever the brush shape, so it gets no shape band.
    const bool brushShape = tool->IsBrushKind() && !event->SelectPenMode();
    // The object tool's band selects objects of a vector layer on an upright view.
    const CMangaLayer* layer = event->GetEngine() ? event->GetEngine()->GetCurrentLayer() : nullptr;
    // The band needs a plain primary drag, no anchor being edited and an untransformed view,
    // besides a current vector layer.
    const bool objectBand = tool->IsObject() && button == kButtonPrimary && layer && layer->IsVector() &&
                            !event->GetAnchor().IsEditing() && !event->GetView()->GetInfo()->IsTransformed() &&
                            event->CanNavigateOnly() && event->Keys().NoKeyOrModifier();
    if (tool->IsSelectRect() || tool->IsFillRect() || tool->IsFrameRect() || objectBand ||
        (brushShape && shape == BrushShapeRectangle)) {
        display->DrawRectBand(window);
        event->UpdateRangeText();
    } else if (tool->IsSelectEllipse() || tool->IsFillEllipse() || (brushShape && shape == BrushShapeEllipse)) {
        display->DrawEllipseBand(window);
        event->UpdateRangeText();
    } else if (tool->IsTwoPointTool() || tool->IsIndexedTool(0) ||
               (brushShape && shape == BrushShapeLine)) {
        display->DrawLineBand(window);
        event->UpdateMeasureText();
    }
}

} // namespace reru
