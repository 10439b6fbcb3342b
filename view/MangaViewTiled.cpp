// The tiled display path: the picture composed from the display tile cache's
// 128 x 128 tiles, rendered only where missing or changed, then turned and
// scaled onto the screen.

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "image/Clipping.h"
#include "image/Geometry.h"
#include "image/RotatedBlt.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr int kSlotTilePrepare = 40;
constexpr int kSlotTileFetch = 41;
constexpr int kSlotTileCompose = 42;

} // namespace

// An all-zero rectangle asks for the whole canvas: it is replaced by the canvas size, the screen
// is filled with the outside colour and full is set. With an empty canvas this still returns false
// while full stays true, which tells the caller that a cleared screen has to be shown. Any other
// rectangle is clipped to the canvas, and false then means nothing is left to draw.
bool CMangaView::PrepareTileRegion(int& x, int& y, int& w, int& h, bool& full)
{
    const int W = engine_ ? engine_->GetWidth() : 0;
    const int H = engine_ ? engine_->GetHeight() : 0;
    full = false;
    if (x == 0 && y == 0 && w == 0 && h == 0) {
        x = 0;
        y = 0;
        w = W;
        h = H;
        screen_->Fill(System().GetOutsideColor());
        full = true;
        return W > 0 && H > 0;
    }
    NRECT r(x, y, w, h);
    if (!ClipRect(W, H, r))
        return false;
    x = r.x;
    y = r.y;
    w = r.width;
    h = r.height;
    return true;
}

// Runs the steps in a fixed order: the region is settled, ListTiles fills the two tile lists held
// by gpu_, FetchTiles gets the missing tiles rendered, and ComposeTiles lays them out and
// presents. The last two steps read the lists, so neither can run before ListTiles.
void CMangaView::RedrawTiled(IRedrawTarget* target, int x, int y, int w, int h, TRedrawOptions& o)
{
    bool full = false;
    if (!PrepareTileRegion(x, y, w, h, full)) {
        if (full) {
            o.redrawnRect = NRECT(0, 0, screen_->Width(), screen_->Height());
            if (o.present)
                Present(target);
        }
        return;
    }
    const TMangaMipmapLevel level = info_->GetMipmapLevel();
    const double s = level.levelScale;
    const int k = level.level;
    SetRenderScale(s, level.rest, info_->Zoom());
    // Any of these three sends the tiles into canvasImage_ first, to be turned and scaled from
    // there; otherwise they go straight to the screen. The all-zero call below comes back with
    // full set, so it recurses once at most.
    const bool transformed = rest_ != 1 || info_->GetAngle() != 0 || info_->IsMirrored();
    // A part can only be laid over a canvas image that a full redraw made.
    if (transformed && !full && canvasImage_->Width() <= 1)
        return RedrawTiled(target, 0, 0, 0, 0, o);
    CMangaBench& bench = CMangaBench::GetInstance();
    if (full) {
        bench.Start(kSlotTilePrepare);
        const bool prepared = PrepareCanvasImage(*screen_, rest_, info_->GetAngle());
        bench.Stop(kSlotTilePrepare);
        if (!prepared)
            return;
    }
    const CImage32& into = transformed ? static_cast<const CImage32&>(*canvasImage_) : *screen_;
    // Above a render scale of 1 the tiles keep the level's resolution and are enlarged by mag when
    // composed.
    double mag = 1;
    double r2 = rest_;
    if (renderScale_ > 1) {
        mag = renderScale_;
        r2 = rest_;
    }
    ListTiles(NRECT(0, 0, into.Width(), into.Height()), x, y, w, h, s, mag, r2, k);
    bench.Start(kSlotTileFetch);
    FetchTiles(s, k);
    bench.Stop(kSlotTileFetch);
    bench.Start(kSlotTileCompose);
    ComposeTiles(target, x, y, w, h, transformed, full, mag, s, k, o);
    bench.Stop(kSlotTileCompose);
}

