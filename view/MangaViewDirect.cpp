// The direct display path: render the needed part of the document at the
// zoom's mipmap level, place it in the canvas image at the render scale, turn
// and scale that into the screen (or the margin buffer), add the overlays and
// present.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineOverlay.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "image/Clipping.h"
#include "image/FillWords.h"
#include "image/Geometry.h"
#include "image/RectGeometry.h"
#include "image/RowBands.h"
#include "image/RotatedBlt.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// A region of 2048 x 2048 level pixels or more costs as much as the view.
constexpr double kFullArea = 4194304.0;
// A margin-buffer copy serves moves below this many screen pixels.
constexpr int kMarginReach = 256;
// Canvas rows a whole placing fills, copies and grids at a time.
constexpr int kPlaceRows = 8;

enum TBenchSlot {
    kSlotPrepare = 10,
    kSlotWorkImage = 11,
    kSlotVectors = 12,
    kSlotRender = 13,
    kSlotPlace = 14,
    kSlotTransform = 15,
    kSlotPresent = 16,
};

class TBenchScope {
public:
    explicit TBenchScope(int slot) : slot_(slot) { CMangaBench::GetInstance().Start(slot_); }
    ~TBenchScope() { CMangaBench::GetInstance().Stop(slot_); }
    TBenchScope(const TBenchScope&) = delete;
    TBenchScope& operator=(const TBenchScope&) = delete;

private:
    int slot_;
};

int FloorToInt(double v) { return TruncToInt(std::floor(v)); }

int RoundUpEven(int v) { return v + (v & 1); }

// Whether a whole redraw below 100 % that renders up to canvas column (or row) `end` leaves out
// the last level pixel, the one that would hold only part of a run of p canvas pixels.
bool LastLevelPixelLeftOut(int end, int size, int p) { return p > 1 && end == size && size % p != 0; }

} // namespace

bool CMangaView::IsFullRegion(int w, int h, double levelScale)
{
    return (w * levelScale) * (h * levelScale) >= kFullArea;
}

bool CMangaView::MarginMatchesView() const
{
    return marginZoom_ == info_->Zoom() && marginAngle_ == info_->GetAngle() &&
           marginMirrored_ == (info_->IsMirrored() ? 1 : 0);
}

