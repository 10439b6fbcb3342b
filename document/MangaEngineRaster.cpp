// One strip of the composite: the layers from the bottom up, each through
// the buffer its plan step names, then the engine's overlay pictures and the
// display transform.

#include "document/MangaEngineRaster.h"

#include <cstdint>
#include <limits>
#include <unordered_map>

#include "document/CompositePlan.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "document/ScreenAverage.h"
#include "document/VectorDrawOption.h"
#include "image/DrawTileImage.h"

namespace reru {

namespace {

// While a folder is rendered alone it is composited as a plain layer: its
// clipping and masking flags are off while its plan is made.
class CAloneFlags {
public:
    CAloneFlags(CMangaEngine& engine, int32_t onlyId)
        : layer_(onlyId == -1 ? nullptr : engine.GetLayerById(onlyId))
    {
        if (!layer_)
            return;
        clipping_ = layer_->IsClipping();
        masking_ = layer_->IsMasking();
        layer_->SetClipping(false);
        layer_->SetMasking(false);
    }
    ~CAloneFlags()
    {
        if (!layer_)
            return;
        layer_->SetClipping(clipping_);
        layer_->SetMasking(masking_);
    }
    CAloneFlags(const CAloneFlags&) = delete;
    CAloneFlags& operator=(const CAloneFlags&) = delete;

private:
    CMangaLayer* layer_;
    bool clipping_ = false;
    bool masking_ = false;
};

// A folder or group buffer as large as the strip, transparent.
void StartBuffer(CImage32& buffer, const CImage32& strip)
{
    buffer.Resize(strip.Width(), strip.Height());
    buffer.Fill(0);
}

// A layer position in the strip; false when it is so far off that nothing of
// the layer can reach the strip (and the sum would not fit the blits).
bool StripPosition(int64_t position, int& out)
{
    constexpr int64_t kFar = int64_t(1) << 30;
    if (position < -kFar || position > kFar)
        return false;
    out = int(position);
    return true;
}

} // namespace

void CMangaEngineRaster::MakePlan(CCompositePlan& plan, const TRasterInfo& info)
{
    CAloneFlags alone(*engine_, info.onlyId);
    plan.Build(*engine_, info);
}

void CMangaEngineRaster::Render(CImage32& image, const TRasterInfo& info, int row, int offsetX, int slot)
{
    CCompositePlan plan;
    MakePlan(plan, info);
    Render(plan, image, info, row, offsetX, slot);
}

void CMangaEngineRaster::Render(const CCompositePlan& plan, CImage32& image, const TRasterInfo& info, int row,
                                int offsetX, int slot)
{
    image.Fill(info.background);
    // Each slot has its own buffers in every layer; there are no others.
    if (slot < -1 || slot >= CMangaLayer::kStrips)
        return;
    const int64_t by = -int64_t(row) * image.Height();
    engine_->ResetSlotFlags(slot);
    const CMangaEngine::LayerList& layers = engine_->GetLayers();
    CImage32 scratch;
    // The values of the screened bases drawn as their dots' average, by the
    // group they open, until the group ends.
    std::unordered_map<int32_t, CImage32> covers;

    for (const CCompositePlan::TStep& step : plan.Steps()) {
        CMangaLayer* layer = layers.Get(step.index);
        CMangaLayer* owner = layers.Get(step.clipOwner);
        if (!layer || !owner)
            continue;
        CImage32& group = *owner->StripClipImage(slot);
        CImage32* target = &image;
        if (CMangaLayer* folder = layers.Get(step.target)) {
            target = folder->StripGroupImage(slot);
            if (folder->IsStripReset(slot)) {
                StartBuffer(*target, image);
                folder->SetStripReset(false, slot);
            }
        }
        if (step.opensGroup)
            StartBuffer(group, image);
        if (step.draw) {
            TDrawMode record(slot);
            record.mode = step.mode;
            record.opacity = step.opacity;
            record.color = step.colour;
            if (step.screenAverage)
                DrawScreenAverage(*layer, step, record, group, offsetX, by, slot,
                                  step.route == CCompositePlan::kBase ? covers[step.clipOwner] : scratch);
            else
                DrawLayer(*layer, step, record, step.route == CCompositePlan::kNormal ? *target : group, info,
                          offsetX, by, slot, scratch);
        }
        if (step.groupBase >= 0) {
            if (const auto cover = covers.find(step.clipOwner); cover != covers.end()) {
                KeepScreenShare(group, cover->second);
                covers.erase(cover);
            }
            TDrawMode record(slot);
            record.mode = step.groupMode;
            record.opacity = 255;
            target->BltEx(record, 0, 0, group);
        }
    }

    int y = 0;
    if (StripPosition(by, y))
        engine_->GetOverlayImages()->Draw(image, offsetX, y, slot);
    if (info.colorManage)
        engine_->GetCMS()->TransformImage(image);
}

void CMangaEngineRaster::DrawLayer(CMangaLayer& layer, const CCompositePlan::TStep& step, TDrawMode& record,
                                   CImage32& dest, const TRasterInfo& info, int offsetX, int64_t offsetY, int slot,
                                   CImage32& scratch)
{
    int64_t px = int64_t(offsetX) + layer.OffsetX();
    int64_t py = offsetY + layer.OffsetY();
    if (step.kind == CMangaLayer::kText) {
        px += layer.GetTextOffsetX();
        py += layer.GetTextOffsetY();
    }
    int x = 0, y = 0;
    const bool placed = StripPosition(px, x) && StripPosition(py, y);
    switch (step.kind) {
    case CMangaLayer::k32bpp:
    case CMangaLayer::kText:
        if (placed && !(step.kind == CMangaLayer::kText && info.skipText))
            DrawTileImage(record, dest, x, y, layer.HasEdgeEffect() ? layer.GetEffectTiles() : layer.GetTile32());
        break;
    case CMangaLayer::k8bpp:
        if (placed)
            DrawTileImage(record, dest, x, y, layer.GetTile8());
        break;
    case CMangaLayer::k1bpp:
        // A screened 8-bit layer shows its screen, which its 1-bit plane holds.
        if (placed)
            DrawTileImage(record, dest, x, y, layer.GetTile1());
        break;
    case CMangaLayer::kVector:
        DrawVectorLayer(layer, record, dest, info, offsetX, offsetY, slot, scratch);
        break;
    case CMangaLayer::kFolder:
        // Started in this strip: some member was drawn into it.
        if (!layer.IsStripReset(slot))
            dest.BltEx(record, 0, 0, *layer.StripGroupImage(slot));
        break;
    default:
        break;
    }
    DrawOverlayItems(layer, record, dest, offsetX, offsetY);
}

void CMangaEngineRaster::DrawOverlayItems(CMangaLayer& layer, TDrawMode& record, CImage32& dest, int offsetX,
                                          int64_t offsetY)
{
    int overlayY = 0;
    if (layer.GetOverlay().HasItems() && StripPosition(offsetY, overlayY))
        DrawTileImage(record, dest, offsetX, overlayY, layer.GetOverlay().GetImage());
}

void CMangaEngineRaster::DrawScreenAverage(CMangaLayer& layer, const CCompositePlan::TStep& step,
                                           TDrawMode& record, CImage32& group, int offsetX, int64_t offsetY,
                                           int slot, CImage32& cover)
{
    int x = 0, y = 0;
    const CImageTile8& values = layer.GetTile8();
    cover.Resize(group.Width(), group.Height());
    cover.Fill(0);
    // A layer so far off that it cannot reach the strip draws nothing, as its dots would not.
    const bool placed = StripPosition(int64_t(offsetX) + layer.OffsetX(), x) &&
                        StripPosition(offsetY + layer.OffsetY(), y);
    if (placed) {
        // Black painted through the values onto transparent keeps each value as the alpha.
        TDrawMode plain(slot);
        plain.mode = 39;
        plain.opacity = 255;
        plain.color = 0xFF000000u;
        DrawTileImage(plain, cover, x, y, values);
    }
    if (step.route == CCompositePlan::kBase)
        PaintScreenCover(group, cover, record.color, record.opacity);
    else if (placed)
        MaskByScreenShare(group, cover, NRECT(x, y, values.Width(), values.Height()), record.opacity,
                          record.mode == 31);
    DrawOverlayItems(layer, record, group, offsetX, offsetY);
}

void CMangaEngineRaster::DrawVectorLayer(CMangaLayer& layer, TDrawMode& record, CImage32& dest,
                                         const TRasterInfo& info, int offsetX, int64_t offsetY, int slot,
                                         CImage32& scratch)
{
    if (!layer.HasVisibleObjects())
        return;
    if (!scratch.Resize(dest.Width(), dest.Height()))
        return;
    scratch.Fill(0);
    // The objects lie in canvas coordinates: the layer offset does not move
    // them. Each outline goes into a cache of this strip's own, so strips on
    // other workers can draw the same objects at the same time.
    TVectorDrawOption option;
    option.offsetX = offsetX;
    option.offsetY = double(offsetY);
    option.aaMode = layer.GetAA();
    option.hideGuides = !info.displayMarks;
    option.hideText = info.skipText;
    const CMangaVectors& objects = layer.GetVectors();
    CMangaVectorCache cache;
    for (int k = 0; k < objects.Count(); ++k) {
        CMangaVector* object = objects.Get(k);
        if (!object->IsVisible())
            continue;
        if (object->BuildOutline(cache, scratch.Width(), scratch.Height(), option))
            object->Rasterize(scratch, option, cache, slot);
    }
    dest.BltEx(record, 0, 0, scratch);
}

} // namespace reru
