// Pen and mouse samples on their way to the brush stroke input.

#include <cmath>

#include "brush/BrushInfo.h"
#include "brush/Tablet.h"
#include "document/MangaEngine.h"
#include "foundation/SystemServices.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

// Carries pen, tablet and mouse samples into the current brush stroke and ends or cancels that
// stroke. Pen and tablet samples share PenInput, which checks, steadies and converts them before
// passing them to the brush. Mouse samples take a shorter path and give way while a pen is
// drawing, so that one movement is not drawn twice; PenBusy decides which of the two paths is
// open. The stroke held by the control is shared state: its point count tells a landing from a
// continuation, and its bounds tell a cancel what to restore.
uint32_t CMangaEvent::PenSample(IRedrawTarget* window, double x, double y, double pressure, double side, bool& ended)
{
    return PenInput(window, x, y, pressure, side, ended);
}

uint32_t CMangaEvent::TabletSample(IRedrawTarget* window, double x, double y, double pressure, double side,
    bool& ended)
{
    tabletInput_ = 1;
    return PenInput(window, x, y, pressure, side, ended);
}

// Sets ended to true only when this sample closed the stroke. A sample with zero pressure closes a
// stroke that has points and does nothing before the first one.
uint32_t CMangaEvent::PenInput(IRedrawTarget* window, double x, double y, double pressure, double side, bool& ended)
{
    ended = false;
    if (!view_ || !control_ || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(pressure))
        return 0;
    if (!brush_->MayDraw() || PenBusy())
        return 0;
    // One fractional coordinate is enough to mark the input as finer than whole pixels. The mark
    // then holds until the stroke ends, because later samples may fall on whole pixels by chance.
    if (x != std::trunc(x) || y != std::trunc(y))
        subpixelInput_ = 1;

    CBrushStroke& stroke = control_->GetStroke();
    const int count = stroke.GetPointCount();
    // A stroke starts from nothing, so that the pen's landing does not blot.
    double shaped = count == 0 ? 0.0 : pressure;
    if (!control_->pressure)
        shaped = 1.0;

    // Small wobbles of a slow pen are steadied against the last two samples,
    // unless the tablet reports its own precise coordinates.
    if (!UseTabletCoordinates() && count >= 2 && view_->GetInfo()->Zoom() < 2.0) {
        const CVector2<double>& newest = mouse_->smoothHistory[0];
        const CVector2<double>& older = mouse_->smoothHistory[1];
        if (std::hypot(x - newest.x, y - newest.y) <= kJitterDistance) {
            x = (x + newest.x + older.x) / 3.0;
            y = (y + newest.y + older.y) / 3.0;
        }
    }
    // The steadied position is stored, not the raw one, so each average builds on earlier
    // averages. With stored x values 9 and 10, a new 11 within the jitter distance becomes 10.
    mouse_->PushSmoothPoint(x, y);

    TStrokePoint point = MakeStrokePoint(x, y, shaped, side);
    // Tests the pressure as reported, not the shaped one: shaped is 0 at a normal landing and 1
    // while pressure is switched off, so neither would show the pen lifting.
    if (pressure == 0.0 && count >= 1) {
        const uint32_t mask = EndStroke(window, point);
        ended = true;
        subpixelInput_ = 0;
        return mask;
    }
    if (pressure > 0.0)
        brush_->AddSample(window, point, false);
    return 0;
}

TStrokePoint CMangaEvent::MakeStrokePoint(double x, double y, double pressure, double side) const
{
    TStrokePoint point;
    const NPOINT canvas = view_->ScreenToCanvas(x, y);
    point.x = canvas.x;
    point.y = canvas.y;
    point.pressure = pressure;
    point.altitude = side;
    point.time = GetTickMs();
    // The tablet has no first and third axes, so those fields stay 0.
    return point;
}

void CMangaEvent::MouseSample(IRedrawTarget* window, int32_t button, double x, double y, double pressure)
{
    if (button != CMangaEventMouse::kButtonPrimary && button != CMangaEventMouse::kButtonSecondary)
        return;
    if (!view_ || !control_ || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(pressure))
        return;
    // A pen also moves the mouse; its own samples draw the stroke then.
    const bool pointerPenActive = control_->pointerPen && control_->pointerPenOver;
    // When PenBusy is true PenInput refuses its samples, so the mouse has to draw even with a pen
    // in range.
    if (!PenBusy() && (pointerPenActive || PenInRange()))
        return;
    if (!control_->pressure)
        pressure = 1.0;
    TStrokePoint point =
        MakeStrokePoint(x, y, pressure, button == CMangaEventMouse::kButtonSecondary ? -1.0 : 0.0);
    if (tablet_ && tablet_->IsOpen())
        point.altitude = tablet_->GetAltitude();
    brush_->AddSample(window, point, false);
}

uint32_t CMangaEvent::EndStroke(IRedrawTarget* window, const TStrokePoint& sample)
{
    return brush_->EndStroke(window, sample.x, sample.y, sample.pressure);
}

void CMangaEvent::AbortStroke(IRedrawTarget* window)
{
    mouse_->dragging = 0;
    brush_->Press(window, mouse_->moveFloating, mouse_.get());
}

void CMangaEvent::CancelStroke(IRedrawTarget* window)
{
    if (!brush_->IsDrawing())
        return;
    // Cleared ahead of the engine check, so the brush stops drawing even when there is nothing to
    // restore.
    brush_->SetDrawing(false);
    CMangaEngine* engine = GetEngine();
    if (!engine || !control_)
        return;
    CBrushStroke& stroke = control_->GetStroke();
    // Read before the stroke is cleared, as the restore and the redraw both need the area it
    // covered.
    const NRECT rect = stroke.GetBounds();
    const bool selectionPen = SelectPenMode();
    if (selectionPen)
        engine->RestoreSelectRect(rect);
    else
        engine->RestoreLayerRect(rect);
    engine->ClearDensity();
    stroke.Clear();
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // The stroke's bounds are in layer coordinates, except on the selection.
    int x = rect.x;
    int y = rect.y;
    if (!selectionPen) {
        if (const CMangaLayer* layer = engine->GetCurrentLayer()) {
            x += layer->OffsetX();
            y += layer->OffsetY();
        }
    }
    view_->RedrawRegion(window, x, y, rect.width, rect.height);
}

// True when pen samples must not feed the stroke directly: mouse coordinates are chosen, the input
// thread is in use, or the brush is absent, too wide or a blur. A missing control also counts as
// busy.
bool CMangaEvent::PenBusy() const
{
    if (!control_)
        return true;
    const CMangaSystem* system = GetSystem();
    const CBrushInfo* brush = control_->GetBrushInfo();
    return control_->useMouseCoordinates || (system && system->UseInputThread()) || !brush ||
        brush->CurrentWidth(1.0) > kMaxPenBrushWidth || brush->Type() == BrushBlur;
}

bool CMangaEvent::PenInRange() const { return tablet_ && tablet_->IsOpen() && tablet_->IsInProximity(); }

bool CMangaEvent::UseTabletCoordinates() const
{
    return PenInRange() && tablet_->GetMode() == 0 && tablet_->IsHighPrecision();
}

} // namespace reru
