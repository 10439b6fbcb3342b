/*
 * Fills or clears layer pixels through the selection mask, or over the whole plane when nothing is
 * selected. A command first gathers its target, then records the area for undo, changes the
 * pixels, compacts the plane and refreshes the view; the record has to precede the change because
 * it reads the old pixels. Masks are in canvas coordinates and planes in layer coordinates, so
 * each masked step carries a rectangle in both, joined by ToLayer.
 */
#include "edit/SelectionFill.h"

#include <algorithm>
#include <vector>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/CommandTarget.h"
#include "edit/EditFrame.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/FillInfo.h"
#include "image/MaskGrow.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// The single-layer commands return this once they accept the target, even where the layer's kind
// has no pixels for them to change; 0 means they refused.
constexpr uint32_t kRefresh = 0x221;

// What a fill or clear works on: the current layer, or one layer of the
// selected ones, and the selection mask when it selects anything.
struct TAreaTarget {
    TCommandTarget command;
    CMangaLayer* layer = nullptr;
    int index = -1;
    // Null stands for no selection. Fill and clear then take the whole plane, while the border
    // fill refuses. The pointer leads to the engine's own mask, so work that alters a mask has to
    // use a copy.
    const CImageTile8* selection = nullptr;
};

const CImageTile8* PresentSelection(const CMangaEngine& engine)
{
    // A mask without content counts as no selection, so a fill covers the layer instead of
    // painting nothing.
    const CMangaSelect* select = engine.GetSelects().ActiveItem();
    return select && select->GetImage().HasContent() ? &select->GetImage() : nullptr;
}

// The current layer when it is visible and unlocked; with refuseDuringDrag, not
// while a pointer press is held either.
bool FindCurrent(IMangaInput* event, bool refuseDuringDrag, TAreaTarget& t)
{
    // The handler is asked about the pointer only after FindCommandTarget has accepted it.
    if (!FindCommandTarget(event, t.command) || (refuseDuringDrag && event->IsPressed()))
        return false;
    CMangaEngine& engine = *t.command.engine;
    t.index = engine.GetLayers().ActiveIndex();
    t.layer = engine.GetLayer(t.index);
    t.selection = PresentSelection(engine);
    // The target's fields are already filled when this yields false, and the layer may then be
    // null, so callers must not use them.
    return t.layer && t.layer->Visible() && !t.layer->Locked();
}

NRECT ToLayer(const NRECT& canvas, const CMangaLayer& layer)
{
    // The size stays and only the origin moves: canvas x = 100 on a layer with offset 30 is layer
    // x = 70, and with offset -20 it is 120.
    return NRECT(canvas.x - layer.OffsetX(), canvas.y - layer.OffsetY(), canvas.width, canvas.height);
}

// The depth's rectangle record of the layer before its pixels change.
void PushArea(CMangaUndo& undo, CMangaLayer& layer, int index, const NRECT& rect, const char* name)
{
    // The rectangle is in layer coordinates. Kinds without a case here get no undo record, so
    // callers must not change the pixels of such a layer on the strength of this call.
    switch (layer.Type()) {
    case CMangaLayer::k32bpp: undo.PushRect32(layer.GetTile32(), rect, index, name); break;
    case CMangaLayer::k8bpp: undo.PushRect8(layer.GetTile8(), rect, index, name); break;
    case CMangaLayer::k1bpp: undo.PushRect1(layer.GetTile1(), rect, index, name); break;
    default: break;
    }
}

void CompactArea(CMangaLayer& layer, const NRECT& rect)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp: layer.GetTile32().CompactArea(rect.x, rect.y, rect.width, rect.height); break;
    case CMangaLayer::k8bpp: layer.GetTile8().CompactArea(rect.x, rect.y, rect.width, rect.height); break;
    case CMangaLayer::k1bpp: layer.GetTile1().CompactArea(rect.x, rect.y, rect.width, rect.height); break;
    default: break;
    }
}

