// One strip of the composite: the layers from the bottom up, each through
// the buffer its plan step names, then the engine's overlay pictures and the
// display transform.

#include "document/MangaEngineRaster.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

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

// What one strip's render carries from step to step.
struct CMangaEngineRaster::TStripState {
    CImage32& image;
    const TRasterInfo& info;
    int offsetX;
    int64_t by;
    int slot;
    CImage32 scratch;
    // The values of the screened bases drawn as their dots' average, by the
    // group they open, until the group ends.
    std::unordered_map<int32_t, CImage32> covers;
    // The screened layers of the group drawn in passes, by their bit: their
    // values as alpha and their full dots in this strip, and the bits whose
    // dots the pass under way draws.
    std::vector<CImage32> toneCovers;
    std::vector<std::unique_ptr<CImageTile1>> toneDots;
    uint32_t fixed = 0;
};

void CMangaEngineRaster::Render(const CCompositePlan& plan, CImage32& image, const TRasterInfo& info, int row,
                                int offsetX, int slot)
{
    image.Fill(info.background);
    // Each slot has its own buffers in every layer; there are no others.
    if (slot < -1 || slot >= CMangaLayer::kStrips)
        return;
    TStripState strip{image, info, offsetX, -int64_t(row) * image.Height(), slot, {}, {}, {}, {}, 0};
    engine_->ResetSlotFlags(slot);
    const std::vector<CCompositePlan::TStep>& steps = plan.Steps();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (const CCompositePlan::TScreenPasses* passes = plan.PassesAt(i)) {
            RenderPasses(steps, *passes, strip);
            i = size_t(passes->last);
        } else {
            RenderStep(steps[i], strip, true);
        }
    }

    int y = 0;
    if (StripPosition(strip.by, y))
        engine_->GetOverlayImages()->Draw(image, offsetX, y, slot);
    if (info.colorManage)
        engine_->GetCMS()->TransformImage(image);
}

CImage32* CMangaEngineRaster::StepTarget(const CCompositePlan::TStep& step, TStripState& strip)
{
    CMangaLayer* folder = engine_->GetLayers().Get(step.target);
    if (!folder)
        return &strip.image;
    CImage32* target = folder->StripGroupImage(strip.slot);
    if (folder->IsStripReset(strip.slot)) {
        StartBuffer(*target, strip.image);
        folder->SetStripReset(false, strip.slot);
    }
    return target;
}

void CMangaEngineRaster::RenderStep(const CCompositePlan::TStep& step, TStripState& strip, bool endGroup)
{
    const CMangaEngine::LayerList& layers = engine_->GetLayers();
    CMangaLayer* layer = layers.Get(step.index);
    CMangaLayer* owner = layers.Get(step.clipOwner);
    if (!layer || !owner)
        return;
    CImage32& group = *owner->StripClipImage(strip.slot);
    CImage32* target = StepTarget(step, strip);
    if (step.opensGroup)
        StartBuffer(group, strip.image);
    if (step.draw) {
        TDrawMode record(strip.slot);
        record.mode = step.mode;
        record.opacity = step.opacity;
        record.color = step.colour;
        CImage32& dest = step.route == CCompositePlan::kNormal ? *target : group;
        if (step.passBit >= 0) {
            // Fixed by the pass: all its dots, or none.
            if (size_t(step.passBit) < strip.toneDots.size() && (strip.fixed >> step.passBit & 1) != 0)
                DrawTileImage(record, dest, 0, 0, *strip.toneDots[size_t(step.passBit)]);
            DrawOverlayItems(*layer, record, dest, strip.offsetX, strip.by);
        } else if (step.screenAverage) {
            DrawScreenAverage(*layer, step, record, group, strip.offsetX, strip.by, strip.slot,
                              step.route == CCompositePlan::kBase ? strip.covers[step.clipOwner] : strip.scratch);
        } else {
            DrawLayer(*layer, step, record, dest, strip.info, strip.offsetX, strip.by, strip.slot, strip.scratch);
        }
    }
    if (step.groupBase >= 0) {
        if (const auto cover = strip.covers.find(step.clipOwner); cover != strip.covers.end()) {
            KeepScreenShare(group, cover->second);
            strip.covers.erase(cover);
        }
        if (endGroup)
            EndGroup(step, group, *target, strip.slot);
    }
}

void CMangaEngineRaster::EndGroup(const CCompositePlan::TStep& step, CImage32& group, CImage32& target, int slot)
{
    TDrawMode record(slot);
    record.mode = step.groupMode;
    record.opacity = 255;
    target.BltEx(record, 0, 0, group);
}

void CMangaEngineRaster::RenderPasses(const std::vector<CCompositePlan::TStep>& steps,
                                      const CCompositePlan::TScreenPasses& passes, TStripState& strip)
{
    const CMangaEngine::LayerList& layers = engine_->GetLayers();
    const CCompositePlan::TStep& end = steps[size_t(passes.last)];
    CMangaLayer* owner = layers.Get(end.clipOwner);
    if (!owner)
        return;
    // Each screened layer's values in this strip; one without any here
    // draws no dot in any pass.
    strip.toneCovers.resize(passes.tones.size());
    strip.toneDots.clear();
    std::vector<TPassTone> tones;
    for (size_t i = 0; i < passes.tones.size(); ++i) {
        CMangaLayer* layer = layers.Get(steps[size_t(passes.tones[i])].index);
        CImage32& cover = strip.toneCovers[i];
        cover.Resize(strip.image.Width(), strip.image.Height());
        cover.Fill(0);
        int x = 0, y = 0;
        if (layer && StripPosition(int64_t(strip.offsetX) + layer->OffsetX(), x) &&
            StripPosition(strip.by + layer->OffsetY(), y))
            DrawValuesAsAlpha(cover, x, y, layer->GetTile8(), strip.slot);
        strip.toneDots.push_back(std::make_unique<CImageTile1>());
        if (DotsOfCover(cover, *strip.toneDots.back()))
            tones.push_back({1u << i, &cover});
    }
    CImage32& group = *owner->StripClipImage(strip.slot);
    MixScreenPasses(group, tones, [&](uint32_t fixed) {
        strip.fixed = fixed;
        // Every folder of the group starts again.
        for (int32_t p = passes.first; p <= passes.last; ++p)
            if (CMangaLayer* layer = layers.Get(steps[size_t(p)].index); layer && layer->IsFolder())
                layer->SetStripReset(true, strip.slot);
        for (int32_t p = passes.first; p <= passes.last; ++p)
            RenderStep(steps[size_t(p)], strip, p != passes.last);
    });
    strip.fixed = 0;
    EndGroup(end, group, *StepTarget(end, strip), strip.slot);
}

void CMangaEngineRaster::DrawValuesAsAlpha(CImage32& cover, int x, int y, const CImageTile8& values, int slot)
{
    // Black painted through the values onto transparent keeps each value as the alpha.
    TDrawMode plain(slot);
    plain.mode = 39;
    plain.opacity = 255;
    plain.color = 0xFF000000u;
    DrawTileImage(plain, cover, x, y, values);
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
    if (placed)
        DrawValuesAsAlpha(cover, x, y, values, slot);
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
