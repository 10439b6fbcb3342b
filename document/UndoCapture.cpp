/*
 * Gathers the state that undo records keep: a packed layer, pixel copies, per-layer lists, a
 * mask's index and an overlay item's geometry. Results come back as new values or go into the
 * record passed in, and nothing is kept between calls. The three list functions walk the layers by
 * the same index, so entry i of each describes one layer as long as the stack does not change
 * between the calls.
 */
#include "document/UndoCapture.h"

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaSelect.h"
#include "document/UndoData.h"

namespace reru {

std::unique_ptr<CMangaLayerPacked> PackLayer(const CMangaLayer& layer, int32_t method)
{
    auto packed = std::make_unique<CMangaLayerPacked>(method);
    // A failed capture is destroyed on return, so the caller never holds a partial pack.
    if (!packed->Capture(layer, layer.GetEngine()))
        return nullptr;
    return packed;
}

void CopyLayerArea(const CMangaLayer& layer, const NRECT& rect, TUndoData& record)
{
    // At most one of the three pixel fields is replaced; a layer of another type leaves the record
    // as it was.
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        record.pixels32 = CopyArea(layer.GetTile32(), rect);
        break;
    case CMangaLayer::k8bpp:
        record.pixels8 = CopyArea(layer.GetTile8(), rect);
        break;
    case CMangaLayer::k1bpp:
        record.pixels1 = CopyArea(layer.GetTile1(), rect);
        break;
    default:
        break;
    }
}

std::vector<int32_t> LayerIds(const CMangaEngine& engine)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < engine.GetLayers().Count(); ++i)
        ids.push_back(engine.GetLayer(i)->GetId());
    return ids;
}

std::vector<int32_t> LayerParentIds(const CMangaEngine& engine)
{
    std::vector<int32_t> parents;
    for (int i = 0; i < engine.GetLayers().Count(); ++i)
        parents.push_back(engine.GetLayer(i)->GetParentId());
    return parents;
}

std::vector<int32_t> LayerGroups(const CMangaEngine& engine)
{
    std::vector<int32_t> groups;
    for (int i = 0; i < engine.GetLayers().Count(); ++i)
        groups.push_back(engine.GetLayer(i)->GetGroup());
    return groups;
}

int32_t SelectIndexOf(const CMangaSelect& selection)
{
    // Masks are matched by address, not by content. Since 0 is also the first mask's index, the
    // result cannot tell the two cases apart.
    if (const CMangaEngine* engine = selection.GetEngine())
        for (int i = 0; i < engine->GetSelects().Count(); ++i)
            if (engine->GetSelects().Get(i) == &selection)
                return i;
    return 0;
}

void KeepOverlayItem(const CMangaLayerOverlayData& item, TUndoData& record)
{
    const CMangaLayerOverlayProp& p = item.GetProp();
    record.c = item.GetKind();
    record.e = int32_t(p.colour);
    // Cleared first because no kind fills everything: a polygon sets only params[0], and the other
    // slots must not keep an earlier item's numbers.
    record.params.fill(0.0);
    record.points.clear();
    switch (item.GetKind()) {
    case CMangaLayerOverlayData::kBitmap:
        record.params = {p.x, p.y, p.mulx, p.muly, p.rot};
        break;
    case CMangaLayerOverlayData::kFrameRect:
        record.params = {p.x0, p.y0, p.x1, p.y1, double(p.fw)};
        break;
    case CMangaLayerOverlayData::kFramePoly:
        record.params[0] = double(p.fw);
        record.points = p.points;
        break;
    default:
        break;
    }
}

} // namespace reru