void CMangaView::RedrawDirect(IRedrawTarget* target, int x, int y, int w, int h, TRedrawOptions& o)
{
    const bool whole = x == 0 && y == 0 && w == 0 && h == 0;
    const TMangaMipmapLevel level = info_->GetMipmapLevel();
    const double s = level.levelScale;
    const int k = level.level;
    SetRenderScale(s, level.rest, info_->Zoom());
    // A part can only be laid over a canvas image that a full redraw made.
    bool full = whole || IsFullRegion(w, h, s) || canvasImage_->Width() <= 1;

    CImage32* dest = screen_.get();
    if (System().LargeRenderBuffer() && o.scroll && !o.rotating) {
        // The setting may have been turned on after the window was sized.
        const int mw = screen_->Width() + kMarginExtra, mh = screen_->Height() + kMarginExtra;
        if (marginBuffer_->Width() != mw || marginBuffer_->Height() != mh) {
            InvalidateMarginBuffer();
            // Without room for it the window keeps the last picture.
            if (!marginBuffer_->Resize(mw, mh))
                return;
        }
        NPOINT d(std::trunc(marginOriginX_ - info_->GetScrollX()), std::trunc(marginOriginY_ - info_->GetScrollY()));
        d.Rotate(-info_->GetAngle());
        // Whole pixels again: at a quarter turn the rotation leaves 254.99999.
        d = NPOINT(std::round(d.x), std::round(d.y));
        if (info_->IsMirrored())
            d.x = -d.x;
        const bool reachable = std::fabs(d.x) < kMarginReach && std::fabs(d.y) < kMarginReach;
        if (reachable && !o.force && MarginMatchesView()) {
            ShowMarginBuffer(target, d, o);
            return;
        }
        // Rendered anew for this position. A move that went past the
        // buffer's reach shows from it at once, so that the step is seen
        // whole in one change; a forced render (the drag's start, where the
        // window already shows this place) leaves the window as it is.
        dest = marginBuffer_.get();
        full = true;
    }

    // A whole redraw with nothing changed under the canvas image since the
    // last one shows that image again: the render, the placing and the grid
    // would give the same pixels.
    const bool keepable = whole && full && dest == screen_.get() && !o.scroll && !o.force;
    bool vectorsUpdated = false;
    bool keyed = false;
    int cw = 0, ch = 0;
    // The vector pictures are drawn over what the canvas image can show:
    // only for an image of the size it is about to get are they brought up
    // to date before it is prepared.
    if (keepable && canvasKept_ && CanvasImageSize(*dest, rest_, info_->GetAngle(), cw, ch) &&
        cw == canvasImage_->Width() && ch == canvasImage_->Height()) {
        if (o.renderVectorImages) {
            TBenchScope bench(kSlotVectors);
            UpdateVectorCache(-1);
            vectorsUpdated = true;
        }
        keyed = KeptCanvasKey(o, keyScratch_);
        if (keyed && keyScratch_ == keptKey_) {
            ShowKeptCanvas(target, o);
            return;
        }
    }
    canvasKept_ = false;

    // Up to 100 % placing the picture fills the canvas image around it, so
    // the image is not filled first only to be overwritten.
    const bool placingFills = info_->Zoom() <= 1;
    if (full) {
        TBenchScope bench(kSlotPrepare);
        // Without room for the canvas image the window keeps the last picture.
        if (!PrepareCanvasImage(*dest, rest_, info_->GetAngle(), !placingFills))
            return;
    }
    // A canvas image that nothing is placed in after all shows only the outside colour.
    auto fillUnplaced = [&] {
        if (full && placingFills)
            FillCanvasImage();
    };

    const double sx = info_->GetScrollX() / rest_;
    const double sy = info_->GetScrollY() / rest_;
    int x0 = x, y0 = y;
    int x1 = TruncToInt(double(x) + w), y1 = TruncToInt(double(y) + h);
    if (VisibleRegion(x0, y0, x1, y1, sx, sy, full)) {
        fillUnplaced();
        if (full) {
            dest->Fill(System().GetOutsideColor());
            if (dest == marginBuffer_.get())
                SetMarginOrigin();
            if (dest == marginBuffer_.get() && !o.force) {
                ShowMarginBuffer(target, NPOINT(0, 0), o);
                return;
            }
            o.redrawnRect = NRECT(0, 0, screen_->Width(), screen_->Height());
            if (o.present)
                PresentWithRulers(target);
            else
                DrawRulers();
            RefreshCursorBuffer();
        }
        return;
    }

    NRECT rect(x0, y0, x1 - x0, y1 - y0);
    int p = 1;
    if (info_->Zoom() < 1) {
        p = std::max(1, TruncToInt(1 / s));
        rect.ExpandToGridXY(p, p);
    }
    int workW = TruncToInt(rect.width * s);
    int workH = TruncToInt(rect.height * s);
    if (s < 1 && full) {
        // The last level pixel of a canvas whose size is no multiple of p
        // would hold only part of a canvas pixel run: left out where the
        // region reaches the canvas's end. A region that ends inside the
        // canvas ends with whole level pixels that the window shows.
        if (LastLevelPixelLeftOut(x1, engine_->GetWidth(), p) && workW > 1)
            --workW;
        if (LastLevelPixelLeftOut(y1, engine_->GetHeight(), p) && workH > 1)
            --workH;
    }
    {
        TBenchScope bench(kSlotWorkImage);
        // Without room for the work image the window keeps the last picture.
        if (workW <= 0 || workH <= 0 || !workImage_.Resize(workW, workH)) {
            fillUnplaced();
            return;
        }
    }
    if (dest == marginBuffer_.get())
        SetMarginOrigin();
    if (o.renderVectorImages && !vectorsUpdated) {
        TBenchScope bench(kSlotVectors);
        // A whole redraw draws every vector layer's picture anew; any other
        // only those that do not hold what is rendered now.
        if (full && !o.scroll)
            UpdateVectorCache(-1);
        else
            EnsureVectorImages(rect, s);
    }
    if (keepable && !vectorsUpdated)
        keyed = KeptCanvasKey(o, keyScratch_);
    // A whole redraw that only copies the canvas image to the screen places
    // the picture on both at once.
    const bool both = whole && full && ScreenIsCanvas(*dest, o);
    {
        TBenchScope bench(kSlotRender);
        RenderAndPlace(rect, k, s, sx, sy, full, whole, o, both ? dest : nullptr);
    }
    {
        TBenchScope bench(kSlotTransform);
        TransformToScreen(*dest, x, y, w, h, o, both);
    }
    if (keyed) {
        std::swap(keptKey_, keyScratch_);
        keptOriginX_ = canvasOriginX_;
        keptOriginY_ = canvasOriginY_;
        canvasKept_ = true;
    }
    TBenchScope bench(kSlotPresent);
    if (dest == marginBuffer_.get() && !o.force) {
        // Just rendered for the current scroll: no move left to make.
        ShowMarginBuffer(target, NPOINT(0, 0), o);
        return;
    }
    DrawOverlaysAndPresent(target, x, y, w, h, o, *dest);
}