// The mask's rectangle `from` (canvas) blitted at `to` (layer coordinates)
// onto the layer's plane under the record of its depth.
struct TDepthModes {
    TDrawMode m32;
    TDrawMode8 m8;
    TDrawMode1 m1;
};

// The copied size comes from `from`; of `to` only the corner is used. Callers set up all three
// records because the depth is first looked at here.
void BlitByDepth(CMangaLayer& layer, const CImageTile8& mask, const NRECT& from, const NRECT& to, TDepthModes& m)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        BltTileMask8To32Rect(m.m32, layer.GetTile32(), to.x, to.y, mask, from.x, from.y, from.width, from.height);
        break;
    case CMangaLayer::k8bpp:
        BltTile8To8Rect(m.m8, layer.GetTile8(), to.x, to.y, mask, from.x, from.y, from.width, from.height);
        break;
    case CMangaLayer::k1bpp:
        BltTile8To1Rect(m.m1, layer.GetTile1(), to.x, to.y, mask, from.x, from.y, from.width, from.height);
        break;
    default:
        break;
    }
}

// The colour painted through the mask: protect alpha keeps a 32-bit pixel's
// alpha when asked, 8-bit layers take the colour's darkness, 1-bit layers
// ink where the mask is 128 or more.
void PaintThrough(CMangaLayer& layer, const CImageTile8& mask, const NRECT& from, const NRECT& to, uint32_t colour,
                  bool keepAlpha)
{
    TDepthModes m;
    m.m32.mode = keepAlpha ? 6 : 39;
    m.m32.color = colour;
    m.m8.mode = 25;
    m.m8.value = LumaDarkness(colour);
    // No colour is set for this depth: a 1-bit layer gets ink whatever colour was asked for.
    m.m1.mode = 2;
    BlitByDepth(layer, mask, from, to, m);
}

// What the selection selects erased: alpha, values, or bits where it is 128
// or more.
void EraseThrough(CMangaLayer& layer, const CImageTile8& mask, const NRECT& from, const NRECT& to)
{
    TDepthModes m;
    // These are the modes that ApplyMask uses without keep, so clearing an area and lifting it out
    // agree on what is removed; change them together.
    m.m32.mode = 30;
    m.m8.mode = 4;
    m.m1.mode = 4;
    BlitByDepth(layer, mask, from, to, m);
}

// The whole plane's tile bounds, and the plane emptied.
NRECT PlaneTileBounds(const CMangaLayer& layer)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp: return layer.GetTile32().TileBounds();
    case CMangaLayer::k8bpp: return layer.GetTile8().TileBounds();
    case CMangaLayer::k1bpp: return layer.GetTile1().TileBounds();
    default: return NRECT();
    }
}

// Pass with64 only when the caller's undo record covers 64-bit pixels, which PushArea does not
// record.
void ClearPlane(CMangaLayer& layer, bool with64)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp: layer.GetTile32().Clear(); break;
    case CMangaLayer::k8bpp: layer.GetTile8().Clear(); break;
    case CMangaLayer::k1bpp: layer.GetTile1().Clear(); break;
    case CMangaLayer::k64bpp:
        if (with64)
            layer.GetTile64().Clear();
        break;
    default: break;
    }
}

// Erases the selected area of one layer and refreshes what changed.
void EraseSelected(const TCommandTarget& c, CMangaLayer& layer, const CImageTile8& selection)
{
    // Makes no undo record and does not test for hidden or locked layers; the caller has done both
    // by now.
    const NRECT b = selection.TileBounds();
    const NRECT r = ToLayer(b, layer);
    EraseThrough(layer, selection, b, r);
    CompactArea(layer, r);
    RefreshLayerRect(c.view, &layer, r);
}

