/*
 * Carries out the selection commands, from clearing, inverting and growing to picking up a layer's
 * pixels and cropping the canvas. The usual path finds the active selection, saves its mask for
 * undo, edits the mask in place, then rebuilds the ants, sets the selection type and refreshes the
 * view. Saving comes first because the edit overwrites the only copy. ChangeByRadius differs: it
 * keeps its own copy and records the step only after success. TrimToSelection records nothing
 * itself and leaves the canvas to the engine's CropCanvas.
 */
#include "edit/SelectCommands.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/EditFrame.h"
#include "edit/SelectTarget.h"
#include "filters/engine/GaussBlur.h"
#include "foundation/WaitCursor.h"
#include "image/InvertTiles.h"
#include "image/MaskGrow.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// The busy test of the commands that have one, and the selection they act on.
bool Begin(IMangaInput* event, TSelectTarget& t)
{
    // The busy test comes first, so a refused command never looks up its target.
    return !CMangaEngine::RefusedWhileBusy() && FindSelection(event, t);
}

void RefreshOver(const TSelectTarget& t, const NRECT& r)
{
    RefreshSelectRect(t.view, t.select, r.x, r.y, r.width, r.height);
}

// Grow or shrink through one of the mask operations. The mask is saved
// first and recorded only once the operation has finished: a cancelled round
// operation leaves no undo step and no refresh behind.
void ChangeByRadius(IMangaInput* event, int radius, bool round, TProgressFunc progress, bool grow)
{
    if (radius < 1 || radius > kMaxMaskRadius)
        return;
    TSelectTarget t;
    if (!Begin(event, t))
        return;
    CBusyScope busy;
    CImageTile8& mask = t.select->GetImage();
    // Taken before the operation because a shrunk mask covers less than it did: the area it gave
    // up must be redrawn too. Growing uses the new bounds instead.
    const NRECT before = mask.TileBounds();
    const int32_t kind = t.select->GetType();
    CImageTile8 saved;
    // If the copy fails the mask is left alone, since the change could not be undone. Without an
    // undo history no copy is made.
    if (t.undo && !saved.Copy(mask))
        return;
    bool done;
    if (grow)
        done = round ? ExtendMaskRound8(mask, radius, progress) : ExtendMask8(mask, radius, progress);
    else
        done = round ? ShrinkMaskRound8(mask, radius, progress) : ShrinkMask8(mask, radius, progress);
    if (!done)
        return;
    // The step gets the saved copy, as the mask already holds the result by now.
    if (t.undo)
        t.undo->PushSelectRect(saved, t.WholeMask(), t.selectIndex, kind, grow ? "Select (Extend)" : "Select (Shrink)");
    t.select->GetAnts().Build(mask);
    t.select->SetType(CMangaSelect::kPixels);
    RefreshOver(t, grow ? mask.TileBounds() : before);
}

// The selection values a layer plane gives, placed at its offset: for every
// canvas pixel the value of the plane pixel under it (0 off the plane), and
// the mask raised to it. Tiles of the mask whose plane area is one value
// throughout are worked whole.
template <class TPlane, class TValue>
void RaiseToPlane(CImageTile8& mask, const TPlane& plane, int ox, int oy, TValue value)
{
    // Also divides plane coordinates below, so a plane must have the same tile size as the mask.
    constexpr int S = CImageTile8::kTileSize;
    for (int r = 0; r < mask.TileCountY(); ++r) {
        for (int c = 0; c < mask.TileCountX(); ++c) {
            const int x0 = c * S, y0 = r * S;
            // Tiles at the right and bottom edges can be cut short: if S were 64, a mask 100 wide
            // would have a second column of w = 36.
            const int w = std::min(S, mask.Width() - x0), h = std::min(S, mask.Height() - y0);
            // The plane area under this mask tile, in plane coordinates.
            const int64_t lx0 = int64_t(x0) - ox, ly0 = int64_t(y0) - oy;
            // The last pixel, inclusive. With x0 = 128, ox = 100 and w = 64 the area runs from 28
            // to 91. The 64-bit type keeps extreme offsets from overflowing.
            const int64_t lx1 = lx0 + w - 1, ly1 = ly0 + h - 1;
            // Off the plane the value is 0, which raises nothing.
            if (lx1 < 0 || ly1 < 0 || lx0 >= plane.Width() || ly0 >= plane.Height())
                continue;
            const bool inside = lx0 >= 0 && ly0 >= 0 && lx1 < plane.Width() && ly1 < plane.Height();
            bool uniform = true, seen = false;
            typename TPlane::Pixel fill{}, first{};
            // Visits the plane tiles under the area, limited to the plane. An offset that is no
            // multiple of S makes a mask tile straddle up to four of them: 28 to 91 with S = 64
            // touches columns 0 and 1.
            for (int64_t tr = std::max<int64_t>(ly0, 0) / S; uniform && tr <= std::min<int64_t>(ly1, plane.Height() - 1) / S; ++tr)
                for (int64_t tc = std::max<int64_t>(lx0, 0) / S; uniform && tc <= std::min<int64_t>(lx1, plane.Width() - 1) / S; ++tc) {
                    // A tile with pixels of its own, or a second fill value, ends the shortcut.
                    // Otherwise fill is the one value that the whole tile shares.
                    if (plane.GetTileOrFill(int(tc), int(tr), fill) || (seen && fill != first)) {
                        uniform = false;
                        break;
                    }
                    first = fill;
                    seen = true;
                }
            if (uniform && seen) {
                const uint8_t v = value(first);
                // Holds for a partly covered tile as well, because the rest of it lies off the
                // plane and counts as 0.
                if (v == 0)
                    continue;
                uint8_t maskFill = 0;
                // Filling whole needs the mask tile to be uniform too, or its higher pixels would
                // be lost, and the plane to cover all of it. Failing either, the pixel loop below
                // does the work.
                if (inside && !mask.GetTileOrFill(c, r, maskFill)) {
                    mask.FillTile(c, r, std::max(maskFill, v));
                    continue;
                }
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t v = value(plane.GetPixel(int(lx0 + x), int(ly0 + y)));
                    // Only a higher value is written: 200 replaces 120, but 120 leaves 200 as it
                    // is.
                    if (v != 0 && v > mask.GetPixel(x0 + x, y0 + y))
                        mask.SetPixel(x0 + x, y0 + y, v);
                }
        }
    }
}