void CMangaView::ShowMarginBuffer(IRedrawTarget* target, const NPOINT& d, TRedrawOptions& o)
{
    screen_->Blt(TruncToInt((screen_->Width() - marginBuffer_->Width()) / 2 - d.x),
                 TruncToInt((screen_->Height() - marginBuffer_->Height()) / 2 - d.y), *marginBuffer_);
    DrawOverlayButton();
    o.redrawnRect = NRECT(0, 0, screen_->Width(), screen_->Height());
    DrawRulers();
    PresentAndRefreshCursorBuffer(o.present ? target : nullptr);
}

void CMangaView::ShowKeptCanvas(IRedrawTarget* target, TRedrawOptions& o)
{
    canvasOriginX_ = keptOriginX_;
    canvasOriginY_ = keptOriginY_;
    overlayImageOffsetX_ = 0;
    overlayImageOffsetY_ = 0;
    CImage32& dest = *screen_;
    const bool copy = ScreenIsCanvas(dest, o);
    if (copy) {
        // Rows of the canvas image as they are, on the workers.
        const CImage32& canvas = *canvasImage_;
        RunRowBands(dest.Height(), [&](int y0, int y1) { dest.Blt(0, y0, canvas, 0, y0, canvas.Width(), y1 - y0); });
    }
    {
        TBenchScope bench(kSlotTransform);
        TransformToScreen(dest, 0, 0, 0, 0, o, copy);
    }
    TBenchScope bench(kSlotPresent);
    DrawOverlaysAndPresent(target, 0, 0, 0, 0, o, dest);
}

void CMangaView::SetMarginOrigin()
{
    marginOriginX_ = TruncToInt(info_->GetScrollX());
    marginOriginY_ = TruncToInt(info_->GetScrollY());
    marginZoom_ = info_->Zoom();
    marginAngle_ = info_->GetAngle();
    marginMirrored_ = info_->IsMirrored() ? 1 : 0;
}

bool CMangaView::CanvasImageSize(const CImage32& dest, double rest, double angle, int& cw, int& ch)
{
    cw = dest.Width();
    ch = dest.Height();
    if (rest != 1 || angle != 0) {
        double bw = 0, bh = 0;
        GetRotatedSize(NRECT(0, 0, dest.Width() + 4, dest.Height() + 4), angle, bw, bh);
        bw /= rest;
        bh /= rest;
        if (!(bw < INT32_MAX - 2) || !(bh < INT32_MAX - 2))
            return false;
        cw = RoundUpEven(TruncToInt(bw + 1));
        ch = RoundUpEven(TruncToInt(bh + 1));
    }
    return true;
}

bool CMangaView::PrepareCanvasImage(const CImage32& dest, double rest, double angle, bool fill)
{
    canvasKept_ = false;
    int cw = 0, ch = 0;
    if (!CanvasImageSize(dest, rest, angle, cw, ch) || !canvasImage_->Resize(cw, ch))
        return false;
    if (fill)
        FillCanvasImage();
    return true;
}

void CMangaView::FillCanvasImage()
{
    canvasKept_ = false;
    // Megabytes at every whole redraw: bands of rows at once.
    const uint32_t outside = System().GetOutsideColor();
    CImage32& canvas = *canvasImage_;
    RunRowBands(canvas.Height(), [&](int y0, int y1) {
        FillWords(canvas.PixelAtUnchecked(0, y0), size_t(canvas.Stride() / 4) * size_t(y1 - y0), outside);
    });
}

