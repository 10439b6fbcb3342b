// The floating state's preview: the put-down run on stand-ins of the layers it changes.

#include <cstring>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "view/FloatingDrop.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"

namespace reru {

namespace {

constexpr int kTile = CImageTile32::kTileSize;

uint64_t Bits(double v)
{
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The plane of the layer's kind, as (0, 0, width, height).
NRECT PlaneOf(const CMangaLayer& layer)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        return NRECT(0, 0, layer.GetTile32().Width(), layer.GetTile32().Height());
    case CMangaLayer::k8bpp:
        return NRECT(0, 0, layer.GetTile8().Width(), layer.GetTile8().Height());
    case CMangaLayer::k1bpp:
        return NRECT(0, 0, layer.GetTile1().Width(), layer.GetTile1().Height());
    default:
        return NRECT();
    }
}

// The tiles of a rectangle (whole tiles) copied from one plane into another of the same grid, in
// place of what they held.
template <class TTile>
void CopyTiles(TTile& to, const TTile& from, const NRECT& r)
{
    for (int row = r.y / kTile; row * kTile < r.y + r.height; ++row)
        for (int col = r.x / kTile; col * kTile < r.x + r.width; ++col) {
            to.DeleteTile(col, row);
            to.CopyTile(col, row, from, col, row);
        }
}

void CopyKindTiles(CMangaLayer& to, const CMangaLayer& from, const NRECT& r)
{
    switch (to.Type()) {
    case CMangaLayer::k32bpp:
        CopyTiles(to.GetTile32(), from.GetTile32(), r);
        break;
    case CMangaLayer::k8bpp:
        CopyTiles(to.GetTile8(), from.GetTile8(), r);
        break;
    case CMangaLayer::k1bpp:
        CopyTiles(to.GetTile1(), from.GetTile1(), r);
        break;
    default:
        break;
    }
}

} // namespace

void CMangaViewFloating::PreviewKey(int sampling, std::vector<uint64_t>& key) const
{
    key.clear();
    const CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    const auto add = [&key](uint64_t v) { key.push_back(v); };
    add(lifts_);
    add(moving_);
    add(active_);
    add(uint64_t(int64_t(mode_)));
    add(uint64_t(int64_t(rect_.x)));
    add(uint64_t(int64_t(rect_.y)));
    add(uint64_t(int64_t(rect_.width)));
    add(uint64_t(int64_t(rect_.height)));
    if (active_) {
        add(uint64_t(int64_t(sampling)));
        for (const double v : {TranslateX(), TranslateY(), angle_, scaleX_, scaleY_})
            add(Bits(v));
        add(mirrored_);
        add(perspectiveCorrect_);
        for (const NPOINT& c : corners_) {
            add(Bits(c.x));
            add(Bits(c.y));
        }
        add(uint64_t(int64_t(meshCountX_)));
        add(uint64_t(int64_t(meshCountY_)));
        for (const NPOINT& p : mesh_) {
            add(Bits(p.x));
            add(Bits(p.y));
        }
    } else {
        const TFloatingDrop drop = MoveDropOf(*this, engine && engine->IsDragShift());
        add(uint64_t(int64_t(drop.dx)));
        add(uint64_t(int64_t(drop.dy)));
        add(moveMode_);
    }
    // The layers it is put down on, where they are and what they are drawn as.
    for (const CMangaLayer* layer : DroppedLayers()) {
        add(uint64_t(reinterpret_cast<uintptr_t>(layer)));
        add(uint64_t(int64_t(layer->GetId())));
        add(uint64_t(int64_t(layer->Type())));
        add(uint64_t(int64_t(layer->OffsetX())));
        add(uint64_t(int64_t(layer->OffsetY())));
        add(layer->IsMasking() ? uint64_t(1 + layer->GetMaskingType()) : 0);
        add(uint64_t(int64_t(layer->GetHalftoneType())));
        add(uint64_t(int64_t(layer->GetHalftoneLine())));
        add(uint64_t(int64_t(layer->GetEffect())));
    }
}

