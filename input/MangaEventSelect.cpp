// The selection tools' share of the mouse part: the drag rectangle of the box
// tools, the click points of the point-list tools, the start and end of a
// selection move, and the releases that run the selection commands.

#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "edit/BucketFill.h"
#include "edit/SelectAuto.h"
#include "edit/SelectCommands.h"
#include "edit/SelectShapes.h"
#include "foundation/MangaTool.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "input/KeyState.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/WaitCursor.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// The shorter of two signed lengths takes the longer one's length; its own
// sign stays, and a zero turns negative.
void MatchLonger(double& a, double& b)
{
    if (std::fabs(a) < std::fabs(b))
        a = (a > 0 ? 1.0 : -1.0) * std::fabs(b);
    else if (std::fabs(b) < std::fabs(a))
        b = (b > 0 ? 1.0 : -1.0) * std::fabs(a);
}

// The tools of the selection kind that select by pointer (the selection pen
// draws strokes instead).
bool SelectsByPointer(const CMangaTool& tool)
{
    return tool.IsSelectKind() && !tool.IsSelectPen();
}

} // namespace

void CMangaEventMouse::GetDragRect(bool aspect, bool centre, double& x0, double& y0, double& w, double& h,
    double& sw, double& sh) const
{
    x0 = pressSnapped.x;
    y0 = pressSnapped.y;
    w = currentSnapped.x - x0;
    h = currentSnapped.y - y0;
    const CMangaView* view = event->GetView();
    const CMangaViewInfo* info = view ? view->GetInfo() : nullptr;
    const double zoom = info && info->Zoom() > 0 ? info->Zoom() : 1.0;
    double dx = currentSnappedScreen.x - pressSnappedScreen.x;
    double dy = currentSnappedScreen.y - pressSnappedScreen.y;
    if (aspect) {
        MatchLonger(w, h);
        MatchLonger(dx, dy);
    }
    sw = std::fabs(dx) / zoom;
    sh = std::fabs(dy) / zoom;
    if (view && info && info->GetAngle() != 0) {
        const NPOINT mid = view->ScreenToCanvas(pressSnappedScreen.x + dx / 2, pressSnappedScreen.y + dy / 2);
        x0 = mid.x - sw / 2;
        y0 = mid.y - sh / 2;
        w = sw;
        h = sh;
    }
    if (centre) {
        sw *= 2;
        sh *= 2;
        x0 = pressSnapped.x - sw / 2;
        y0 = pressSnapped.y - sh / 2;
        w = sw;
        h = sh;
    }
}

void CMangaEventMouse::PressMoveOrSelection(IRedrawTarget* /*window*/, uint32_t& /*mask*/)
{
    // The move tool's presses come with the move tool; a selection tool
    // pressed on the selected area starts moving the selection.
    const CMangaTool* tool = event->GetTool();
    if (tool && SelectsByPointer(*tool) && button == kButtonPrimary && event->NoKeys() && !event->SelectPenMode() &&
        event->InsideSelection() && event->GetClickPoints().empty())
        selectionDrag = 1;
}

void CMangaEventMouse::PressClickPoint(IRedrawTarget* window, uint32_t& /*mask*/)
{
    const CMangaTool* tool = event->GetTool();
    if (!tool || !CollectsClickPoints())
        return;
    const bool selection = tool->IsSelectKind();
    if (selection ? !event->CanNavigateOnly() : !event->CanEditLayer())
        return;
    if ((tool->IsBrushKind() && IsKeyDown(plat::kVkShift)) || !event->Keys().NoKeyOrModifier())
        return;
    std::vector<CVector2<double>>& points = event->GetClickPoints();
    if (button == kButtonPrimary) {
        const CVector2<double> p(std::trunc(pressSnapped.x + 0.5), std::trunc(pressSnapped.y + 0.5));
        const CMangaEngine* engine = event->GetEngine();
        const CMangaLayer* layer = engine ? engine->GetLayers().ActiveItem() : nullptr;
        // A second click on the same grid point would make an edge of no length.
        if ((points.empty() || !(points.back() == p)) && (!selectionDrag || !points.empty()) &&
            (!tool->IsShapeKind() || event->NoKeys()) && (selection || (layer && !layer->Locked())))
            event->AddClickPoint(p);
    } else if (button == kButtonSecondary && !points.empty()) {
        points.pop_back();
        if (!event->GetReleasePoints().empty())
            event->GetReleasePoints().pop_back();
        if (points.empty())
            if (CMangaView* view = event->GetView())
                view->Redraw(window);
    }
}