void CMangaView::CanvasImageRegion(int cw, int ch, double g, int W, int H, double sx, double sy, int& x0, int& y0,
                                   int& x1, int& y1)
{
    const double m = cw / g;
    const double n = ch / g;
    x0 = TruncToInt(std::floor(W * 0.5 - m * 0.5 - sx / g));
    y0 = TruncToInt(std::floor(H * 0.5 - n * 0.5 - sy / g));
    x1 = TruncToInt(m + x0 + 2);
    y1 = TruncToInt(n + y0 + 2);
}

bool CMangaView::VisibleRegion(int& x0, int& y0, int& x1, int& y1, double sx, double sy, bool whole) const
{
    const int W = engine_ ? engine_->GetWidth() : 0;
    const int H = engine_ ? engine_->GetHeight() : 0;
    if (whole)
        CanvasImageRegion(canvasImage_->Width(), canvasImage_->Height(), renderScale_, W, H, sx, sy, x0, y0, x1, y1);
    const bool nothing = y0 >= H || x0 >= W || x1 < 0 || y1 < 0 || x1 - x0 <= 0 || y1 - y0 <= 0;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W);
    y1 = std::min(y1, H);
    return nothing;
}

int CMangaView::CountVisibleVectorObjects() const
{
    if (!engine_)
        return 0;
    int n = 0;
    for (int i = 0; i < engine_->GetLayers().Count(); ++i) {
        const CMangaLayer* layer = engine_->GetLayer(i);
        if (!layer || !layer->IsVector() || !engine_->IsVisibleWithParents(i))
            continue;
        const CMangaVectors& objects = layer->GetVectors();
        for (int j = 0; j < objects.Count(); ++j)
            n += objects.Get(j)->IsVisible() ? 1 : 0;
    }
    return n;
}

void CMangaView::RenderAndPlace(const NRECT& rect, int level, double levelScale, double sx, double sy, bool full,
                                bool whole, const TRedrawOptions& o, CImage32* screen)
{
    // A whole placing up to 100 % places each band of the work image as
    // soon as its worker has drawn it, while its rows are still in the
    // cache; the engine's overlay pictures go over the whole work image
    // first, so with any of them the placing waits for all the bands.
    const CMangaEngineOverlay* overlays = engine_ ? engine_->GetOverlayImages() : nullptr;
    const bool byBands = full && whole && info_->Zoom() <= 1 && (!overlays || overlays->Count() == 0);
    bool placed = false;
    if (byBands) {
        const TCanvasPlacing at = CanvasPlacing(rect, sx, sy);
        // The grid drawn in the bands places its lines from the origin.
        canvasOriginX_ = at.originX;
        canvasOriginY_ = at.originY;
        const int workH = workImage_.Height(), ch = canvasImage_->Height();
        const std::function<void(int, int)> place = [&](int y, int rows) {
            // The bands of the canvas image follow those of the work image;
            // the first and the last also take the rows above and below it.
            const int c0 = y == 0 ? 0 : std::clamp(at.m + y, 0, ch);
            const int c1 = y + rows >= workH ? ch : std::clamp(at.m + y + rows, 0, ch);
            if (c0 < c1)
                PlaceCanvasRows(at, c0, c1, screen);
        };
        placed = RenderRegion(rect, level, levelScale, full, !whole, o, &place);
    } else {
        RenderRegion(rect, level, levelScale, full, !whole, o);
    }
    if (!placed)
        draw_->DrawOverlayImages(&workImage_, rect, level, levelScale);
    PlaceWorkImage(rect, sx, sy, full, o, screen, placed);
}

bool CMangaView::RenderRegion(const NRECT& rect, int level, double levelScale, bool full, bool hasRect,
                              const TRedrawOptions& o, const std::function<void(int y, int rows)>* finished)
{
    // Blocks hold no vector content: they serve scrolls, and whole redraws
    // of documents without visible vector objects.
    // Floating content and filter previews change the picture without
    // touching the document: blocks rendered meanwhile would outlive them.
    const bool floating = floating_->IsActive() || floating_->IsMoving() || filter_->IsActive();
    const bool cache = System().ScrollCache() && sc_.SlotCount() > 0 && !floating &&
                       (o.scroll || (full && !hasRect && CountVisibleVectorObjects() == 0));
    if (cache) {
        RenderRegionCached(rect, level, levelScale);
        return false;
    }
    return RenderRegionDirect(rect, level, levelScale, full, o, finished);
}