// Pairs each tile's canvas rectangle with its place in the destination. At level scale 0.5 a
// 128-pixel tile covers m = 256 canvas pixels, so a region from x = 300 to 400 widens to 256..512,
// which is column 1: canvas x 256, destination x 128 * mag plus the origin.
void CMangaView::ListTiles(const NRECT& clip, int x, int y, int w, int h, double levelScale, double mag, double rest,
                           int /*level*/)
{
    std::vector<NRECT>& canvasTiles = gpu_->CanvasTiles();
    std::vector<NRECT>& screenTiles = gpu_->ScreenTiles();
    canvasTiles.clear();
    screenTiles.clear();
    const int W = engine_ ? engine_->GetWidth() : 0;
    const int H = engine_ ? engine_->GetHeight() : 0;
    const int m = TruncToInt(CMangaViewGPU::kTileSize / levelScale);
    // Both lists are already cleared here, so the later steps find no tiles and no stale ones.
    if (m <= 0)
        return;
    NRECT units(x, y, w, h);
    units.ExpandToGrid(m);
    units.Divide(m);
    const double f = levelScale * mag;
    // Puts the canvas centre at the centre of the destination, moved by the scroll. A canvas 1000
    // wide at f = 0.5 in a destination 800 wide, unscrolled, starts at 400 - 250 = 150.
    tileOriginX_ = TruncToInt(info_->GetScrollX() / rest + clip.width * 0.5 - W * 0.5 * f);
    tileOriginY_ = TruncToInt(info_->GetScrollY() / rest + clip.height * 0.5 - H * 0.5 * f);
    // Rounded up so that enlarged tiles leave no gaps: at mag 1.3 a tile is 166.4 pixels, drawn as
    // 167, while the starts lie 166 or 167 apart.
    const int n = TruncToInt(std::ceil(mag * CMangaViewGPU::kTileSize));
    for (int i = units.y; i < units.y + units.height; ++i) {
        const int sy = TruncToInt(mag * i * CMangaViewGPU::kTileSize) + tileOriginY_;
        if (sy + n < 0 || sy >= clip.height)
            continue;
        for (int j = units.x; j < units.x + units.width; ++j) {
            const int sx = TruncToInt(mag * j * CMangaViewGPU::kTileSize) + tileOriginX_;
            if (sx + n < 0 || sx >= clip.width)
                continue;
            // Both lists grow together: ComposeTiles matches them by index.
            screenTiles.emplace_back(sx, sy, n, n);
            canvasTiles.emplace_back(j * m, i * m, m, m);
        }
    }
}

void CMangaView::FetchTiles(double levelScale, int level)
{
    const std::vector<NRECT>& tiles = gpu_->CanvasTiles();
    if (tiles.empty())
        return;
    int hits = 0;
    if (IsMultiThread()) {
        std::vector<CGPUCacheTread::Param> params;
        params.reserve(tiles.size());
        for (const NRECT& t : tiles) {
            // Slots are reserved here on the calling thread, and the workers get only the tiles
            // that received an index. A negative index means no work for this tile and counts as a
            // hit.
            const int index = gpu_->Reserve(t.x, t.y, level, levelScale);
            if (index < 0) {
                ++hits;
                continue;
            }
            CGPUCacheTread::Param p;
            p.x = t.x;
            p.y = t.y;
            p.level = level;
            p.levelScale = levelScale;
            p.index = index;
            p.cache = gpu_.get();
            p.renderer = draw_.get();
            params.push_back(p);
        }
        // Pointers into params are taken only once it is complete, and it must outlive the
        // parallel run.
        std::vector<void*> items;
        items.reserve(params.size());
        for (CGPUCacheTread::Param& p : params)
            items.push_back(&p);
        if (!items.empty()) {
            // The workers only read the colour transforms: made here, once.
            if (engine_ && engine_->GetCMS())
                engine_->GetCMS()->PrepareTransforms();
            RunParallel(CGPUCacheTread::Proc, items, nullptr);
        }
    } else {
        for (const NRECT& t : tiles) {
            bool hit = false;
            gpu_->Fetch(draw_.get(), t.x, t.y, level, levelScale, hit);
            hits += hit ? 1 : 0;
        }
    }
    // The early return on an empty list keeps this from dividing by zero; 3 hits among 4 tiles
    // give 75.
    gpu_->SetHitPercentage(int32_t(hits * 100 / int(tiles.size())));
}