// The band of the border fill: a canvas-sized mask.
bool BorderBand(const CImageTile8& selection, int position, int width, bool round, TProgressFunc progress,
                CImageTile8& band)
{
    CImageTile8 inner;
    // Both start as copies of the selection, and the band is the outer one minus the inner one.
    // Whichever copy a position leaves alone keeps the selection's own edge as that side of the
    // band.
    if (!band.Copy(selection) || !inner.Copy(selection))
        return false;
    auto grow = [&](CImageTile8& mask, int r) {
        return round ? ExtendMaskRound8(mask, r, progress) : ExtendMask8(mask, r, progress);
    };
    auto shrink = [&](CImageTile8& mask, int r) {
        return round ? ShrinkMaskRound8(mask, r, progress) : ShrinkMask8(mask, r, progress);
    };
    bool ok = false;
    switch (position) {
    case kBorderInside: ok = shrink(inner, width); break;
    case kBorderOutside: ok = grow(band, width); break;
    // The width is split with the odd pixel outside: 5 grows by 3 and shrinks by 2, and the two
    // parts always add up to the width.
    case kBorderOnEdge: ok = grow(band, (width + 1) / 2) && shrink(inner, width / 2); break;
    default: return false;
    }
    if (!ok)
        return false;
    // Takes the inner mask out of the band. With position inside and width 5, only the selected
    // pixels that the shrink by 5 removed remain.
    TDrawMode8 m;
    m.mode = 4;
    BltTile8To8(m, band, 0, 0, inner);
    band.Compact();
    return true;
}

} // namespace

// Indices come out in ascending list order.
std::vector<int> SelectedLayerIndices(const class_array_sel<CMangaLayer, 1024>& layers)
{
    std::vector<int> indices;
    for (int i = 0; i < layers.Count(); ++i)
        if (layers.IsSelected(i))
            indices.push_back(i);
    return indices;
}

uint32_t FillSelected(IMangaInput* event, uint32_t colour)
{
    static constexpr const char* kName = "Fill (Selected)";
    TAreaTarget t;
    if (!FindCurrent(event, true, t))
        return 0;
    CMangaLayer& layer = *t.layer;
    CMangaUndo& undo = *t.command.undo;
    NRECT r;
    if (t.selection) {
        const NRECT b = t.selection->TileBounds();
        // Bounds, record, paint and compacting all use this one rectangle, so what is recorded is
        // what may change.
        r = ToLayer(b, layer);
        PushArea(undo, layer, t.index, r, kName);
        PaintThrough(layer, *t.selection, b, r, colour, layer.ProtectAlpha());
        CompactArea(layer, r);
    } else {
        switch (layer.Type()) {
        case CMangaLayer::k32bpp: {
            CImageTile32& plane = layer.GetTile32();
            // Already in layer coordinates, so there is no offset to apply; parts of the plane
            // that lie outside the canvas are filled too.
            r = NRECT(0, 0, plane.Width(), plane.Height());
            PushArea(undo, layer, t.index, r, kName);
            if (layer.ProtectAlpha()) {
                // Every pixel takes the colour and keeps its alpha.
                TFillInfo32 f;
                f.mode = 1;
                f.color = colour;
                plane.FillRectEx(f, r.x, r.y, r.width, r.height);
                plane.Compact();
            } else {
                plane.Fill(colour);
            }
            break;
        }
        case CMangaLayer::k8bpp:
            r = NRECT(0, 0, layer.GetTile8().Width(), layer.GetTile8().Height());
            PushArea(undo, layer, t.index, r, kName);
            layer.GetTile8().Fill(LumaDarkness(colour));
            break;
        case CMangaLayer::k1bpp:
            r = NRECT(0, 0, layer.GetTile1().Width(), layer.GetTile1().Height());
            PushArea(undo, layer, t.index, r, kName);
            // As in the masked paint, the colour plays no part at this depth.
            layer.GetTile1().Fill(1);
            break;
        default:
            break;
        }
    }
    // For other kinds r is not a painted area, so there is nothing to refresh.
    if (layer.IsRaster())
        RefreshLayerRect(t.command.view, &layer, r);
    return kRefresh;
}

uint32_t FillSelectedForeColor(IMangaInput* event)
{
    // Tests the handler itself, as it is used here before FillSelected gets to look at it.
    const CMangaControl* control = event ? event->GetControl() : nullptr;
    if (!control)
        return 0;
    return FillSelected(event, control->foreColor);
}

