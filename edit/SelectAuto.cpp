/*
 * Turns a clicked canvas point into a region mask and combines that mask with the active
 * selection. SelectAuto chooses one of four searches from wandType (merged picture or current
 * layer) and wandLeak (zero for a plain flood fill, otherwise a barrier mask followed by a
 * gap-closing fill). The region is then grown or shrunk, smoothed if asked, and handed to Apply,
 * which records undo before it touches the selection. Layer searches work in layer coordinates, so
 * the layer's offset is carried beside the region and added only when it is drawn.
 */
#include "edit/SelectAuto.h"

#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/BucketFill.h"
#include "edit/EditFrame.h"
#include "edit/FillTimings.h"
#include "edit/FloodFill.h"
#include "edit/GapClosing.h"
#include "edit/LayerReference.h"
#include "edit/ProgressFrame.h"
#include "edit/RegionTarget.h"
#include "edit/SelectTarget.h"
#include "edit/SmoothMask.h"
#include "foundation/WaitCursor.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/MaskGrow.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// SelectAuto's range test needs these to be consecutive, with kReplace lowest and kSubtract
// highest.
constexpr int kReplace = 0;
constexpr int kAdd = 1;
constexpr int kSubtract = 2;

const char* NameFor(int mode)
{
    return mode == kAdd ? "Select (+Auto)" : mode == kSubtract ? "Select (-Auto)" : "Select (Auto)";
}

// The wand on the merged picture without gap closing.
bool FindOnMerged(const TRegionTarget& t, CImageTile8& region, int x, int y)
{
    // With the canvas size, region pixels are canvas pixels, and Apply can place them at offset 0,
    // 0.
    if (!region.Resize(t.engine->GetWidth(), t.engine->GetHeight()))
        return false;
    CFillBenchStep step(kBenchFill);
    return FloodFillMerged(t.engine, region, x, y, 255, ClampTolerance(t.control->wandTolerance),
                           t.control->wandRef != 0, nullptr, 0);
}

// The wand on the layer's own pixels without gap closing, in layer
// coordinates; a vector layer is rasterised onto the canvas first.
bool FindOnLayer(const TRegionTarget& t, CImageTile8& region, int x, int y, TProgressFunc progress)
{
    const int tolerance = ClampTolerance(t.control->wandTolerance);
    CMangaLayer& layer = *t.layer;
    if (layer.IsVector()) {
        CImageTile32 picture;
        if (!picture.Resize(t.engine->GetWidth(), t.engine->GetHeight()) ||
            !region.Resize(t.engine->GetWidth(), t.engine->GetHeight()))
            return false;
        layer.RasterizeTo(picture, progress);
        CFillBenchStep step(kBenchFill);
        return FloodFill32(picture, region, x, y, 255, tolerance, nullptr);
    }
    TLayerReference ref;
    if (!LocalReference(layer, ref))
        return false;
    CFillBenchStep step(kBenchFill);
    // The plane that the reference holds decides both the region's size and the fill for its pixel
    // format; with no plane the search finds nothing.
    if (ref.image32)
        return region.Resize(ref.image32->Width(), ref.image32->Height()) &&
               FloodFill32(*ref.image32, region, x, y, 255, tolerance, nullptr);
    if (ref.image8)
        return region.Resize(ref.image8->Width(), ref.image8->Height()) &&
               FloodFill8(*ref.image8, region, x, y, 255, tolerance, nullptr);
    if (ref.image1)
        return region.Resize(ref.image1->Width(), ref.image1->Height()) &&
               FloodFill1(*ref.image1, region, x, y, 255, tolerance, nullptr);
    return false;
}

// The region drawn into the selection at its place on the canvas.
void Apply(const TRegionTarget& t, const CImageTile8& region, int ox, int oy, int mode)
{
    CImageTile8& mask = t.select->GetImage();
    const NRECT r = region.TileBounds();
    // The bounds are in region coordinates and the offset moves them onto the canvas: bounds
    // starting at (64, 0) with a layer offset of (100, 50) are placed at (164, 50).
    const NRECT placed(r.x + ox, r.y + oy, r.width, r.height);
    CWaitCursorScope wait;
    // Replacing clears the whole mask, so the whole mask is saved; adding and subtracting change
    // nothing outside the placed rectangle.
    if (t.undo)
        t.undo->PushSelectRect(mask, mode == kReplace ? NRECT(0, 0, mask.Width(), mask.Height()) : placed,
                               t.selectIndex, t.select->GetType(), NameFor(mode));
    t.select->SetType(CMangaSelect::kPixels);
    if (mode == kReplace)
        mask.Clear();
    TDrawMode8 m;
    // Replace can share the draw mode of add because the mask has just been cleared.
    m.mode = mode == kSubtract ? 4 : 7;
    BltTile8To8Rect(m, mask, placed.x, placed.y, region, r.x, r.y, r.width, r.height);
    // A replace also changes pixels outside the placed rectangle, where the old selection was, so
    // it has its own refresh.
    if (mode == kReplace)
        RefreshSelectReplaced(t.view, t.select, placed.x, placed.y, placed.width, placed.height);
    else
        RefreshSelectRect(t.view, t.select, placed.x, placed.y, placed.width, placed.height);
    t.select->GetAnts().Build(mask);
}

} // namespace

