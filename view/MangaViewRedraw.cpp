#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaEngineMerged.h"
#include "foundation/MultiThread.h"
#include "foundation/imaging/MangaSystem.h"
#include "image/DrawMode.h"
#include "image/Geometry.h"
#include "image/RotatedBlt.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr int kStandInMargin = 3;

} // namespace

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
    if (CMangaEngine::IsBusy()) {
        // A long operation holds the document: show the last picture again.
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

void CMangaView::RedrawRegion(IRedrawTarget* target, int /*x*/, int /*y*/, int /*w*/, int /*h*/,
                              TRedrawOptions* options)
{
    if (!engine_)
        return;
    TRedrawOptions defaults;
    TRedrawOptions& o = options ? *options : defaults;
    // Both display paths (the tiled one while its setting is on, else the
    // direct one) render here; until they exist a region redraw renders the
    // whole view, which shows the same picture.
    RedrawStandIn(target, o);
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
    if (TileCacheOn())
        gpu_->Clear();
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
    if (zoom <= 1) {
        renderScale_ = levelScale;
        rest_ = rest;
        return;
    }
    double scale = 2;
    while (scale < 128 && zoom > scale)
        scale *= 2;
    renderScale_ = scale;
    rest_ = zoom / scale;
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

void CMangaView::RedrawStandIn(IRedrawTarget* target, TRedrawOptions& o)
{
    const double zoom = info_->Zoom();
    const TMangaMipmapLevel level = info_->GetMipmapLevel();
    SetRenderScale(level.levelScale, level.rest, zoom);
    // Rendered at full size; above zoom 1 enlarged by the render scale so
    // that the final step only scales down and misplaces the picture by at
    // most half a screen pixel.
    const double g = zoom > 1 ? renderScale_ : 1.0;
    const double remaining = zoom / g;

    // The visible rectangle is cut to whole pixels and can fall short of the
    // window's edges by up to two canvas pixels (more after rotation); a
    // margin of three on each side keeps the edge pixels there to sample.
    const NRECT visible = VisibleCanvasRect();
    NRECT r;
    r.SetIntersection(NRECT(visible.x - kStandInMargin, visible.y - kStandInMargin,
                            visible.width + 2 * kStandInMargin, visible.height + 2 * kStandInMargin),
                      NRECT(0, 0, engine_->GetWidth(), engine_->GetHeight()));

    const uint32_t outside = System().GetOutsideColor();
    if (r.width > 0 && r.height > 0) {
        const int gi = int(g);
        // Below zoom 1 the picture comes from the zoom's reduced level: the
        // region grows to whole level pixels so that they fall on the grid
        // the levels were reduced on.
        const int k = zoom > 1 || level.level < 0 ? 0 : level.level;
        const double s = zoom > 1 ? 1.0 : renderScale_;
        const int step = 1 << k;
        const int x0 = r.x / step * step, y0 = r.y / step * step;
        r = NRECT(x0, y0, (r.x + r.width - x0 + step - 1) / step * step, (r.y + r.height - y0 + step - 1) / step * step);
        const int workW = r.width / step, workH = r.height / step;
        if (int64_t(workW) * gi > INT32_MAX || int64_t(workH) * gi > INT32_MAX)
            return;
        CImage32& rendered = gi == 1 ? *canvasImage_ : workImage_;
        // Without room for the picture the window keeps the previous one.
        if (!rendered.Resize(workW, workH))
            return;
        if (IsMultiThread()) {
            if (!draw_->DrawRegionStrips(&rendered, r, k, s, false))
                return;
        } else
            draw_->DrawRegion(&rendered, r, k, s, false, -1, 0);
        draw_->DrawOverlayImages(&rendered, r, k, s);
        if (gi > 1) {
            if (!canvasImage_->Resize(workW * gi, workH * gi))
                return;
            canvasImage_->StretchBlt(workImage_);
        }
        const double rest = remaining / s;
        const bool smooth = UseSmoothRotation(rest, info_->GetAngle(), o);
        if (smooth && !workImage_.Resize(screen_->Width(), screen_->Height()))
            return;
        const NPOINT centre = info_->ScreenToCanvas(viewWidth_ * 0.5, viewHeight_ * 0.5);
        const int cx = TruncToInt(std::floor((centre.x - r.x) * g * s + 0.5));
        const int cy = TruncToInt(std::floor((centre.y - r.y) * g * s + 0.5));
        const double factors[2] = {info_->GetScale()->x, info_->GetScale()->y};
        CImage32& into = smooth ? static_cast<CImage32&>(workImage_) : *screen_;
        screen_->Fill(outside);
        if (IsMultiThread())
            BltRot32ThreadedWhole(into, *canvasImage_, info_->GetAngle(), rest, smooth, factors, cx, cy);
        else
            BltRot32Whole(into, *canvasImage_, info_->GetAngle(), rest, smooth, factors, cx, cy);
        if (smooth) {
            // Smoothing leaves transparent pixels beyond the canvas; the
            // outside colour shows through them.
            TDrawMode mode;
            mode.mode = 39;
            screen_->BltEx(mode, 0, 0, workImage_);
        }
    } else {
        screen_->Fill(outside);
    }
    o.redrawnRect = NRECT(0, 0, screen_->Width(), screen_->Height());
    if (o.present)
        Present(target);
    RefreshCursorBuffer();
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
