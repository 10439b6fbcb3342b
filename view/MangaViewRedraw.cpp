#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaEngineMerged.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "image/DrawMode.h"
#include "image/Geometry.h"
#include "image/RotatedBlt.h"
#include "image/RowBands.h"
#include "view/MangaView.h"

namespace reru {

void CMangaView::Redraw(IRedrawTarget* target)
{
    TRedrawOptions options;
    RedrawWith(target, &options);
}

void CMangaView::RedrawWith(IRedrawTarget* target, TRedrawOptions* options)
{
    if (!engine_)
        return;
    TRedrawOptions defaults;
    TRedrawOptions& o = options ? *options : defaults;
    if (engine_->IsHeld()) {
        // A long operation is changing the document: show the last picture again.
        if (o.present)
            Present(target);
        return;
    }
    // Colour management rebuilds its transforms here once it can build them.
    RedrawRegion(target, 0, 0, 0, 0, &o);
}

void CMangaView::RedrawRegion(IRedrawTarget* target, int x, int y, int w, int h)
{
    TRedrawOptions options;
    RedrawRegion(target, x, y, w, h, &options);
}

void CMangaView::RedrawRegion(IRedrawTarget* target, int x, int y, int w, int h, TRedrawOptions* options)
{
    if (!engine_)
        return;
    TRedrawOptions defaults;
    TRedrawOptions& o = options ? *options : defaults;
    // The layers' compositing steps, built once for everything this redraw
    // composes and checks; nothing after it reads them.
    struct TPlanScope {
        bool& current;
        ~TPlanScope() { current = false; }
    } planScope{planCurrent_};
    BuildPlan(plan_);
    planCurrent_ = true;
    // Commands that change how a layer is composed redraw without telling
    // the view what changed; the pictures kept from before must not show.
    DropPicturesOfAnotherComposition(plan_);
    // The frame and the pointer side read the corners of the free transform
    // as it is drawn; set here, before render workers read the state.
    if (floating_->IsActive() && floating_->IsFreeTransform())
        floating_->UpdateCorners();
    // What floats is shown as its put-down leaves the layers; the workers only read it.
    floating_->PreparePreview(draw_->GetSampling());
    // Tiles hold the picture of the moment; floating content changes it
    // with every pointer move, a filter preview with every dialog change.
    if (TileCacheOn() && (floating_->IsActive() || floating_->IsMoving() || filter_->IsActive()))
        gpu_->Clear();
    if (TileCacheOn()) {
        // The tiled path turns tiles through the canvas image.
        canvasKept_ = false;
        RedrawTiled(target, x, y, w, h, o);
    }
    else
        RedrawDirect(target, x, y, w, h, o);
}

void CMangaView::RedrawRotating(IRedrawTarget* target)
{
    TRedrawOptions options;
    options.scroll = 1;
    options.rotating = 1;
    RedrawWith(target, &options);
}

void CMangaView::RedrawSilently(IRedrawTarget* target)
{
    TRedrawOptions options;
    options.screenOverlays = 0;
    options.present = 0;
    RedrawWith(target, &options);
}

void CMangaView::ClearCache()
{
    if (engine_ && engine_->GetMerged())
        engine_->GetMerged()->InvalidateDocument();
    sc_.Clear();
    InvalidateMarginBuffer();
    if (TileCacheOn())
        gpu_->Clear();
    vectorImages_.MarkStale();
    canvasKept_ = false;
}

void CMangaView::ClearAndRedraw(IRedrawTarget* target)
{
    ClearCache();
    Redraw(target);
}

void CMangaView::ClearAndRedrawNearest(IRedrawTarget* target)
{
    const int32_t sampling = draw_->GetSampling();
    ClearCache();
    draw_->SetSampling(0);
    Redraw(target);
    draw_->SetSampling(sampling);
}

void CMangaView::UpdateRect(int x, int y, int w, int h)
{
    UpdateRectKeepTiles(x, y, w, h);
    if (TileCacheOn())
        gpu_->InvalidateRect(x, y, w, h, info_->GetMipmapLevel().levelScale);
}

void CMangaView::UpdateRectKeepTiles(int x, int y, int w, int h)
{
    // The merged cache also grows the dirty rectangle the navigator redraws from.
    if (engine_ && engine_->GetMerged())
        engine_->GetMerged()->Update(x, y, w, h);
    sc_.InvalidateRect(x, y, w, h);
    vectorImages_.MarkStale(NRECT(x, y, w, h));
    // The kept canvas image shows the document from before the change.
    canvasKept_ = false;
    // The margin buffer holds the picture from before the change.
    InvalidateMarginBuffer();
}

void CMangaView::RedrawHalf(IRedrawTarget* target)
{
    ClearCache();
    if (!halfResolution_) {
        Redraw(target);
        return;
    }
    CMangaView half;
    half.SetEngine(engine_);
    if (!half.Resize(std::max(1, screen_->Width() / 2), std::max(1, screen_->Height() / 2)))
        return;
    half.info_->CopyFrom(*info_);
    half.info_->SetZoom(info_->Zoom() / 2);
    half.info_->SetScroll(info_->GetScrollX() / 2, info_->GetScrollY() / 2);
    std::swap(half.floating_, floating_);
    TRedrawOptions options;
    options.present = 0;
    half.RedrawWith(target, &options);
    std::swap(half.floating_, floating_);
    screen_->StretchBlt(*half.screen_);
    PresentWithRulers(target);
}

void CMangaView::SetRenderScale(double levelScale, double rest, double zoom)
{
    RenderScaleOf(levelScale, rest, zoom, renderScale_, rest_);
}

void CMangaView::RenderScaleOf(double levelScale, double rest, double zoom, double& renderScale, double& renderRest)
{
    if (zoom <= 1) {
        renderScale = levelScale;
        renderRest = rest;
        return;
    }
    double scale = 2;
    while (scale < 128 && zoom > scale)
        scale *= 2;
    renderScale = scale;
    renderRest = zoom / scale;
}

bool CMangaView::UseSmoothRotation(double rest, double angle, const TRedrawOptions& options)
{
    const double degrees = angle * 180.0 / 3.141592653589793;
    bool odd = angle != 0;
    for (double right : {90.0, 180.0, 270.0, 360.0})
        if (std::fabs(degrees - right) <= 0.1)
            odd = false;
    bool smooth = rest != 1 || odd;
    if (options.scroll && odd)
        smooth = false;
    if (options.rotating || !options.renderVectorImages)
        smooth = false;
    return smooth;
}

void CMangaView::PresentRect(IRedrawTarget* target, const CImage32& presenter, int x, int y, int w, int h)
{
    if (!target || !presenter.Pixels())
        return;
    CImageViewWin32* picture = target->Picture();
    if (!picture || !picture->Pixels())
        return;
    NRECT r;
    r.SetIntersection(NRECT(x, y, w, h), NRECT(0, 0, presenter.Width(), presenter.Height()));
    NRECT shown;
    shown.SetIntersection(r, NRECT(0, 0, picture->Width(), picture->Height()));
    if (shown.width <= 0 || shown.height <= 0)
        return;
    picture->Blt(shown.x, shown.y, presenter, shown.x, shown.y, shown.width, shown.height);
    target->Repaint(shown.x, shown.y, shown.width, shown.height);
    DrawPresentOverlay(target);
}

void CMangaView::DrawPresentOverlay(IRedrawTarget* target)
{
    if (!presentOverlay_ || inPresentOverlay_)
        return;
    inPresentOverlay_ = true;
    presentOverlay_(target);
    inPresentOverlay_ = false;
}

void CMangaView::PresentAndRefreshCursorBuffer(IRedrawTarget* target)
{
    CImageViewWin32* picture = target ? target->Picture() : nullptr;
    NRECT shown;
    if (picture && picture->Pixels() && screen_->Pixels())
        shown.SetIntersection(NRECT(0, 0, screen_->Width(), screen_->Height()),
                              NRECT(0, 0, picture->Width(), picture->Height()));
    const bool presenting = shown.width > 0 && shown.height > 0;
    // Both copies of the screen in one pass over bands of its rows on the workers.
    RunRowBands(screen_->Height(), [&](int y0, int y1) {
        cursorBuffer_->Blt(0, y0, *screen_, 0, y0, screen_->Width(), y1 - y0);
        const int r0 = std::max(y0, shown.y), r1 = std::min(y1, shown.y + shown.height);
        if (presenting && r0 < r1)
            picture->Blt(shown.x, r0, *screen_, shown.x, r0, shown.width, r1 - r0);
    });
    if (presenting) {
        target->Repaint(shown.x, shown.y, shown.width, shown.height);
        DrawPresentOverlay(target);
    }
}

void CMangaView::PresentImage(IRedrawTarget* target, const CImage32& presenter)
{
    PresentRect(target, presenter, 0, 0, presenter.Width(), presenter.Height());
}

void CMangaView::Present(IRedrawTarget* target) { PresentImage(target, *screen_); }

void CMangaView::PresentWithRulers(IRedrawTarget* target)
{
    DrawRulers();
    Present(target);
}

namespace {

// The square where the two rulers meet: white, with a half-transparent black frame.
void MarkRulerCorner(CImage32& vertical)
{
    vertical.FillRect(0, 0, 19, 19, 0xFFFFFFFFu);
    vertical.DrawHLine(0, 17, 0, 0xFF000000u, 127);
    vertical.DrawHLine(0, 17, 17, 0xFF000000u, 127);
    vertical.DrawVLine(0, 1, 16, 0xFF000000u, 127);
    vertical.DrawVLine(17, 1, 16, 0xFF000000u, 127);
}

} // namespace

void CMangaView::DrawRulers()
{
    if (!System().RulerShow())
        return;
    aux_->DrawRulers();
    MarkRulerCorner(aux_->GetRulerV());
    screen_->Blt(0, 0, aux_->GetRulerH());
    screen_->Blt(0, 0, aux_->GetRulerV());
}

void CMangaView::DrawRulersToWindow(IRedrawTarget* target)
{
    if (!System().RulerShow() || TileCacheOn())
        return;
    aux_->DrawRulers();
    MarkRulerCorner(aux_->GetRulerV());
    const int size = CMangaViewAux::kRulerSize;
    PresentRect(target, aux_->GetRulerH(), size, 0, viewWidth_ - size, size);
    PresentRect(target, aux_->GetRulerV(), 0, size, size, viewHeight_ - size);
}

void CMangaView::DrawOverlayButton()
{
    if (!overlayButton_.visible)
        return;
    TDrawMode mode;
    mode.mode = 6;
    screen_->BltEx(mode, overlayButton_.rect.x, overlayButton_.rect.y, overlayButton_.image);
}

} // namespace reru