bool AutoSelectGapMerged(IMangaInput* event, int x, int y, CMangaLayer* /*layer*/, CImageTile8& region, int variant,
                         bool refer, TProgressFunc progress)
{
    TRegionTarget t;
    if (variant != 1 || !FindRegionTarget(event, t))
        return false;
    CMangaEngine& engine = *t.engine;
    if (x < 0 || y < 0 || x >= engine.GetWidth() || y >= engine.GetHeight())
        return false;
    // The key is the rendered pixel under the click, so the point must have passed the canvas test
    // above first.
    const uint32_t key = engine.PickRenderedRaw(x, y);
    CImageTile8 barrier;
    if (!barrier.Resize(engine.GetWidth(), engine.GetHeight()))
        return false;
    CCancelWatch watch(progress);
    {
        CFillBenchStep step(kBenchBarrier);
        MakeMergedBarrier(engine, barrier, nullptr, key, t.control->wandTolerance, watch.Func());
    }
    // A barrier from a cancelled pass could be incomplete, and the fill would run through the
    // parts not yet drawn.
    if (watch.Cancelled())
        return false;
    // Selected pixels stop the region as line art does.
    if (refer && t.HasSelection()) {
        // The same draw mode as Apply uses for adding, so the selected pixels join the line art
        // already in the barrier.
        TDrawMode8 m;
        m.mode = 7;
        BltTile8To8(m, barrier, 0, 0, t.select->GetImage());
    }
    barrier.Compact();
    // The region is not sized here; SelectAuto resizes it to the canvas before the call.
    return FillGapClosing(x, y, nullptr, barrier, region, t.control->wandLeak);
}

bool AutoSelectGapLayer(IMangaInput* event, int x, int y, CMangaLayer* layer, const NRECT* clip,
                        CImageTile8& region, int variant)
{
    // Only the tool settings are read from this target; the layer is the one passed in.
    TRegionTarget t;
    if (variant != 1 || !layer || !FindRegionTarget(event, t))
        return false;
    CImageTile8 barrier;
    {
        CFillBenchStep step(kBenchBarrier);
        if (!MakeLayerBarrierLocal(*layer, barrier, x, y, t.control->wandTolerance))
            return false;
    }
    return FillGapClosing(x, y, clip, barrier, region, t.control->wandLeak);
}

void SelectAuto(IMangaInput* event, int x, int y, int mode, int extend, TProgressFunc progress)
{
    if (mode < kReplace || mode > kSubtract || CMangaEngine::RefusedWhileBusy())
        return;
    CBusyScope busy;
    TRegionTarget t;
    if (!FindRegionTarget(event, t) || !t.layer || !t.select)
        return;
    const CMangaControl& control = *t.control;
    CImageTile8 region;
    int sx = x, sy = y, ox = 0, oy = 0;
    CProgressFrame frame(true);
    // The stages get watch.Func() instead of progress, so that a refusal is still known at the
    // test before Apply. With a null progress the function is null too, and the search cannot be
    // cancelled.
    CCancelWatch watch(progress);
    // Stays false for a wandType other than 0 or 1, which ends the command without a change.
    bool found = false;
    if (control.wandType == 0) {
        if (control.wandLeak == 0) {
            found = FindOnMerged(t, region, x, y);
        } else {
            // A click inside the selection must not be walled in by it.
            const bool refer = control.wandRef != 0 && t.select->GetImage().GetPixel(x, y) == 0;
            found = region.Resize(t.engine->GetWidth(), t.engine->GetHeight()) &&
                    AutoSelectGapMerged(event, x, y, t.layer, region, 1, refer, watch.Func());
        }
    } else if (control.wandType == 1) {
        // Moves the click into layer coordinates: with the layer at (100, 50), canvas point (130,
        // 70) becomes (30, 20). Apply adds the same offset back.
        ox = t.layer->OffsetX();
        oy = t.layer->OffsetY();
        sx = x - ox;
        sy = y - oy;
        if (control.wandLeak == 0) {
            found = FindOnLayer(t, region, sx, sy, watch.Func());
        } else {
            // The plane is needed here only for its size. A layer of none of the three depths
            // leaves it null and finds nothing.
            const CImageBase* plane = t.layer->Is32bpp()  ? static_cast<const CImageBase*>(&t.layer->GetTile32())
                                      : t.layer->Is8bpp() ? static_cast<const CImageBase*>(&t.layer->GetTile8())
                                      : t.layer->Is1bpp() ? static_cast<const CImageBase*>(&t.layer->GetTile1())
                                                          : nullptr;
            found = plane && region.Resize(plane->Width(), plane->Height()) &&
                    AutoSelectGapLayer(event, sx, sy, t.layer, nullptr, region, 1);
        }
    }
    // Works on the region alone, before it meets the selection, so pixels selected earlier are not
    // grown or shrunk with it. The shrink radius is positive: -3 shrinks by 3.
    const int e = ClampExtend(extend);
    if (found && e > 0)
        found = ExtendMask8(region, e, watch.Func());
    else if (found && e < 0)
        found = ShrinkMask8(region, -e, watch.Func());
    // Up to here only the region has changed, so leaving now keeps both the selection and the undo
    // history as they were.
    if (!found || watch.Cancelled())
        return;
    // No cancel is tested after this point, so the offer to cancel ends before the selection
    // starts to change.
    DisableProgressCancel();
    if (control.wandAntiAlias)
        SmoothMaskEdges(region, region.TileBounds());
    Apply(t, region, ox, oy, mode);
}

} // namespace reru