uint32_t FillBorder(IMangaInput* event, uint32_t colour, int position, int width, bool round,
                    TProgressFunc progress)
{
    static constexpr const char* kName = "Fill (Border)";
    TAreaTarget t;
    if (!FindCurrent(event, false, t) || t.layer->IsVector() || !t.selection)
        return 0;
    // The range test relies on the outside position lying between the inside and on-edge
    // constants.
    if (width < 1 || position < kBorderInside || position > kBorderOnEdge)
        return 0;
    CMangaLayer& layer = *t.layer;
    if (!layer.IsRaster())
        return kRefresh;
    // A width the grow cannot reach, or a cancel, changes nothing.
    CImageTile8 band;
    {
        CWaitCursorScope wait;
        if (!BorderBand(*t.selection, position, width, round, progress, band))
            return 0;
    }
    // Taken from the band, not the selection: a band grown outwards reaches past the selection,
    // and a record of the selection's bounds would miss those pixels.
    const NRECT b = band.TileBounds();
    const NRECT r = ToLayer(b, layer);
    PushArea(*t.command.undo, layer, t.index, r, kName);
    // The band is painted as it is; protect alpha is not asked here.
    PaintThrough(layer, band, b, r, colour, false);
    CompactArea(layer, r);
    RefreshLayerRect(t.command.view, &layer, r);
    return kRefresh;
}

uint32_t ClearSelected(IMangaInput* event)
{
    static constexpr const char* kName = "Clear (Selected)";
    TAreaTarget t;
    if (!FindCurrent(event, false, t))
        return 0;
    CMangaLayer& layer = *t.layer;
    if (!layer.IsRaster())
        return kRefresh;
    if (t.selection) {
        // The record is made here because EraseSelected makes none.
        PushArea(*t.command.undo, layer, t.index, ToLayer(t.selection->TileBounds(), layer), kName);
        EraseSelected(t.command, layer, *t.selection);
    } else {
        // Only the plane's tile bounds are recorded, not its full size.
        PushArea(*t.command.undo, layer, t.index, PlaneTileBounds(layer), kName);
        ClearPlane(layer, false);
        RefreshLayerPixels(t.command.view, &layer);
    }
    return kRefresh;
}

uint32_t ClearSelectedLayers(IMangaInput* event)
{
    TCommandTarget c;
    if (!FindCommandTarget(event, c))
        return 0;
    CMangaEngine& engine = *c.engine;
    const std::vector<int> selected = SelectedLayerIndices(engine.GetLayers());
    if (selected.empty())
        return 0;
    // One record of all the selected layers, made before the loop, so that a single undo brings
    // them all back. It also lists hidden and locked layers, which the loop then skips.
    c.undo->PushLayerList(engine, std::vector<int32_t>(selected.begin(), selected.end()), "Clear (Selected)");
    const CImageTile8* selection = PresentSelection(engine);
    for (int i : selected) {
        CMangaLayer& layer = *engine.GetLayer(i);
        if (!layer.Visible() || layer.Locked())
            continue;
        // The one mask serves all the layers; EraseSelected shifts it by each layer's own offset.
        // A 64-bit layer is cleared only when there is no selection, since the masked erase has no
        // case for that depth.
        if (selection) {
            if (layer.IsRaster())
                EraseSelected(c, layer, *selection);
        } else if (layer.IsRaster() || layer.Is64bpp()) {
            ClearPlane(layer, true);
            RefreshLayerPixels(c.view, &layer);
        }
    }
    return 0;
}

uint32_t ClearSelectedCommand(IMangaInput* event)
{
    TCommandTarget c;
    // The press is tested here because neither command called below refuses a drag.
    if (!FindCommandTarget(event, c) || event->IsPressed())
        return 0;
    // With fewer than two layers selected the current layer is cleared, whether or not it is the
    // selected one.
    if (c.engine->GetLayers().SelectedCount() < 2)
        return ClearSelected(event);
    return ClearSelectedLayers(event);
}

} // namespace reru