bool CMangaView::RenderRegionDirect(const NRECT& rect, int level, double levelScale, bool full,
                                    const TRedrawOptions& o, const std::function<void(int y, int rows)>* finished)
{
    const bool skipVector = !o.renderVectorImages;
    if (IsMultiThread() && full && draw_->DrawRegionStrips(&workImage_, rect, level, levelScale, skipVector, finished))
        return finished != nullptr;
    draw_->DrawRegion(&workImage_, rect, level, levelScale, skipVector, -1, 0);
    return false;
}

bool CMangaView::ScreenIsCanvas(const CImage32& dest, const TRedrawOptions& o) const
{
    const CImage32& canvas = *canvasImage_;
    const double angle = info_->GetAngle();
    return info_->Zoom() <= 1 && rest_ == 1 && angle == 0 && !info_->IsMirrored() &&
           !UseSmoothRotation(rest_, angle, o) && info_->GetScale()->x == 1 && info_->GetScale()->y == 1 &&
           canvas.Width() == dest.Width() && canvas.Height() == dest.Height() && &dest != &canvas;
}

CMangaView::TCanvasPlacing CMangaView::CanvasPlacing(const NRECT& rect, double sx, double sy) const
{
    const int W = engine_ ? engine_->GetWidth() : 0;
    const int H = engine_ ? engine_->GetHeight() : 0;
    return PlacingIn(canvasImage_->Width(), canvasImage_->Height(), renderScale_, W, H, rect, sx, sy);
}

CMangaView::TCanvasPlacing CMangaView::PlacingIn(int cw, int ch, double g, int W, int H, const NRECT& rect,
                                                 double sx, double sy)
{
    TCanvasPlacing at;
    at.originX = cw * 0.5 - W * 0.5 * g;
    at.originY = ch * 0.5 - H * 0.5 * g;
    at.l = FloorToInt(g * rect.x + at.originX + sx);
    at.m = FloorToInt(g * rect.y + at.originY + sy);
    at.originX += sx;
    at.originY += sy;
    return at;
}

void CMangaView::PlaceCanvasRows(const TCanvasPlacing& at, int b0, int b1, CImage32* screen)
{
    // Each band of canvas rows filled with the outside colour around the
    // picture, placed and gridded while its rows are at hand: the pixels of
    // one fill, one placing and one grid over all.
    CImage32& canvas = *canvasImage_;
    const int l = at.l, m = at.m;
    const NRECT placed(l, m, workImage_.Width(), workImage_.Height());
    const uint32_t outside = System().GetOutsideColor();
    const int cw = canvas.Width();
    const int left = std::clamp(l, 0, cw), right = std::clamp(l + workImage_.Width(), left, cw);
    // A few rows at a time, so that the grid's lines blend into rows still
    // in the cache rather than read back from memory.
    for (int y0 = b0; y0 < b1; y0 += kPlaceRows) {
        const int y1 = std::min(b1, y0 + kPlaceRows);
        const int r0 = std::max(y0, m), r1 = std::min(y1, m + workImage_.Height());
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = canvas.PixelAtUnchecked(0, y);
            if (y < r0 || y >= r1) {
                FillWords(row, size_t(cw), outside);
            } else {
                FillWords(row, size_t(left), outside);
                FillWords(row + right, size_t(cw - right), outside);
            }
        }
        if (r0 < r1)
            canvas.Blt(l, r0, workImage_, 0, r0 - m, workImage_.Width(), r1 - r0);
        aux_->DrawGridRows(canvas, placed, y0, y1);
        // The screen shows the canvas image as it is: its rows copied while
        // they are still in the cache.
        if (screen)
            screen->Blt(0, y0, canvas, 0, y0, cw, y1 - y0);
    }
}

