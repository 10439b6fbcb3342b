// The mouse part's press, move, release and double click, step by step, and
// its record: resets, the hand mode and the hit test of points.

#include "input/MangaEventMouse.h"

#include <cmath>

#include "brush/BrushInfo.h"
#include "document/GridSnap.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventDisplay.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"
#include "view/MangaViewEvent.h"

namespace reru {

namespace {

// The brush part's pointer velocity decays by this much per move.
constexpr double kDirectionDecay = 0.7;

// (x, y) rounded to the grid when grid snapping is on; whole pixels otherwise.
CVector2<double> GridPoint(const CMangaEvent& event, const CVector2<double>& p)
{
    const CMangaEngine* engine = event.GetEngine();
    const CMangaSystem* system = event.GetSystem();
    // Starting from p means the point comes back unchanged when the event has no engine or no
    // system, so callers need no check of their own.
    CVector2<double> out = p;
    if (engine && system)
        SnapPointToGrid(event.GetAlign(), &system->GetGrid(), engine->GetDpi(), p.x, p.y, out.x, out.y);
    return out;
}

CVector2<double> ToCanvas(const CMangaView& view, double x, double y)
{
    const NPOINT p = view.ScreenToCanvas(x, y);
    return {p.x, p.y};
}

CVector2<double> ToScreen(const CMangaView& view, const CVector2<double>& p)
{
    const NPOINT s = view.CanvasToScreen(p.x, p.y);
    return {s.x, s.y};
}

// The canvas pixel the view shows at that canvas point (without a view, the one it lies in).
IPOINT ShownPixel(const CMangaView* view, const CVector2<double>& at)
{
    if (view)
        return view->ShownCanvasPixel(at.x, at.y);
    // floor keeps points left of or above the canvas outside it: -0.5 goes to pixel -1, where a
    // plain cast would give pixel 0.
    return IPOINT(static_cast<int32_t>(std::floor(at.x)), static_cast<int32_t>(std::floor(at.y)));
}

} // namespace

// --- Record ----------------------------------------------------------------------------------

void CMangaEventMouse::ResetPress()
{
    // Only the flags and the button go back; the recorded press and pointer positions stay until
    // the next press or move writes them.
    pressed = 0;
    dragging = 0;
    selectionDrag = 0;
    doubleClicked = 0;
    stampSourceSet = 0;
    button = kButtonPrimary;
}

void CMangaEventMouse::ResetTemporary()
{
    temporaryHand = 0;
    temporaryRotate = 0;
    moveLayer = 0;
    // Pixels lifted by the move tool wait to be put down (Enter, the next command, closing):
    // forgetting the move here would leave them lifted with nothing to put them back.
    CMangaView* view = event ? event->GetView() : nullptr;
    // The lifted pixels belong to the view's floating transform, so without a view there is
    // nothing to wait for and the flag goes too.
    if (!view || !view->GetFloating()->IsMoving())
        moveFloating = 0;
    rotateLayer = 0;
    rotateCentre.Set(0.0, 0.0);
    materialMoving = 0;
    materialRotating = 0;
    sizeDrag = 0;
    sizeChanged = 0;
}

bool CMangaEventMouse::IsBusy() const
{
    // A selection lifted by the move tool (moveFloating) does not count as busy here.
    return moveLayer != 0 || (event && event->GetAnchor().objectMove != 0);
}

void CMangaEventMouse::PushSmoothPoint(double x, double y)
{
    // The older entry has to be shifted first; the other way round both entries would hold the new
    // point.
    smoothHistory[1] = smoothHistory[0];
    smoothHistory[0].Set(x, y);
}

int CMangaEventMouse::MoveMode() const
{
    // The flag of a pending move can outlive its drag, so dragging is tested before the flags.
    if (!dragging || IsKeyDown(plat::kVkControl))
        return 0;
    if (moveLayer)
        return 1;
    if (moveFloating)
        return 2;
    return selectionDrag ? 3 : 0;
}

bool CMangaEventMouse::PendingMove(double& dx, double& dy) const
{
    dx = dy = 0.0;
    if (!moveLayer && !selectionDrag)
        return false;
    // Uses the raw canvas points, not the snapped ones: a press at (100, 50) and a pointer at
    // (130, 45) give (30, -5).
    dx = current.x - press.x;
    dy = current.y - press.y;
    return true;
}

int CMangaEventMouse::HandMode() const
{
    // A drag of the selected area and a held Ctrl win over both the temporary modes and the hand
    // tools.
    if (selectionDrag || IsKeyDown(plat::kVkControl))
        return 0;
    // The temporary modes are asked before the tool, so they work under any tool and even with no
    // tool. A floating transform switches off the tools' own hand modes below, but not these.
    const int32_t mode = event->GetTemporaryMode();
    if (temporaryHand && mode == 1 && dragging)
        return 1;
    if (temporaryRotate && mode == 2 && dragging)
        return 2;
    const CMangaTool* tool = event->GetTool();
    if (!tool || !dragging)
        return 0;
    if (tool->IsHandMove()) {
        if (event->FloatingActive())
            return 0;
        return IsKeyDown(plat::kVkShift) ? 2 : 1;
    }
    if (tool->IsHandRot())
        return event->FloatingActive() ? 0 : 2;
    return 0;
}

bool CMangaEventMouse::HitTest(double cx, double cy, double& distance) const
{
    distance = 0.0;
    const CMangaView* view = event->GetView();
    if (!view)
        return false;
    // Both points are taken to the screen, so the reach is measured in window pixels. The
    // comparison is strict: a point exactly at the hit radius is a miss.
    const NPOINT s = view->CanvasToScreen(cx, cy);
    const NPOINT p = view->CanvasToScreen(current.x, current.y);
    distance = std::hypot(s.x - p.x, s.y - p.y);
    return distance < event->GetHitRadius();
}

bool CMangaEventMouse::CollectsClickPoints() const
{
    const CMangaTool* tool = event->GetTool();
    const CMangaControl* control = event->GetControl();
    if (!tool)
        return false;
    // Whether a brush collects points depends on its shape; without a control record it counts as
    // freehand.
    const int32_t shape = control ? control->brushShapeMode : BrushShapeFreehand;
    return tool->IsClickVertexTool(shape) || tool->IsCurveBrush(shape);
}

IPOINT CMangaEventMouse::PointerPixel() const { return ShownPixel(event->GetView(), current); }

IPOINT CMangaEventMouse::PressPixel() const { return ShownPixel(event->GetView(), press); }

// --- Press -------------------------------------------------------------------------------------

uint32_t CMangaEventMouse::MouseDown(IRedrawTarget* window, int32_t pressButton, double x, double y,
    double value1, double value2)
{
    uint32_t mask = 0;
    // Set before any check, so a press outside the view still counts as pressed until the release,
    // though it starts no drag.
    pressed = 1;
    // Points left from another state of the document, layer or tool start no shape here.
    event->DropStaleClickPoints(window);
    // Read after the stale points are gone and before PressClickPoint can add this press's own, so
    // it tells whether a shape was already begun.
    clickPointsAtPress = event->GetClickPoints().empty() ? 0 : 1;
    spaceAtPress = IsKeyDown(plat::kVkSpace) ? 1 : 0;

    CMangaView* view = event->GetView();
    if (!view || !std::isfinite(x) || !std::isfinite(y))
        return 0;
    // The right and lower limits are exclusive: in a view 800 wide, x = 799.5 is accepted and x =
    // 800 is not.
    if (x < 0 || x >= view->ViewWidth() || y < 0 || y >= view->ViewHeight())
        return 0;

    // The press is kept in four forms: canvas and window, each exact and snapped. Snapping is done
    // on the canvas, and the snapped point is then taken back to the window.
    press = ToCanvas(*view, x, y);
    pressSnapped = GridPoint(*event, press);
    pressScreenExact.Set(x, y);
    pressSnappedScreen = ToScreen(*view, pressSnapped);

    PressBrushCentre(window);
    if (!event->FloatingActive())
        event->UpdateTexts();
    // This first pass brings the pointer position and the hover state to the press point before
    // this press sets dragging. The steps below, such as PointerPixel, read the position it
    // stores.
    mask |= MouseMove(window, pressButton, x, y, value1, value2);

    // The flag serves one press: DoubleClick sets it, and the next press to get this far takes it
    // back.
    if (doubleClicked) {
        doubleClicked = 0;
        pressed = 0;
        dragging = 0;
        // The second press of a double click must not add a point to the
        // shape the double click has just finished.
        if (CollectsClickPoints() && event->PlainOrShiftOrCtrl())
            return 0;
    }

    // The guide gets the press before the drag is set up, so a press it takes skips the drag
    // state, the tick and the tool steps below.
    if (PressGuide(window, pressButton, mask))
        return mask;

    // From here on MouseMove and MouseUp treat the pointer as dragging; HandMode below also
    // answers 0 without this flag.
    dragging = 1;
    button = pressButton;
    pressTick = GetTickMs();
    view->GetViewEvent()->SetDragging(true);

    // The radius is the canvas distance from the guide's centre to the press, cut to a whole
    // number: centre (10, 10) and press (13, 14) give 5.
    if (CMangaAlign* align = event->GetAlign())
        align->radius = static_cast<int32_t>(std::hypot(press.x - align->centre.x, press.y - align->centre.y));

    if (HandMode() != 0 && !event->FloatingActive())
        event->QuickRedraw(window);

    const CMangaTool* tool = event->GetTool();
    const CMangaControl* control = event->GetControl();
    const bool brushLike = tool && (tool->IsBrushKind() || event->SelectPenMode());
    // Only the freehand shape gets its first stroke sample at the press. A selection tool in pen
    // mode takes the same path as a brush.
    if (brushLike && control && control->brushShapeMode == BrushShapeFreehand && event->GetBrush()->MayDraw())
        event->MouseSample(window, button, x, y, value1);

    PressModes(window, mask);
    PressVectorObjects(window, mask);
    // A true result ends the press here, before the floating transform, the colour pick, the move
    // tool and the click points see it.
    if (PressObjects(window, mask))
        return mask;
    PressFloating(window, mask);

    pressScreen = IPOINT(static_cast<int>(x), static_cast<int>(y));

    // The pixel the picture shows under the pointer decides, also at the canvas's edges.
    const CMangaEngine* engine = event->GetEngine();
    const IPOINT shown = PointerPixel();
    const bool onCanvas = engine && shown.x >= 0 && shown.x < engine->GetWidth() && shown.y >= 0 &&
        shown.y < engine->GetHeight();
    // The dropper picks only with no keys held; temporary mode 8 picks under any tool but the
    // stamp. Both need the primary button and a pixel on the canvas.
    if (tool && onCanvas && button == kButtonPrimary &&
        ((tool->IsSpoit() && event->NoKeys()) || (event->GetTemporaryMode() == 8 && !tool->IsStamp())))
        mask |= event->PickColour();

    PressMoveTool(window, mask);
    PressMoveOrSelection(window, mask);
    PressClickPoint(window, mask);
    // The second pass runs with dragging set, so the drag steps start at the press point itself.
    // The first pass has stored the same window point, so the motion it sees is zero.
    mask |= MouseMove(window, pressButton, x, y, value1, value2);
    return mask;
}

// --- Move --------------------------------------------------------------------------------------

uint32_t CMangaEventMouse::MouseMove(IRedrawTarget* window, int32_t /*moveButton*/, double x, double y,
    double value1, double /*value2*/)
{
    uint32_t mask = 0;
    CMangaView* view = event->GetView();
    // Without a view or with a position that is not finite, the move leaves the whole pointer
    // record as it was.
    if (!view || !std::isfinite(x) || !std::isfinite(y))
        return 0;

    view->GetViewEvent()->SetLastPoint(static_cast<int>(x), static_cast<int>(y));
    event->DropStaleClickPoints(window);
    CMangaEventBrush* brush = event->GetBrush();
    // Needs prevScreen to hold the last move's point still. From rest, a step of 10 pixels gives
    // 7, and a second one gives (7 + 10) * 0.7 = 11.9.
    brush->strokeDirection.x = (brush->strokeDirection.x + (x - prevScreen.x)) * kDirectionDecay;
    brush->strokeDirection.y = (brush->strokeDirection.y + (y - prevScreen.y)) * kDirectionDecay;

    // Kept before prevScreen is overwritten, because the steps below need the window point the
    // pointer came from.
    const CVector2<double> previous = prevScreen;
    current = ToCanvas(*view, x, y);
    currentSnapped = GridPoint(*event, current);
    prevScreen.Set(x, y);
    currentSnappedScreen = ToScreen(*view, currentSnapped);

    if (MoveBrushCentre(window))
        return mask;

    if (event->IsScrollLock()) {
        // The double click that set the lock opened an editor; the drag it
        // would continue is over.
        event->ClearScrollLock();
        event->GetAnchor().objectMove = 0;
        // With dragging cleared, the release that follows takes the Reset path in MouseUp and runs
        // no tool edit.
        dragging = 0;
        return mask;
    }

    event->UpdateTexts();
    if (const CMangaTool* tool = event->GetTool(); tool && tool->IsSpoit())
        event->UpdateColorText();
    if (dragging)
        event->UpdateMoveText();
    if (CMangaAlign* align = event->GetAlign())
        align->pointer = current;
    if (MoveGuide(window, previous, mask))
        return mask;

    // MoveStroke takes its point by reference and may change it, so it gets copies; the steps
    // after it work with the raw position.
    double sx = x;
    double sy = y;
    if (MoveStroke(window, sx, sy, value1))
        return mask;

    MoveBrushCursor(window, mask);
    // The hand tools move by the pointer's own motion since the last move.
    prevScreen = previous;
    MoveHand(window, x, y);
    // MoveFloatingAndTool reads prevScreen as the new point and takes the old one as previous, so
    // the new point must be back before it runs.
    prevScreen.Set(x, y);

    MoveVectorObjects(window, previous, mask);
    MoveFloatingAndTool(window, previous, mask);
    if (MoveObjects(window, mask))
        return mask;
    MoveSizeAndZoom(window, x, y, mask);
    MoveBands(window);
    // Drawn after the tool's bands, and left out while the brush is drawing.
    if (!brush->IsDrawing())
        view->DrawRulersToWindow(window);
    return mask;
}

// --- Release -----------------------------------------------------------------------------------

uint32_t CMangaEventMouse::MouseUp(IRedrawTarget* window, int32_t /*upButton*/, double x, double y,
    double value1, double /*value2*/)
{
    uint32_t mask = 0;
    pressed = 0;
    // Runs before the test of dragging because it may clear that flag, which keeps the tools from
    // acting on the release of a curve point.
    ReleaseGuide(window, mask);
    if (!dragging) {
        event->Reset(false, window);
        return mask;
    }
    CMangaView* view = event->GetView();
    CMangaEventBrush* brush = event->GetBrush();

    // A mouse stroke ends at the release; a pen stroke has ended already at
    // the pen's last sample of pressure 0.
    if (brush->IsDrawing() && std::isfinite(x) && std::isfinite(y) && view) {
        // The stroke ends at the release point itself. A pressure that is not finite counts as
        // full pressure, 1.0.
        const CVector2<double> end = ToCanvas(*view, x, y);
        mask |= brush->EndStroke(window, end.x, end.y, std::isfinite(value1) ? value1 : 1.0);
    }
    ReleaseTools(window, mask);
    ReleaseVectorObjects(window, x, y, mask);
    ReleaseMoveTool(window, x, y, mask);
    // The ruler's line goes with the drag; so do the bands of the shape tools whose edits
    // did not redraw the view.
    if (const CMangaTool* tool = event->GetTool(); view && tool) {
        if (tool->IsRuler())
            view->Redraw(window);
        else if (tool->IsBoxDragTool() || tool->IsGrad() || tool->IsDivide() || tool->IsIndexedTool(0))
            view->Present(window);
    }
    ReleaseNavigation(window, x, y, mask);

    // The drag records are reset after ReleaseMoveTool, whose hit test writes the floating handle
    // state once more.
    event->GetAnchor().Reset();
    event->GetFloatingHandleState().Reset();
    event->UpdateTemporaryMode(window);
    // HandMode and MoveMode answer 0 without this flag, so it stays set until the release steps
    // have run. The move flags are left alone, since a move may stay pending past the release.
    dragging = 0;
    button = kButtonPrimary;
    if (view) {
        view->GetViewEvent()->SetDragging(false);
        view->SetAnchorHighlight(false, -1);
    }
    event->SetStrokeAtKeyDown(false);
    zoomStepped = 0;
    return mask;
}

// --- Double click ------------------------------------------------------------------------------

uint32_t CMangaEventMouse::DoubleClick(IRedrawTarget* window)
{
    uint32_t mask = 0;
    // Tells the next MouseDown that it belongs to this double click; ResetPress also clears it.
    doubleClicked = 1;
    if (CollectsClickPoints() && event->PlainOrShiftOrCtrl())
        mask |= event->FinishClickPoints(window);

    CMangaAlign* align = event->GetAlign();
    if (align && align->IsEditMode() && align->snapKind == SnapCurve && event->NoKeys())
        mask |= FinishGuide(window);

    const CMangaTool* tool = event->GetTool();
    if (tool && tool->IsSelectLasso()) {
        // The lasso's collected points go as well, so no unfinished outline is left beside the
        // dropped selection.
        event->ClearClickPoints();
        mask |= ClearLassoSelection(window);
    }

    // The hand tool turns the view while Shift is held, as in HandMode, so a double click with
    // Shift resets the rotation there too.
    const bool rotateReset = tool && (tool->IsHandRot() || (tool->IsHandMove() && IsKeyDown(plat::kVkShift)));
    if (rotateReset || event->GetTemporaryMode() == 2) {
        if (CMangaView* view = event->GetView()) {
            view->GetViewEvent()->ResetRotation(window);
            view->UpdateScrollBars();
            event->FinalRedraw(window);
            // Taken after the redraw, so a slow one does not use up the time in which a rotation
            // drag is still taken for the end of the double click.
            doubleClickTick = GetTickMs();
            mask |= RefreshNavigator;
        }
    }
    return mask;
}

} // namespace reru