// Alpha is the top byte, so 0x80FF0000 gives 128 and a translucent pixel becomes partly selected.
uint8_t AlphaOf(uint32_t p) { return uint8_t(p >> 24); }
uint8_t ValueOf(uint8_t p) { return p; }
// One-bit pixels have no middle values; a set one selects fully.
uint8_t BitOf(uint8_t p) { return p ? 255 : 0; }

} // namespace

void SelectClear(IMangaInput* event)
{
    TSelectTarget t;
    if (!Begin(event, t))
        return;
    t.Push(t.WholeMask(), "Select (Clear)");
    t.select->Clear();
    t.select->SetType(CMangaSelect::kNone);
    RefreshSelectCleared(t.view, t.select);
}

void SelectAll(IMangaInput* event)
{
    TSelectTarget t;
    if (!Begin(event, t))
        return;
    t.Push(t.WholeMask(), "Select (All)");
    CImageTile8& mask = t.select->GetImage();
    mask.Fill(255);
    // The outline of a full mask is its own rectangle, so the ants are set from that and not built
    // from the pixels.
    t.select->GetAnts().SetRect(mask);
    t.select->SetType(CMangaSelect::kAll);
    RefreshSelectFilled(t.view, t.select);
}

void SelectInverse(IMangaInput* event)
{
    TSelectTarget t;
    if (!Begin(event, t))
        return;
    t.Push(t.WholeMask(), "Select (Inverse)");
    CImageTile8& mask = t.select->GetImage();
    InvertTiles8(mask, 3, 0);
    t.select->GetAnts().Build(mask);
    t.select->SetType(CMangaSelect::kPixels);
    // Inverting selects what lay outside the old bounds, so the whole mask is refreshed.
    RefreshOver(t, t.WholeMask());
}

void SelectExtend(IMangaInput* event, int radius, bool round, TProgressFunc progress)
{
    ChangeByRadius(event, radius, round, progress, true);
}

void SelectShrink(IMangaInput* event, int radius, bool round, TProgressFunc progress)
{
    ChangeByRadius(event, radius, round, progress, false);
}

void SelectGauss(IMangaInput* event, int radius, TProgressFunc progress)
{
    if (radius < 1)
        return;
    TSelectTarget t;
    if (!Begin(event, t))
        return;
    CBusyScope busy;
    // Recorded before the filter runs, so undo can bring the mask back whatever state the filter
    // leaves it in.
    t.Push(t.WholeMask(), "Select (Gauss)");
    CImageTile8& mask = t.select->GetImage();
    CFilterInfo info;
    info.Setup8(mask, 0, 0, nullptr, progress);
    FilterGauss8(info, mask, double(radius));
    t.select->GetAnts().Build(mask);
    t.select->SetType(CMangaSelect::kPixels);
    RefreshOver(t, mask.TileBounds());
}

void SelectToRect(IMangaInput* event)
{
    TSelectTarget t;
    if (!FindSelection(event, t))
        return;
    t.Push(t.WholeMask(), "Select (to Rect)");
    CImageTile8& mask = t.select->GetImage();
    // Measured before Clear, which would leave nothing to measure.
    const NRECT r = mask.ContentBounds();
    mask.Clear();
    if (r.width > 0 && r.height > 0)
        FillMaskRect(mask, r.x, r.y, r.width, r.height, 255, 255);
    t.select->GetAnts().SetRect(mask, r.x, r.y, r.width, r.height);
    t.select->SetType(CMangaSelect::kRect);
    // The old content lay inside r and the new rectangle fills it, so r covers both.
    RefreshOver(t, r);
}