void CMangaView::PlaceWorkImage(const NRECT& rect, double sx, double sy, bool full, const TRedrawOptions& o,
                                CImage32* screen, bool rowsPlaced)
{
    canvasKept_ = false;
    const double g = renderScale_;
    CImage32& canvas = *canvasImage_;
    const TCanvasPlacing at = CanvasPlacing(rect, sx, sy);
    const int l = at.l, m = at.m;
    canvasOriginX_ = at.originX;
    canvasOriginY_ = at.originY;
    overlayImageOffsetX_ = 0;
    overlayImageOffsetY_ = 0;

    NRECT placed;
    if (info_->Zoom() <= 1) {
        placed = NRECT(l, m, workImage_.Width(), workImage_.Height());
        if (full) {
            // Bands of canvas rows on the workers, unless the render's own
            // bands placed them already.
            if (!rowsPlaced)
                RunRowBands(canvas.Height(), [&](int b0, int b1) { PlaceCanvasRows(at, b0, b1, screen); });
            aux_->DrawSnapGuides(canvas, placed, o.scroll != 0);
            if (screen)
                aux_->DrawSnapGuides(*screen, placed, o.scroll != 0);
            return;
        }
        canvas.Blt(l, m, workImage_);
    } else {
        placed = NRECT(l, m, TruncToInt(workImage_.Width() * g), TruncToInt(workImage_.Height() * g));
        canvas.StretchBlt(placed, workImage_);
        if (!ClipRect(canvas.Width(), canvas.Height(), placed))
            return;
    }
    // The overlays of a part are drawn into a copy of it so that they end at
    // its edges.
    CImage32 part;
    if (placed.width <= 0 || placed.height <= 0 || !part.Resize(placed.width, placed.height))
        return;
    part.Blt(0, 0, canvas, placed.x, placed.y, placed.width, placed.height);
    canvasOriginX_ -= placed.x;
    canvasOriginY_ -= placed.y;
    overlayImageOffsetX_ = placed.x;
    overlayImageOffsetY_ = placed.y;
    const NRECT all(0, 0, placed.width, placed.height);
    aux_->DrawGrid(part, all);
    aux_->DrawSnapGuides(part, all, o.scroll != 0);
    canvas.Blt(placed.x, placed.y, part);
}

IPOINT CMangaView::CanvasPixelShownAt(int x, int y) const
{
    const int W = engine_ ? engine_->GetWidth() : 0;
    const int H = engine_ ? engine_->GetHeight() : 0;
    const TMangaMipmapLevel level = info_->GetMipmapLevel();
    const double zoom = info_->Zoom();
    double g = 1, rest = 1;
    RenderScaleOf(level.levelScale, level.rest, zoom, g, rest);
    const double angle = info_->GetAngle();
    int cw = 0, ch = 0;
    CanvasImageSize(*screen_, rest, angle, cw, ch);
    // The region and placing of a whole redraw (RedrawDirect, PlaceWorkImage).
    const double sx = info_->GetScrollX() / rest;
    const double sy = info_->GetScrollY() / rest;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CanvasImageRegion(cw, ch, g, W, H, sx, sy, x0, y0, x1, y1);
    const int p = zoom < 1 ? std::max(1, TruncToInt(1 / level.levelScale)) : 1;
    // Clamped to the canvas and grown to whole level pixels.
    x0 = std::max(x0, 0) / p * p;
    y0 = std::max(y0, 0) / p * p;
    const TCanvasPlacing at = PlacingIn(cw, ch, g, W, H, NRECT(x0, y0, 1, 1), sx, sy);
    // The point the turn to the screen samples in the canvas image, in 16.16.
    const double factors[2] = {info_->GetScale()->x, info_->GetScale()->y};
    int32_t u = 0, v = 0;
    if (!RotatedSourcePosition(screen_->Width(), screen_->Height(), angle, rest, factors, TruncToInt(cw * 0.5),
                               TruncToInt(ch * 0.5), x, y, u, v))
        return IPOINT(x0, y0);
    if (g >= 1) {
        // Each canvas pixel stretched over g x g canvas image pixels from (l, m).
        const int64_t n = TruncToInt(g);
        auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
        return IPOINT(TruncToInt(double(floorDiv(int64_t(u >> 16) - at.l, n) + x0)),
                      TruncToInt(double(floorDiv(int64_t(v >> 16) - at.m, n) + y0)));
    }
    // Each canvas image pixel from (l, m) is a level pixel, the mean of p x p canvas pixels: the
    // sampled point falls in one of them.
    int px = TruncToInt(double(((int64_t(u) - int64_t(at.l) * 65536) * p >> 16) + x0));
    int py = TruncToInt(double(((int64_t(v) - int64_t(at.m) * 65536) * p >> 16) + y0));
    // The page's last level pixel left out shows the outside colour: what lies there is past the page.
    x1 = std::min(x1, W);
    y1 = std::min(y1, H);
    if (LastLevelPixelLeftOut(x1, W, p) && px >= W / p * p && px < W)
        px = W;
    if (LastLevelPixelLeftOut(y1, H, p) && py >= H / p * p && py < H)
        py = H;
    return IPOINT(px, py);
}

