// The end of the click-point tools: the collected points become a filled
// polygon, a line, a frame, a polygon selection or a brush stroke.

#include <algorithm>
#include <utility>
#include <vector>

#include "edit/SelectShapes.h"
#include "edit/ShapeFill.h"

#include "foundation/MangaTool.h"
#include "input/BrushStrokePath.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/WaitCursor.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Layer list, object list, navigator, and the bit of a changed document.
constexpr uint32_t kFinishRefresh = 0x8013;

} // namespace

uint32_t CMangaEvent::FinishClickPoints(IRedrawTarget* window)
{
    if (clickPoints_.empty() || !tool_ || !control_)
        return 0;
    // Points placed on another state of the document, layer or tool are not this shape's.
    if (DropStaleClickPoints(window))
        return 0;
    CWaitCursorScope wait;
    const uint32_t colour = control_->transparentColor ? 0u : control_->GetForeColor();
    const int opacity = control_->fillOpacity;
    if (tool_->IsFillPolygon()) {
        ClickPointEdit(kEditFillPolygon, colour, opacity);
    } else if (tool_->IsLine()) {
        ClickPointEdit(kEditLine, colour, opacity);
    } else if (tool_->IsFrame()) {
        ClickPointEdit(kEditFrame, colour, opacity);
    } else if ((tool_->IsSelectPolygon() || tool_->IsSelectLasso()) && !mouse_->selectionDrag) {
        ClickPointEdit(kEditSelectPolygon, colour, opacity);
    } else if (tool_->IsBrushKind()) {
        std::vector<CVector2<double>> points = clickPoints_;
        switch (control_->brushShapeMode) {
        case BrushShapePolyline:
            BrushStrokePath(*this, points, false, false);
            break;
        case BrushShapePolygon:
            points.push_back(points.front());
            BrushStrokePath(*this, points, false, false);
            break;
        case BrushShapeCurve:
            BrushStrokePath(*this, points, false, true);
            break;
        default:
            break;
        }
    }
    ClearClickPoints();
    Redraw(window);
    return kFinishRefresh;
}

// The filled polygon, the line and the frame are the editing commands' own
// (one undo step each; they empty the list they get); the polygon selection
// takes the keys' combine mode.
bool CMangaEvent::ClickPointEdit(int command, uint32_t colour, int opacity)
{
    std::vector<CVector2<double>> points = clickPoints_;
    const uint8_t alpha = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
    switch (command) {
    case kEditFillPolygon:
        FillPolygon(this, points, colour, alpha);
        return true;
    case kEditLine:
        FillLine(this, points, colour, alpha);
        return true;
    case kEditFrame:
        FillFrame(this, points, colour, alpha);
        return true;
    case kEditSelectPolygon:
        SelectPolygon(this, std::move(points), CombineMode());
        return true;
    default:
        return false;
    }
}

} // namespace reru