void CMangaView::ComposeTiles(IRedrawTarget* target, int x, int y, int w, int h, bool transformed, bool full,
                              double mag, double levelScale, int level, TRedrawOptions& o)
{
    CImage32& dest = transformed ? *canvasImage_ : static_cast<CImage32&>(*screen_);
    const std::vector<NRECT>& canvasTiles = gpu_->CanvasTiles();
    const std::vector<NRECT>& screenTiles = gpu_->ScreenTiles();
    NRECT drawn;
    for (size_t i = 0; i < canvasTiles.size(); ++i) {
        bool hit = false;
        // Asks the cache again rather than keeping pointers from FetchTiles. A tile that comes
        // back null is skipped, and its place keeps its former pixels.
        const CImage32* tile = gpu_->Fetch(draw_.get(), canvasTiles[i].x, canvasTiles[i].y, level, levelScale, hit);
        if (!tile)
            continue;
        const NRECT& sr = screenTiles[i];
        if (mag <= 1)
            dest.Blt(sr.x, sr.y, *tile);
        else
            dest.StretchBlt(sr, *tile);
        drawn.Union(sr);
    }
    // Drawn into the destination before the rotation below, so that grid and pivot mark turn with
    // the picture; drawn bounds them to the tiles just laid down.
    aux_->DrawGridTile(dest, drawn);
    aux_->DrawPivotMarkTile(dest, drawn);
    NRECT r = CanvasRectToScreen(x, y, w, h, info_->IsTransformed(), renderScale_);
    if (transformed) {
        const bool smooth = UseSmoothRotation(rest_, info_->GetAngle(), o);
        const double factors[2] = {info_->GetScale()->x, info_->GetScale()->y};
        const CImage32& canvas = *canvasImage_;
        const int cx = canvas.Width() / 2, cy = canvas.Height() / 2;
        if (full) {
            if (IsMultiThread())
                BltRot32ThreadedWhole(*screen_, canvas, info_->GetAngle(), rest_, smooth, factors, cx, cy);
            else
                BltRot32Whole(*screen_, canvas, info_->GetAngle(), rest_, smooth, factors, cx, cy);
        } else {
            // Clipped in a copy, because r is still needed as the region to report and present.
            NRECT c = r;
            if (ClipRect(screen_->Width(), screen_->Height(), c))
                BltRot32(*screen_, canvas, info_->GetAngle(), rest_, smooth, factors, c.x, c.y, c.width, c.height,
                         cx, cy);
        }
    }
    // The part of the screen this redraw replaced: the frame of the floating
    // transform is put back there alone.
    NRECT replaced;
    // Without a transform whole tiles were written, which can reach beyond the requested region,
    // so their union counts; with one, only r was written. A part wholly off the screen becomes
    // the zero rectangle, for which the overlays on the picture are skipped.
    if (!full) {
        replaced = transformed ? r : drawn;
        if (!ClipRect(screen_->Width(), screen_->Height(), replaced))
            replaced = NRECT();
    }
    // Comes after the picture is on the screen and before it is presented, or the overlays would
    // be overwritten or not shown.
    DrawTiledOverlays(target, o, full, replaced);
    if (full) {
        o.redrawnRect = NRECT(0, 0, screen_->Width(), screen_->Height());
        if (o.present)
            Present(target);
    } else {
        o.redrawnRect = r;
        if (o.present)
            PresentRect(target, *screen_, r.x, r.y, r.width, r.height);
    }
}

void CMangaView::DrawTiledOverlays(IRedrawTarget* /*target*/, const TRedrawOptions& /*options*/, bool full,
                                   const NRECT& replaced)
{
    const int active = engine_ ? engine_->GetLayers().ActiveIndex() : -1;
    // Outlines, handles and frames go back only where this redraw replaced the screen: the kept
    // pixels still show them, and half-opaque lines blended twice would darken.
    if (full || !replaced.IsZero()) {
        // A zero rectangle means no clipping here, which suits a full redraw. The test above must
        // therefore keep out a partial redraw that replaced nothing, or its overlays would be
        // blended over the whole screen.
        const NRECT clip = full ? NRECT() : replaced;
        if (ActiveLayerShown())
            aux_->DrawObjectOutlines(*screen_, active, clip);
        DrawFloatingFrames(*screen_, clip);
        aux_->DrawMaterialHandles(*screen_, active, clip);
    }
    DrawOverlayButton();
}

} // namespace reru