uint32_t CMangaEventMouse::ClearLassoSelection(IRedrawTarget* window)
{
    if (event->FloatingActive())
        return 0;
    SelectClear(event);
    if (CMangaView* view = event->GetView())
        view->Redraw(window);
    return 0;
}

void CMangaEventMouse::ReleaseTools(IRedrawTarget* window, uint32_t& mask)
{
    const CMangaTool* tool = event->GetTool();
    CMangaView* view = event->GetView();
    const CMangaEngine* engine = event->GetEngine();
    if (!tool || !view || !engine)
        return;
    const bool keysAllow = event->Keys().NoKeyOrModifier();
    ReleaseShapes(window, mask);

    // Rectangle and ellipse selections: the primary button only. A press on
    // the selection that moved the pointer moves the selection instead.
    if ((tool->IsSelectRect() || tool->IsSelectEllipse()) && button == kButtonPrimary && keysAllow &&
        engine->GetLayers().ActiveItem()) {
        CWaitCursorScope wait;
        const CMangaControl* control = event->GetControl();
        const bool aspect = control && control->selectAspect;
        const bool centre = control && control->selectCentre;
        double x0 = 0, y0 = 0, w = 0, h = 0, sw = 0, sh = 0;
        GetDragRect(aspect, centre, x0, y0, w, h, sw, sh);
        const bool still = int(prevScreen.x - pressScreenExact.x) == 0 && int(prevScreen.y - pressScreenExact.y) == 0;
        if (event->CanNavigateOnly() && (!selectionDrag || still)) {
            if (tool->IsSelectRect())
                SelectRect(event, x0, y0, w, h, sw, sh, event->CombineMode());
            else
                SelectEllipse(event, x0, y0, w, h, sw, sh, event->CombineMode());
            view->Redraw(window);
        } else {
            view->Present(window);
        }
    }

    // The lasso ends its outline with the drag.
    if (tool->IsSelectLasso() && event->CanNavigateOnly())
        mask |= event->FinishClickPoints(window);

    // The magic wand selects the region around the press point.
    if (tool->IsSelectMagic() && event->CanNavigateOnly() && keysAllow && !selectionDrag &&
        button == kButtonPrimary && !spaceAtPress) {
        const CMangaControl* control = event->GetControl();
        SelectAuto(event, PressPixel().x, PressPixel().y, event->CombineMode(), control ? control->wandExtend : 0,
                   GetProgressCallback());
        view->Redraw(window);
        mask |= 0x220;
    }

    // Selection move: whole pixels, rounded half up.
    if (selectionDrag && SelectsByPointer(*tool)) {
        if (event->CanNavigateOnly()) {
            const int dx = int(std::floor(current.x - press.x + 0.5));
            const int dy = int(std::floor(current.y - press.y + 0.5));
            if (dx != 0 || dy != 0) {
                SelectMove(event, dx, dy);
                view->Redraw(window);
            }
        }
        selectionDrag = 0;
    }

    // The click-point tools keep their release points beside the press points.
    if (CollectsClickPoints() && event->CanEditLayer() && keysAllow && button == kButtonPrimary)
        event->GetReleasePoints().push_back(
            {std::trunc(currentSnapped.x + 0.5), std::trunc(currentSnapped.y + 0.5)});

    // The bucket fills the region around the press point.
    if (tool->IsBucket() && event->CanEditLayer() && keysAllow && button == kButtonPrimary && !spaceAtPress) {
        const CMangaControl* control = event->GetControl();
        const uint32_t colour = !control || control->transparentColor ? 0u : control->GetForeColor();
        BucketFill(event, PressPixel().x, PressPixel().y, colour, GetProgressCallback());
        view->Redraw(window);
        mask |= 0x23;
    }
}

} // namespace reru