void CMangaViewFloating::PreparePreview(int sampling)
{
    if (!moving_ && !active_) {
        standIns_.clear();
        previewKey_.clear();
        return;
    }
    std::vector<uint64_t> key;
    PreviewKey(sampling, key);
    if (key == previewKey_)
        return;
    previewKey_ = std::move(key);
    standIns_.clear();
    CMangaLayer* source = SourceLayer();
    CMangaEngine* engine = view_ ? view_->GetEngine() : nullptr;
    if (!source || !engine)
        return;
    const CMangaSelect* selection = ActiveSelection();
    const CImageTile8* mask = selection && selection->GetImage().AnyTile() ? &selection->GetImage() : nullptr;
    // The selection stays as it is while the content floats: its split is made once.
    if (!previewSplit_ || previewMask_ != mask) {
        previewSplit_ = std::make_unique<CSelectionSplit>(mask, source->IsFolder());
        previewMask_ = mask;
    }
    const TFloatingDrop drop = active_ ? TransformDropOf(sampling) : MoveDropOf(*this, engine->IsDragShift());
    for (const CMangaLayer* layer : DroppedLayers())
        if (std::unique_ptr<TStandIn> standIn = MakeStandIn(*layer, drop, *previewSplit_))
            standIns_.push_back(std::move(standIn));
}

const CMangaViewFloating::TStandIn* CMangaViewFloating::StandInFor(const CMangaLayer* layer) const
{
    for (const auto& standIn : standIns_)
        if (standIn->layer == layer)
            return standIn.get();
    return nullptr;
}

const CMangaLayer& CMangaViewFloating::BeforeLift(const CMangaLayer& layer) const
{
    for (const auto& copy : folderCopies_)
        if (copy->GetId() == layer.GetId())
            return *copy;
    return layer;
}

std::unique_ptr<CMangaLayer> CMangaViewFloating::CopyBeforeLift(const CMangaLayer& layer, const NRECT& tiles,
                                                               bool lifted) const
{
    const NRECT plane = PlaneOf(layer);
    auto copy = std::make_unique<CMangaLayer>();
    copy->CopyProperties(layer, layer.GetEngine());
    copy->SetSize(plane.width, plane.height);
    const CMangaLayer& before = BeforeLift(layer);
    CopyKindTiles(*copy, before, tiles);
    // The lifted layer itself has a hole where the pixels were lifted.
    if (lifted && &before == &layer && &layer == source_)
        PutOriginals(*copy);
    return copy;
}

CMangaViewFloating::TLiftBase& CMangaViewFloating::LiftBaseOf(const CMangaLayer& layer, const TFloatingDrop& drop,
                                                             const CSelectionSplit& split)
{
    for (const auto& base : liftBases_)
        if (base->layer == &layer)
            return *base;
    auto base = std::make_unique<TLiftBase>();
    base->layer = &layer;
    base->tiles = NRECT(rect_.x - layer.OffsetX(), rect_.y - layer.OffsetY(), rect_.width, rect_.height);
    base->tiles.ExpandToGrid(kTile);
    base->tiles.SetIntersection(base->tiles, PlaneOf(layer));
    base->cut = CopyBeforeLift(layer, base->tiles, true);
    base->part = std::make_unique<TLiftedPart>();
    LiftFromLayer(*base->cut, *this, split, drop, *base->part);
    liftBases_.push_back(std::move(base));
    return *liftBases_.back();
}

std::unique_ptr<CMangaViewFloating::TStandIn> CMangaViewFloating::MakeStandIn(const CMangaLayer& layer,
                                                                              const TFloatingDrop& drop,
                                                                              const CSelectionSplit& split)
{
    const NRECT plane = PlaneOf(layer);
    const bool changes = DropChanges(*this, drop);
    // A put-down that changes nothing leaves the lifted rectangle as it was before the lift.
    NRECT area = changes ? DropReach(layer, *this, drop) : NRECT(rect_.x - layer.OffsetX(), rect_.y - layer.OffsetY(),
                                                                  rect_.width, rect_.height);
    // Whole tiles: every reduced level of the area is then made of pixels of the area alone.
    area.ExpandToGrid(kTile);
    area.SetIntersection(area, plane);
    if (area.width <= 0 || area.height <= 0)
        return nullptr;
    // An edge effect reaches into the tiles around the area.
    NRECT copied = area;
    if (layer.HasEdgeEffect()) {
        copied.Inflate(kTile, kTile);
        copied.SetIntersection(copied, plane);
    }
    auto standIn = std::make_unique<TStandIn>();
    standIn->layer = &layer;
    standIn->area = area;
    standIn->plane = plane;
    // Where the put-down changes something, the lifted rectangle's tiles come with the part taken
    // out, and that part is put down anew.
    standIn->result = CopyBeforeLift(layer, copied, !changes);
    CMangaLayer& result = *standIn->result;
    if (changes) {
        TLiftBase& base = LiftBaseOf(layer, drop, split);
        CopyKindTiles(result, *base.cut, base.tiles);
        PutLiftedDown(result, *this, *base.part, drop);
    }
    result.UpdateMipmapsRect(area.x, area.y, area.width, area.height);
    result.UpdateHalftoneRect(area.x, area.y, area.width, area.height);
    return standIn;
}

} // namespace reru