void CMangaView::TransformToScreen(CImage32& dest, int x, int y, int w, int h, const TRedrawOptions& o,
                                   bool placed)
{
    const CImage32& canvas = *canvasImage_;
    const int cx = TruncToInt(canvas.Width() * 0.5);
    const int cy = TruncToInt(canvas.Height() * 0.5);
    const double angle = info_->GetAngle();
    const double rest = rest_;
    const bool smooth = UseSmoothRotation(rest, angle, o);
    const double factors[2] = {info_->GetScale()->x, info_->GetScale()->y};
    const bool whole = x == 0 && y == 0 && w == 0 && h == 0;
    if (whole) {
        const bool plain = o.scroll && !smooth && angle == 0 && !info_->IsMirrored();
        if (placed) {
            // PlaceWorkImage copied the canvas image here row by row.
        } else if (plain) {
            const int px = FloorToInt(dest.Width() * 0.5 - canvas.Width() * 0.5 * rest);
            const int py = FloorToInt(dest.Height() * 0.5 - canvas.Height() * 0.5 * rest);
            if (rest == 1) {
                // Bands of the screen's rows at once.
                RunRowBands(dest.Height(), [&](int y0, int y1) {
                    const int r0 = std::max(y0, py), r1 = std::min(y1, py + canvas.Height());
                    if (r0 < r1)
                        dest.Blt(px, r0, canvas, 0, r0 - py, canvas.Width(), r1 - r0);
                });
            } else
                dest.StretchBlt(NRECT(px, py, TruncToInt(canvas.Width() * rest), TruncToInt(canvas.Height() * rest)),
                                canvas);
        } else if (IsMultiThread()) {
            BltRot32ThreadedWhole(dest, canvas, angle, rest, smooth, factors, cx, cy);
        } else {
            BltRot32Whole(dest, canvas, angle, rest, smooth, factors, cx, cy);
        }
        if (o.screenOverlays) {
            aux_->DrawCurveRuler(dest);
            aux_->DrawGuideLines(dest);
        }
        return;
    }
    NRECT r = CanvasRectToScreen(x, y, w, h, info_->IsTransformed(), renderScale_);
    if (!ClipRect(dest.Width(), dest.Height(), r))
        return;
    BltRot32(dest, canvas, angle, rest, smooth, factors, r.x, r.y, r.width, r.height, cx, cy);
    if (o.screenOverlays) {
        aux_->DrawCurveRuler(dest, r);
        aux_->DrawGuideLines(dest, r);
    }
}

bool CMangaView::ActiveLayerShown() const
{
    if (!engine_)
        return false;
    const int active = engine_->GetLayers().ActiveIndex();
    return active >= 0 && engine_->IsVisibleWithParents(active);
}

