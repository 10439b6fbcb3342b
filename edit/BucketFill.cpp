/*
 * Fills a region of the current layer from a clicked point in two stages: the region is found as a
 * mask the size of the canvas, then one shared step reshapes the mask and pastes the colour
 * through it. BucketFill checks the click and chooses the route: the merged picture or the layer's
 * own pixels, each with or without gap closing. The gap routes build a barrier mask first and
 * search against that. Masks are locals of one call, and the settings are looked up again from the
 * input event in each step.
 */
#include "edit/BucketFill.h"

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/RasterFastThread.h"
#include "edit/EditFrame.h"
#include "edit/FillTimings.h"
#include "edit/FloodFill.h"
#include "edit/GapClosing.h"
#include "edit/LayerReference.h"
#include "edit/ProgressFrame.h"
#include "edit/RegionTarget.h"
#include "edit/SelectTarget.h"
#include "edit/SmoothMask.h"
#include "foundation/SystemServices.h"
#include "image/MaskGrow.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"
#include "platform/Keys.h"

namespace reru {

namespace {

constexpr const char* kName = "Fill (Bucket)";
// The quick fill that bounds the barrier work gives up at this area.
constexpr int64_t kQuickFillLimit = 2048 * 2048;

// Mask and canvas share coordinates, so a click position needs no offset. On false the callers
// give up before the layer is touched.
bool MakeCanvasMask(const CMangaEngine& engine, CImageTile8& mask)
{
    return mask.Resize(engine.GetWidth(), engine.GetHeight());
}

// The fill of the current layer's own pixels, on the canvas.
bool FillOnLayer(const TRegionTarget& t, CImageTile8& mask, int x, int y, int tolerance, const NRECT* clip)
{
    TLayerReference ref;
    if (!CanvasReference(*t.layer, t.engine->GetWidth(), t.engine->GetHeight(), ref))
        return false;
    CFillBenchStep step(kBenchFill);
    // The first plane present is searched. With none, the result is false and the caller pastes
    // nothing.
    if (ref.image32)
        return FloodFill32(*ref.image32, mask, x, y, 255, tolerance, clip);
    if (ref.image8)
        return FloodFill8(*ref.image8, mask, x, y, 255, tolerance, clip);
    if (ref.image1)
        return FloodFill1(*ref.image1, mask, x, y, 255, tolerance, clip);
    return false;
}

} // namespace

void MakeMergedBarrier(CMangaEngine& engine, CImageTile8& barrier, const CImageTile8* area, uint32_t key,
                       int tolerance, TProgressFunc progress)
{
    // The options of the composite the key colour was read from.
    TRasterInfo info;
    info.background = engine.IsTransBG() ? 0u : engine.BgColor();
    info.noHalftone = true;
    info.withDraft = false;
    info.tolerance = uint32_t(ClampTolerance(tolerance));
    // With an area, the progress callback goes unused, so this branch cannot report or be
    // cancelled through it; only the threaded run receives it.
    if (area)
        engine.GetRaster()->RenderKeyMask(barrier, area, info, key);
    else
        CRasterBucketFastThread::Run(barrier, &engine, info, key, nullptr, progress);
}

// The last step of all four routes. It changes the region in place, so the caller's mask is no
// longer the one that was found.
void FillBucket(IMangaInput* event, CImageTile8& region, uint32_t colour, CMangaLayer* layer)
{
    TRegionTarget t;
    if (!FindRegionTarget(event, t) || !layer)
        return;
    // The sign gives the direction: 3 grows the mask by 3, -3 shrinks it by 3, and 0 leaves it
    // alone. Smoothing comes afterwards so that it works on the final outline.
    const int extend = ClampExtend(t.control->bucketExtend);
    if (extend > 0) {
        CFillBenchStep step(kBenchGrow);
        ExtendMask8(region, extend);
    } else if (extend < 0) {
        CFillBenchStep step(kBenchShrink);
        ShrinkMask8(region, -extend);
    }
    if (t.control->bucketAntiAlias)
        SmoothMaskEdges(region, region.TileBounds());
    NRECT changed;
    {
        CFillBenchStep step(kBenchPaste);
        // The paste calls receive the engine, not the layer, so the layer passed in must be the
        // engine's current one. Here it only selects the paste variant and what is refreshed.
        switch (layer->Type()) {
        case CMangaLayer::k32bpp: changed = PasteMask32(colour, region, t.engine, t.undo, kName); break;
        case CMangaLayer::k8bpp: changed = PasteMask8(colour, region, t.engine, t.undo, kName); break;
        case CMangaLayer::k1bpp: changed = PasteMask1(colour, region, t.engine, t.undo, kName); break;
        default: break;
        }
    }
    RefreshLayerRect(t.view, layer, changed);
}

void BucketFillGapMerged(IMangaInput* event, int x, int y, uint32_t colour, CMangaLayer* layer, const NRECT* clip,
                         int variant, TProgressFunc progress)
{
    TRegionTarget t;
    if (variant != 1 || !FindRegionTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    // The click must lie on the canvas before its colour is read as the key.
    if (x < 0 || y < 0 || x >= engine.GetWidth() || y >= engine.GetHeight())
        return;
    // The key is the composite's colour under the click. The barrier is made from it with the same
    // tolerance as the quick fill, so both judge pixels alike.
    const uint32_t key = engine.PickRenderedRaw(x, y);
    const int tolerance = ClampTolerance(t.control->bucketTolerance);

    // The region without gap closing bounds where the barrier is needed:
    // closing gaps only makes the region smaller.
    CImageTile8 quick;
    if (!MakeCanvasMask(engine, quick))
        return;
    bool bounded;
    {
        CFillBenchStep step(kBenchQuickFill);
        // No clip is passed here; the selection's bounds apply only in the final search. When the
        // fill gives up at 2048 * 2048 = 4,194,304 pixels, its mask is not used as a bound and the
        // barrier is made without an area.
        bounded = FloodFillMerged(&engine, quick, x, y, 255, tolerance, false, nullptr, kQuickFillLimit);
    }
    CImageTile8 barrier;
    if (!MakeCanvasMask(engine, barrier))
        return;
    CCancelWatch watch(progress);
    {
        CFillBenchStep step(kBenchBarrier);
        MakeMergedBarrier(engine, barrier, bounded ? &quick : nullptr, key, tolerance, watch.Func());
        barrier.Compact();
        // Barrier tiles with no quick-fill tile near them lie where the region cannot reach, so
        // they are dropped. A lone quick tile at column 4, row 4 lets a barrier tile at column 9
        // go. The margin of one tile keeps the lines just beyond the region's own tiles.
        if (bounded)
            for (int row = 0; row < barrier.TileCountY(); ++row)
                for (int col = 0; col < barrier.TileCountX(); ++col)
                    if (quick.CountTilesAround(col, row, 1) == 0)
                        barrier.DeleteTile(col, row);
    }
    // The quick mask has served its purpose, and its tiles are released before the region mask is
    // built.
    quick.Clear();
    // A cancelled barrier may be incomplete, and a search against it could spill over, so the fill
    // ends with the layer unchanged.
    if (watch.Cancelled())
        return;
    CImageTile8 region;
    if (!MakeCanvasMask(engine, region))
        return;
    if (FillGapClosing(x, y, clip, barrier, region, t.control->bucketLeak)) {
        // The search is over and the layer is about to change, so cancelling is turned off first.
        DisableProgressCancel();
        FillBucket(event, region, colour, layer);
    }
}

// Works like the merged route but without the bounding quick fill: the barrier comes from the
// layer's own pixels, and no progress callback is taken.
void BucketFillGapLayer(IMangaInput* event, int x, int y, uint32_t colour, CMangaLayer* layer, const NRECT* clip,
                        int variant)
{
    TRegionTarget t;
    if (variant != 1 || !layer || !FindRegionTarget(event, t))
        return;
    CImageTile8 barrier, region;
    if (!MakeCanvasMask(*t.engine, barrier) || !MakeCanvasMask(*t.engine, region))
        return;
    {
        CFillBenchStep step(kBenchBarrier);
        if (!MakeLayerBarrier(*layer, barrier, x, y, t.control->bucketTolerance))
            return;
    }
    if (FillGapClosing(x, y, clip, barrier, region, t.control->bucketLeak)) {
        DisableProgressCancel();
        FillBucket(event, region, colour, layer);
    }
}

void BucketFill(IMangaInput* event, int x, int y, uint32_t colour, TProgressFunc progress)
{
    TRegionTarget t;
    if (!FindRegionTarget(event, t))
        return;
    const CMangaControl& control = *t.control;
    // Protected lines: a click on black line art fills nothing unless Ctrl
    // says so.
    if (control.bucketProtect && !IsKeyDown(plat::kVkControl) && (t.engine->PickRenderedMono(x, y) & 0xFFFFFF) == 0)
        return;
    if (CMangaEngine::RefusedWhileBusy())
        return;
    // Held until return, so it covers both the search and the paste.
    CBusyScope busy;
    if (!t.layer || !t.layer->Visible() || t.layer->Locked())
        return;
    NRECT bounds;
    const NRECT* clip = nullptr;
    // A click where the selection mask is 0 fills nothing. Otherwise the clip is the selection's
    // bounding rectangle, not its shape; it points to a local here, so it is valid only during
    // this call. Without a selection it stays null.
    if (t.HasSelection()) {
        const CImageTile8& selection = t.select->GetImage();
        if (selection.GetPixel(x, y) == 0)
            return;
        bounds = selection.ContentBounds();
        clip = &bounds;
    }
    CProgressFrame frame(true);
    if (t.layer->IsVector())
        return;
    const int tolerance = ClampTolerance(control.bucketTolerance);
    // Type 0 searches the merged picture, type 1 the layer's own pixels, and other values fill
    // nothing. In both, a nonzero leak setting takes the gap-closing route.
    if (control.bucketType == 0) {
        if (control.bucketLeak != 0) {
            BucketFillGapMerged(event, x, y, colour, t.layer, clip, 1, progress);
            return;
        }
        CImageTile8 region;
        if (!MakeCanvasMask(*t.engine, region))
            return;
        bool found;
        {
            CFillBenchStep step(kBenchFill);
            found = FloodFillMerged(t.engine, region, x, y, 255, tolerance, false, clip, 0);
        }
        DisableProgressCancel();
        if (found)
            FillBucket(event, region, colour, t.layer);
    } else if (control.bucketType == 1) {
        if (!t.layer->IsRaster())
            return;
        if (control.bucketLeak != 0) {
            BucketFillGapLayer(event, x, y, colour, t.layer, clip, 1);
            return;
        }
        CImageTile8 region;
        if (!MakeCanvasMask(*t.engine, region))
            return;
        // Only the search differs from the merged route; the mask goes through the same reshaping
        // and paste.
        const bool found = FillOnLayer(t, region, x, y, tolerance, clip);
        DisableProgressCancel();
        if (found)
            FillBucket(event, region, colour, t.layer);
    }
}

} // namespace reru