void SelectMove(IMangaInput* event, int dx, int dy)
{
    TSelectTarget t;
    if (!Begin(event, t))
        return;
    CWaitCursorScope wait;
    t.Push(t.WholeMask(), "Select (Move)");
    CImageTile8& mask = t.select->GetImage();
    // The mask is both source and destination of the move, so the pixels are drawn back from a
    // copy after it is cleared.
    CImageTile8 moved;
    if (!moved.Copy(mask))
        return;
    mask.Clear();
    CImageTile8::DrawRecord orMode;
    orMode.mode = 2;
    mask.BltEx(orMode, dx, dy, moved);
    mask.Compact();
    t.select->GetAnts().Build(mask);
    const NRECT r = mask.TileBounds();
    // The place the selection left has changed as well as the one it reached, hence the refresh
    // for a replaced selection.
    RefreshSelectReplaced(t.view, t.select, r.x, r.y, r.width, r.height);
}

void SelectPixels(IMangaInput* event, int layerIndex, int /*mode*/, bool add)
{
    TSelectTarget t;
    if (!FindSelection(event, t))
        return;
    const CMangaLayer* layer = t.engine->GetLayers().Get(layerIndex);
    // Refused before Push, so a missing or vector layer leaves no undo step.
    if (!layer || layer->IsVector())
        return;
    t.Push(t.WholeMask(), "Select Pixels");
    CImageTile8& mask = t.select->GetImage();
    const NRECT before = mask.TileBounds();
    // RaiseToPlane never lowers a pixel. With add the old selection therefore survives; without it
    // the mask starts at 0 and ends up with the layer's own values.
    if (!add)
        mask.Clear();
    // Layers sit at any pixel offset: the planes are placed exactly there.
    const int ox = layer->OffsetX(), oy = layer->OffsetY();
    switch (layer->Type()) {
    case CMangaLayer::kFolder: {
        CImageTile32 rendered;
        // A folder is rendered first, and the picture is laid on the mask at 0, 0 instead of at
        // the layer's offset.
        if (CMangaEngineRaster* raster = t.engine->GetRaster()) {
            raster->RenderLayer(rendered, *layer);
            RaiseToPlane(mask, rendered, 0, 0, AlphaOf);
        }
        break;
    }
    case CMangaLayer::k32bpp: RaiseToPlane(mask, layer->GetTile32(), ox, oy, AlphaOf); break;
    case CMangaLayer::k8bpp: RaiseToPlane(mask, layer->GetTile8(), ox, oy, ValueOf); break;
    case CMangaLayer::k1bpp: RaiseToPlane(mask, layer->GetTile1(), ox, oy, BitOf); break;
    default: break;
    }
    t.select->GetAnts().Build(mask);
    t.select->SetType(CMangaSelect::kPixels);
    // Without add, pixels selected earlier may now be empty, so the old bounds are redrawn along
    // with the new ones.
    NRECT r = before;
    r.Union(mask.TileBounds());
    RefreshOver(t, r);
}

void SelectRange(IMangaInput* event)
{
    TSelectTarget t;
    if (!Begin(event, t) || !t.control)
        return;
    CBusyScope busy;
    const uint32_t colour = t.control->GetForeColor();
    t.Push(t.WholeMask(), "Select (Range)");
    CImageTile8& mask = t.select->GetImage();
    mask.Clear();
    // The merged pixel must equal the foreground colour in every bit; there is no tolerance.
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            if (t.engine->GetMergedPixel(x, y) == colour)
                mask.SetPixel(x, y, 255);
    t.select->SetType(CMangaSelect::kPixels);
    t.select->UpdateAll();
    t.select->GetAnts().Build(mask);
    t.engine->ClearMergedCache();
    // The document's copy of the mask and the changed mark follow the mask as
    // after every other selection change.
    t.engine->TakeSelectBackup();
    t.select->MarkChanged();
}

bool TrimToSelection(IMangaInput* event, bool deleteCropped, TProgressFunc progress)
{
    TSelectTarget t;
    if (!Begin(event, t))
        return false;
    CBusyScope busy;
    // Kept by value, since the selection may be cleared before the crop uses it.
    const NRECT r = t.select->GetImage().ContentBounds();
    if (r.width <= 0 || r.height <= 0)
        return false;
    // A rectangular selection would cover the whole cropped canvas, so it is dropped; other types
    // are kept.
    if (t.select->GetType() == CMangaSelect::kRect)
        t.select->Clear();
    return t.engine->CropCanvas(r, deleteCropped, progress);
}

} // namespace reru
