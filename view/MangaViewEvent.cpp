/*
 * Carries out zoom, rotate, mirror and scroll requests by changing the view's info and then
 * redrawing. The zoom methods first note which canvas point is to stay in place, because that
 * conversion depends on the zoom still in force, then change the zoom and move the view so that
 * the point is back at the centre or under the pointer.
 */
#include "view/MangaViewEvent.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Without an engine both limits are 0 and the result is (0, 0). On a 1000 x 800 canvas, (1200,
// -50) becomes (1000, 0), so zooming from outside the canvas pulls the view towards its edge.
NPOINT ClampToCanvas(const CMangaView& view, NPOINT p)
{
    const CMangaEngine* engine = view.GetEngine();
    const double w = engine ? engine->GetWidth() : 0.0;
    const double h = engine ? engine->GetHeight() : 0.0;
    return NPOINT(std::clamp(p.x, 0.0, w), std::clamp(p.y, 0.0, h));
}

} // namespace

bool CMangaViewEvent::Resize(int width, int height)
{
    // The scroll bars are set up after the view has taken the new size; a refused size leaves them
    // as they are.
    if (!view_->GetScreen() || !view_->Resize(width, height))
        return false;
    view_->SetupScrollBars();
    return true;
}

void CMangaViewEvent::CenterOn(IRedrawTarget* target, double cx, double cy)
{
    view_->CenterOn(cx, cy);
    view_->Redraw(target);
}

void CMangaViewEvent::PinPoint(IRedrawTarget* target, double cx, double cy, int sx, int sy)
{
    view_->PinCanvasPoint(cx, cy, sx, sy);
    view_->Redraw(target);
}

void CMangaViewEvent::PinPointKeepVectors(IRedrawTarget* target, double cx, double cy, int sx, int sy)
{
    view_->PinCanvasPoint(cx, cy, sx, sy);
    TRedrawOptions options;
    options.renderVectorImages = 0;
    view_->RedrawWith(target, &options);
}

void CMangaViewEvent::ZoomStep(IRedrawTarget* target, TStep step)
{
    const NPOINT c = ClampToCanvas(*view_, view_->CenterToCanvas());
    if (step == TStep::In)
        view_->GetInfo()->ZoomIn();
    else
        view_->GetInfo()->ZoomOut();
    CenterOn(target, c.x, c.y);
}

void CMangaViewEvent::ZoomStepAt(IRedrawTarget* target, TStep step, int sx, int sy)
{
    // With the setting on, the pointer position plays no part.
    if (view_->System().ZoomCenter()) {
        ZoomStep(target, step);
        return;
    }
    const NPOINT c = ClampToCanvas(*view_, view_->ScreenToCanvas(sx, sy));
    if (step == TStep::In)
        view_->GetInfo()->ZoomIn();
    else
        view_->GetInfo()->ZoomOut();
    PinPoint(target, c.x, c.y, sx, sy);
}

void CMangaViewEvent::ZoomIn(IRedrawTarget* target) { ZoomStep(target, TStep::In); }

void CMangaViewEvent::ZoomOut(IRedrawTarget* target) { ZoomStep(target, TStep::Out); }

void CMangaViewEvent::ZoomInAt(IRedrawTarget* target, int sx, int sy) { ZoomStepAt(target, TStep::In, sx, sy); }

void CMangaViewEvent::ZoomOutAt(IRedrawTarget* target, int sx, int sy) { ZoomStepAt(target, TStep::Out, sx, sy); }

void CMangaViewEvent::SetZoom(IRedrawTarget* target, double zoom)
{
    // A NaN or infinite zoom is dropped before anything changes, so the old zoom stays and no
    // redraw happens.
    if (!std::isfinite(zoom))
        return;
    const NPOINT c = ClampToCanvas(*view_, view_->CenterToCanvas());
    view_->GetInfo()->SetZoom(zoom);
    CenterOn(target, c.x, c.y);
}

void CMangaViewEvent::SetAngle(IRedrawTarget* target, double angle, bool plain)
{
    if (!std::isfinite(angle))
        return;
    // One turn is added or taken off, which suffices for angles less than a full turn outside the
    // range. An angle of -0.5 becomes about 5.783.
    if (angle < 0)
        angle += CMangaViewInfo::kTwoPi;
    // This is a second test and not an else, because a tiny negative angle plus a full turn can
    // round to exactly kTwoPi and must then become 0.
    if (angle >= CMangaViewInfo::kTwoPi)
        angle -= CMangaViewInfo::kTwoPi;
    CMangaViewInfo* info = view_->GetInfo();
    // The old angle has to be read before it is overwritten. RedrawRotating serves the step from
    // one non-zero angle to another; entering or leaving angle 0 goes through the full redraw.
    const double old = info->GetAngle();
    info->SetAngle(angle);
    if (old == 0 || info->GetAngle() == 0 || plain)
        view_->Redraw(target);
    else
        view_->RedrawRotating(target);
}

void CMangaViewEvent::RotateBy(IRedrawTarget* target, double delta)
{
    SetAngle(target, view_->GetInfo()->GetAngle() + delta, false);
}

void CMangaViewEvent::ResetRotation(IRedrawTarget* target)
{
    view_->InvalidateMarginBuffer();
    view_->GetInfo()->SetAngle(0);
    view_->GetInfo()->SetMirror(false);
    view_->Redraw(target);
}

void CMangaViewEvent::ToggleMirror(IRedrawTarget* target)
{
    // Both methods that can change the mirror state drop the margin buffer before they redraw.
    view_->InvalidateMarginBuffer();
    CVector2<double>* scale = view_->GetInfo()->GetScale();
    // Mirroring is the sign of the horizontal scale, so the zoom's size is kept: 2 becomes -2, and
    // a second call brings back 2.
    scale->x = -scale->x;
    view_->Redraw(target);
}

} // namespace reru
