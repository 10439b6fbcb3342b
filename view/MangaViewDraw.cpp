/*
 * Renders a rectangle of the canvas at one mipmap level into a 32-bit target. DrawRegion is the
 * core: it fills the paper, blits the merged cache when that is complete or else composes the
 * layers, flattens a transparent document on a checkerboard and tints the selection last.
 * DrawRegionStrips cuts a target into bands that reach DrawRegion again through
 * CDrawCanvasThread::Proc, and DrawTile uses it for one cache tile. Positions on the target are
 * taken relative to the region's origin, with rowOffset shifting the rows so that a band receives
 * its own part of the picture.
 */
#include "view/MangaViewDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "document/MangaEngineMerged.h"
#include "document/MangaEngineOverlay.h"
#include "document/MangaSelect.h"
#include "imaging/MangaSystem.h"
#include "image/DrawTileImage.h"
#include "image/Geometry.h"
#include "view/LayerCompose.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Level 0 of a tiled mipmap is its base plane.
const CImageTile32* Level32(CMangaMipmap32& mipmap, const CImageTile32& base, int level)
{
    return level == 0 ? &base : mipmap.Level(level);
}

// Non-finite values become 0 and the rest are held within plus or minus 2^30 first, because
// converting a double outside the range of int is undefined in C++. A position of 5e12 thus comes
// out as 1073741824.
int TruncPosition(double v)
{
    constexpr double kFar = double(1 << 30);
    return std::isfinite(v) ? TruncToInt(std::clamp(v, -kFar, kFar)) : 0;
}

} // namespace

CMangaViewDraw::CMangaViewDraw(CMangaView* view) : view_(view) {}

void CMangaViewDraw::DrawRegion(CImage32* target, const NRECT& region, int level, double scale, bool skipVector,
                                int slot, int rowOffset)
{
    CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    if (!target || !engine || !target->Pixels())
        return;
    const CMangaSystem& system = view_->System();
    const bool transparent = engine->IsTransBG();
    // An opaque document starts from its background colour with alpha forced to 255. A transparent
    // one starts from zero, so the alpha left after composing decides how much of the checkerboard
    // shows.
    target->Fill(transparent ? 0u : (engine->BgColor() | 0xFF000000u));

    CMangaEngineMerged* merged = engine->GetMerged();
    if (merged && merged->IsComplete()) {
        // The cache already holds the document as the compositor made it.
        TDrawMode record(slot);
        record.mode = 39;
        record.opacity = 255;
        if (const CImageTile32* tile = Level32(merged->GetMipmap(), merged->GetTiles(), level))
            DrawTileImage(record, *target, WorkPosition(scale, 0, region.x),
                          rowOffset + WorkPosition(scale, 0, region.y), *tile);
    } else {
        DrawLayers(*target, region, level, scale, skipVector, slot, rowOffset);
        // The transform works on the finished composite and before the checkerboard and the
        // selection tint, so those two keep the colours set for them.
        if (engine->GetCMS())
            engine->GetCMS()->TransformImage(*target);
    }

    // The board starts at the work position of canvas point (0, 0), which ties its squares to the
    // canvas instead of the window. With scale 0.5 and region.x 300 the horizontal origin is -150.
    // rowOffset is included so that a band continues the board instead of starting its own.
    if (transparent)
        target->FlattenOnChecker(system.GetCheckerColor1(), system.GetCheckerColor2(), system.GetCheckerSize(),
                                 TruncPosition(-scale * region.x), TruncPosition(-scale * region.y + rowOffset));
    DrawSelection(*target, region, level, scale, slot, rowOffset);
}

void CMangaViewDraw::DrawLayers(CImage32& target, const NRECT& region, int level, double scale, bool skipVector,
                                int slot, int rowOffset)
{
    CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    if (!engine)
        return;
    TLayerComposeArgs args;
    args.originX = region.x;
    args.originY = region.y;
    args.level = level;
    args.scale = scale;
    args.rowOffset = rowOffset;
    args.slot = slot;
    args.skipVector = skipVector;
    // Filter previews work on the 8-bit values, so a screened layer shows
    // them meanwhile.
    args.halftoneDots = view_->ShowsHalftoneDots();
    // Within a redraw its steps, made for the same halftoneDots.
    args.plan = view_->RedrawPlan();
    args.floating = view_->GetFloating();
    args.filter = view_->GetFilter();
    args.sampling = sampling_;
    args.vectorImages = &view_->GetVectorImages();
    ComposeLayers(*engine, target, args);
}

// Relies on DrawRegion having checked the view and its engine, as neither is tested here. It must
// run after the checkerboard, since it blends over the final colours.
void CMangaViewDraw::DrawSelection(CImage32& target, const NRECT& region, int level, double scale, int slot,
                                   int rowOffset)
{
    CMangaViewFloating* floating = view_->GetFloating();
    if (floating && (floating->IsMoving() || floating->IsActive()))
        return;
    CMangaSelect* select = view_->GetEngine()->GetSelects().ActiveItem();
    if (!select)
        return;
    const CMangaSystem& system = view_->System();
    const int display = system.GetSelectDisplay();
    // Select-pen mode wins over the display setting: with display 2 and the pen mode on, tint is
    // false and the quick-mask colour is used. Without pen mode, display values other than 2 and 3
    // draw nothing here.
    const bool quickMask = system.SelectPenMode();
    const bool tint = (display == 2 || display == 3) && !quickMask;
    if (!(tint || quickMask) || !select->GetImage().HasContent())
        return;
    const CImageTile8* mask = level == 0 ? &select->GetImage() : select->GetMipmap8().Level(level);
    if (!mask)
        return;
    TDrawMode record(slot);
    if (tint) {
        record.mode = 27;
        record.color = system.GetSelectColorValue();
        record.opacity = system.GetSelectColorAlpha();
    } else {
        record.mode = 6;
        record.color = system.GetQuickMaskColor();
        record.opacity = system.GetQuickMaskAlpha();
    }
    DrawTileImage(record, target, WorkPosition(scale, 0, region.x), rowOffset + WorkPosition(scale, 0, region.y),
                  *mask);
}

