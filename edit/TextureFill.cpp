/*
 * Covers part of one raster layer with a pattern in a fixed order: find the target, work out the
 * area in layer coordinates, record undo, run the workers, compact the area, refresh the view.
 * Undo record, workers, compaction and refresh all take the same rectangle, so it is settled
 * before the first of them. The workers come from one file-wide pointer, with a set that draws
 * nothing standing in while it is null.
 */
#include "edit/TextureFill.h"

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/RegionTarget.h"
#include "filters/engine/FilterTextureInfo.h"
#include "imaging/MangaSystem.h"
#include "image/Dither.h"
#include "view/MangaView.h"

namespace reru {

namespace {

ITextureFillWorkers& DefaultWorkers()
{
    static ITextureFillWorkers none;
    return none;
}

ITextureFillWorkers* g_workers = nullptr;

ITextureFillWorkers& Workers() { return g_workers ? *g_workers : DefaultWorkers(); }

} // namespace

// The result is null when the default set was in place; passing that null back later restores it.
ITextureFillWorkers* InstallTextureFillWorkers(ITextureFillWorkers* workers)
{
    ITextureFillWorkers* old = g_workers;
    g_workers = workers;
    return old;
}

void FillTexture(IMangaInput* event, const CImageTile32* pattern32, const CImageTile8* pattern8,
                 const CImageTile1* pattern1, TFilterTextureInfo& info, const std::string& name)
{
    if (CMangaEngine::RefusedWhileBusy())
        return;
    TRegionTarget t;
    if (!FindDocument(event, t) || !t.layer)
        return;

    // The selection's tile bounds, or the canvas without a selection, in
    // layer coordinates.
    const CImageTile8* mask = t.select ? &t.select->GetImage() : nullptr;
    NRECT area = mask ? mask->TileBounds() : NRECT();
    // Bounds equal to a default NRECT count as no selection: the area becomes the full size and
    // the mask is dropped.
    if (area == NRECT()) {
        area = mask ? NRECT(0, 0, mask->Width(), mask->Height())
                    : NRECT(0, 0, t.engine->GetWidth(), t.engine->GetHeight());
        mask = nullptr;
    }
    // With a layer offset of 100, canvas column 300 becomes layer column 200, and a full-canvas
    // area starts at -100. The mask stays in canvas coordinates, so the workers need the offsets
    // in info to line the two up.
    area.x -= t.layer->OffsetX();
    area.y -= t.layer->OffsetY();
    info.maskOffsetX = t.layer->OffsetX();
    info.maskOffsetY = t.layer->OffsetY();
    // Tested after the offsets are stored, so info is changed even when the layer is refused.
    if (!t.layer->Visible() || t.layer->Locked())
        return;

    CImageTile32* dst32 = nullptr;
    CImageTile8* dst8 = nullptr;
    CImageTile1* dst1 = nullptr;
    // One destination pointer is set and the other two stay null. The undo record has to be taken
    // here, before a worker changes the pixels.
    switch (t.layer->Type()) {
    case CMangaLayer::k32bpp:
        dst32 = &t.layer->GetTile32();
        if (t.undo)
            t.undo->PushRect32(*dst32, area, t.layerIndex, name);
        break;
    case CMangaLayer::k8bpp:
        dst8 = &t.layer->GetTile8();
        if (t.undo)
            t.undo->PushRect8(*dst8, area, t.layerIndex, name);
        break;
    case CMangaLayer::k1bpp:
        dst1 = &t.layer->GetTile1();
        if (t.undo)
            t.undo->PushRect1(*dst1, area, t.layerIndex, name);
        break;
    default:
        return;
    }

    static const CDither kNoDither;
    const CMangaSystem* system = t.engine->GetSystem();
    const CDither& dither = system ? system->GetDither() : kNoDither;
    ITextureFillWorkers& workers = Workers();
    // The three tests are independent: with several patterns given, the 32-bit one is drawn first
    // and the 1-bit one last, each on what the former left.
    if (pattern32)
        workers.FillTextureTiles32(dst32, dst8, dst1, mask, *pattern32, area, pattern32->Width(),
                                   pattern32->Height(), dither, info);
    if (pattern8)
        workers.FillTextureTiles8(dst32, dst8, dst1, mask, *pattern8, area, pattern8->Width(),
                                  pattern8->Height(), dither, info);
    if (pattern1)
        workers.FillTextureTiles1(dst32, dst8, dst1, mask, *pattern1, area, pattern1->Width(),
                                  pattern1->Height(), dither, info);
    if (dst32)
        dst32->CompactArea(area.x, area.y, area.width, area.height);
    else if (dst8)
        dst8->CompactArea(area.x, area.y, area.width, area.height);
    else if (dst1)
        dst1->CompactArea(area.x, area.y, area.width, area.height);
    RefreshLayerRect(t.view, t.layer, area);
}

} // namespace reru