void CMangaView::DrawOverlaysAndPresent(IRedrawTarget* target, int x, int y, int w, int h, TRedrawOptions& o,
                                        CImage32& dest)
{
    const bool whole = x == 0 && y == 0 && w == 0 && h == 0;
    const CMangaSystem& system = System();
    const int active = engine_ ? engine_->GetLayers().ActiveIndex() : -1;
    const NRECT r = whole ? NRECT() : CanvasRectToScreen(x, y, w, h, info_->IsTransformed(), renderScale_);
    // A part of the screen drawn anew has lost the outlines and frames there: they are put back
    // there alone, since the kept pixels still show them and half-opaque lines blended twice
    // would darken.
    NRECT part = r;
    const bool partShown = whole || ClipRect(screen_->Width(), screen_->Height(), part);
    const NRECT clip = whole ? NRECT() : part;
    if (partShown && (whole || system.SelectPenMode()) && !o.scroll && ActiveLayerShown())
        aux_->DrawObjectOutlines(*screen_, active, clip);
    if (partShown) {
        if (!o.scroll)
            DrawFloatingFrames(*screen_, clip);
        aux_->DrawMaterialHandles(*screen_, active, clip);
    }
    if (!o.scroll && engine_ && engine_->GetComicGuide().visible) {
        aux_->SetClipRect(r);
        aux_->DrawComicGuide(dest);
    }
    if (whole) {
        DrawRulers();
        PresentAndRefreshCursorBuffer(o.present ? target : nullptr);
        o.redrawnRect = NRECT(0, 0, screen_->Width(), screen_->Height());
    } else {
        if (system.RulerShow()) {
            aux_->DrawRulers();
            const int size = CMangaViewAux::kRulerSize;
            NRECT top, left;
            top.SetIntersection(r, NRECT(0, 0, screen_->Width(), size));
            left.SetIntersection(r, NRECT(0, 0, size, screen_->Height()));
            if (top.width > 0 && top.height > 0)
                screen_->Blt(top.x, top.y, aux_->GetRulerH(), top.x, top.y, top.width, top.height);
            if (left.width > 0 && left.height > 0)
                screen_->Blt(left.x, left.y, aux_->GetRulerV(), left.x, left.y, left.width, left.height);
        }
        if (o.present)
            PresentRect(target, *screen_, r.x, r.y, r.width, r.height);
        o.redrawnRect = r;
        NRECT c = r;
        if (ClipRect(screen_->Width(), screen_->Height(), c))
            cursorBuffer_->Blt(c.x, c.y, *screen_, c.x, c.y, c.width, c.height);
    }
    DrawOverlayButton();
}

void CMangaView::DrawFloatingFrames(CImage32& image, const NRECT& clip)
{
    const CMangaViewFloating& f = *floating_;
    if (!f.IsActive())
        return;
    CMangaViewAux& aux = *aux_;
    auto line = [&](const NPOINT& a, const NPOINT& b) {
        aux.DrawEdge(image, a.x, a.y, b.x, b.y, CMangaViewAux::kOutlineOpacity, clip);
    };
    auto handle = [&](const NPOINT& p) { aux.DrawHandle(image, p.x, p.y, false, clip); };
    switch (f.GetMode()) {
    case CMangaViewFloating::kFreeTransform: {
        const std::array<NPOINT, 8> points = f.GetFramePoints();
        for (size_t i = 0; i < points.size(); ++i)
            line(points[i], points[(i + 1) % points.size()]);
        for (const NPOINT& p : points)
            handle(p);
        break;
    }
    case CMangaViewFloating::kPerspective: {
        const std::array<NPOINT, 4>& corners = f.GetCorners();
        for (size_t i = 0; i < corners.size(); ++i)
            line(corners[i], corners[(i + 1) % corners.size()]);
        for (const NPOINT& p : corners)
            handle(p);
        for (size_t i = 0; i < corners.size(); ++i) {
            const NPOINT& a = corners[i];
            const NPOINT& b = corners[(i + 1) % corners.size()];
            handle(NPOINT((a.x + b.x) * 0.5, (a.y + b.y) * 0.5));
        }
        break;
    }
    case CMangaViewFloating::kMesh: {
        // The warp passes a smooth surface through the mesh points, so its
        // rows and columns are shown as smooth paths through them too.
        const int columns = f.GetMeshCountX();
        const int rows = f.GetMeshCountY();
        std::vector<NPOINT> path;
        for (int r = 0; r < rows; ++r) {
            path.clear();
            for (int c = 0; c < columns; ++c)
                path.push_back(f.GetMeshPoint(c, r));
            aux.DrawPath(image, path, CMangaViewAux::kOutlineOpacity, clip);
        }
        for (int c = 0; c < columns; ++c) {
            path.clear();
            for (int r = 0; r < rows; ++r)
                path.push_back(f.GetMeshPoint(c, r));
            aux.DrawPath(image, path, CMangaViewAux::kOutlineOpacity, clip);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                handle(f.GetMeshPoint(c, r));
        break;
    }
    default:
        break;
    }
}

} // namespace reru