bool CMangaViewDraw::DrawRegionStrips(CImage32* target, const NRECT& region, int level, double scale,
                                      bool skipVector, const std::function<void(int y, int rows)>* finished)
{
    if (!target || !target->Pixels())
        return false;
    const int h = target->Height();
    // Rounded up so that the twelve bands cover all rows. A height of 100 gives 9 rows per band:
    // bands 0 to 10 take 99 rows and band 11 the last one. A height of 13 gives 2, so band 6 has
    // one row and the later ones start past the end, where Borrow has to refuse them.
    const int hs = (h + kStrips - 1) / kStrips;
    stripHeight_ = hs;
    // The items point into this array, which has a fixed size and so does not move while they are
    // collected. It must outlive the parallel run.
    std::array<CDrawCanvasThread::Param, kStrips> params;
    std::vector<void*> items;
    for (int i = 0; i < kStrips; ++i) {
        // The bands render into the target's own rows, so nothing is copied
        // back; the last ones of a low target may hold fewer rows, or none.
        const int y = i * hs;
        if (!strips_[size_t(i)].Borrow(*target, y, std::min(hs, h - y)))
            continue;
        CDrawCanvasThread::Param& p = params[size_t(i)];
        p.view = view_;
        p.image = &strips_[size_t(i)];
        p.region = region;
        p.level = level;
        p.scale = scale;
        p.skipVector = skipVector ? 1 : 0;
        p.wholeImage = 0;
        p.firstRow = y;
        p.finished = finished;
        items.push_back(&p);
    }
    // The strips only read the colour transforms: made here, once.
    if (CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr; engine && engine->GetCMS())
        engine->GetCMS()->PrepareTransforms();
    RunParallel(CDrawCanvasThread::Proc, items, nullptr);
    // The target may be resized or freed after this call.
    for (CImage32Rows& strip : strips_)
        strip.Release();
    return true;
}

// Renders one band through the view's own CMangaViewDraw. The bands share that object, so
// DrawRegion and the methods it calls may read its members but must not write them.
uint32_t CDrawCanvasThread::Proc(TWorkRecord* work)
{
    int32_t slot = 0, batch = 0, id = 0;
    auto* p = static_cast<Param*>(UnpackWorkItem(work, &slot, &batch, &id));
    if (!p || !p->view || !p->image)
        return 0;
    // A band's rows are its own record's, not the worker slot's: run
    // serially every item has slot 0.
    const int rowOffset = p->wholeImage ? 0 : -p->firstRow;
    // The negative offset moves the band's first row to row 0 of its image: for a band with
    // firstRow 18, row 20 of the whole picture lands on row 2.
    p->view->GetDraw()->DrawRegion(p->image, p->region, p->level, p->scale, p->skipVector != 0, slot, rowOffset);
    // Called on the thread that drew the band, so the callback may run for several bands at once
    // and has to allow for that.
    if (p->finished && *p->finished)
        (*p->finished)(p->firstRow, p->image->Height());
    return 0;
}

void CMangaViewDraw::DrawTile(CImage32* target, const NRECT& region, int level, double scale, int slot)
{
    // The outside colour must come second, because DrawRegion lays the paper over the whole
    // target, including the part beyond the canvas.
    DrawRegion(target, region, level, scale, true, slot, 0);
    FillTileOutside(target, region, scale);
}

void CMangaViewDraw::FillTileOutside(CImage32* target, const NRECT& region, double scale)
{
    CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    if (!target || !engine)
        return;
    const uint32_t outside = view_->System().GetOutsideColor();
    const int w = engine->GetWidth(), h = engine->GetHeight();
    // The sum is made in 64 bits because region.x + region.width may pass the range of int. For
    // the tile that the canvas edge crosses, the remainder is the edge's column within the tile: a
    // width of 1000 at scale 0.5 ends at 500, and 500 % 128 = 116, so the columns from 116 on take
    // the outside colour. The rectangle is 128 wide from there and relies on FillRect to clip it.
    if (int64_t(w) < int64_t(region.x) + region.width)
        target->FillRect(TruncPosition(w * scale) % 128, 0, 128, 128, outside);
    if (int64_t(h) < int64_t(region.y) + region.height)
        target->FillRect(0, TruncPosition(h * scale) % 128, 128, 128, outside);
}

void CMangaViewDraw::DrawOverlayImages(CImage32* target, const NRECT& region, int level, double scale)
{
    CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    if (!target || !engine || !engine->GetOverlayImages())
        return;
    CMangaEngineOverlay& overlays = *engine->GetOverlayImages();
    // Drawn in list order, so a later overlay covers an earlier one. An overlay without a picture
    // at this level is skipped and the others still appear.
    for (int i = 0; i < overlays.Count(); ++i) {
        COverlayImage* image = overlays.Get(i);
        if (!image)
            continue;
        const CImageTile32* tile = Level32(image->GetMipmap(), image->GetTiles(), level);
        if (!tile)
            continue;
        // Slot -1 stands for a caller running alone, so this method must not be called from the
        // parallel bands.
        TDrawMode record(-1);
        record.mode = 39;
        record.opacity = 255;
        DrawTileImage(record, *target, WorkPosition(scale, image->GetX(), region.x),
                      WorkPosition(scale, image->GetY(), region.y), *tile);
    }
}

} // namespace reru
