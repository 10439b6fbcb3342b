#include "view/LayerCompose.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "document/CompositePlan.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineAnimation.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "document/ScreenAverage.h"
#include "image/DrawTileImage.h"
#include "image/Geometry.h"
#include "view/MangaViewDraw.h"
#include "view/MangaViewFilter.h"
#include "view/MangaViewFloating.h"
#include "view/VectorLayerDraw.h"
#include "view/VectorViewImages.h"

namespace reru {

namespace {

// Far enough that nothing placed there reaches a work image, near enough
// that sums with image sizes stay in range.
constexpr double kFar = double(1 << 30);

void StartBuffer(CImage32& buffer, const CImage32& work)
{
    buffer.Resize(work.Width(), work.Height());
    buffer.Fill(0);
}

// Level 0 is the plane itself; a missing level draws nothing.
template <class TMipmap, class TTile>
const auto* LevelOf(const TMipmap& mipmap, const TTile& base, int level)
{
    using Level = std::remove_pointer_t<decltype(mipmap.Level(1))>;
    if constexpr (std::is_same_v<Level, TTile>) {
        return level == 0 ? &base : mipmap.Level(level);
    } else {
        return mipmap.Level(level);
    }
}

template <class TTile>
void DrawLevel(TDrawMode& record, CImage32& dest, int x, int y, const TTile* tile)
{
    if (tile && tile->Width() > 0 && tile->Height() > 0)
        DrawTileImage(record, dest, x, y, *tile);
}

class CComposer {
public:
    CComposer(CMangaEngine& engine, CImage32& work, const TLayerComposeArgs& args)
        : engine_(engine), work_(work), a_(args)
    {
        originX_ = WorkPosition(a_.scale, 0, a_.originX);
        originY_ = a_.rowOffset + WorkPosition(a_.scale, 0, a_.originY);
    }

    void Run()
    {
        if (a_.slot < -1 || a_.slot >= CMangaLayer::kStrips)
            return;
        if (a_.onionSkin)
            DrawOnionSkin();
        CCompositePlan own;
        const CCompositePlan* plan = a_.plan;
        if (!plan) {
            TRasterInfo info;
            info.withDraft = true;
            info.noHalftone = !a_.halftoneDots;
            own.Build(engine_, info);
            plan = &own;
        }
        engine_.ResetSlotFlags(a_.slot);
        // Brought up to date on the calling thread only: workers composing strips of one redraw
        // read what the redraw prepared at its start.
        if (a_.floating && a_.slot < 0)
            a_.floating->PreparePreview(a_.sampling);
        if (a_.filter && a_.filter->IsActive())
            previewLayer_ = engine_.GetLayers().ActiveIndex();
        const std::vector<CCompositePlan::TStep>& steps = plan->Steps();
        for (size_t i = 0; i < steps.size(); ++i) {
            if (const CCompositePlan::TScreenPasses* passes = plan->PassesAt(i)) {
                Passes(steps, *passes);
                i = size_t(passes->last);
            } else {
                Step(steps[i], true);
            }
        }
    }

private:
    void DrawOnionSkin()
    {
        CMangaEngineAnimation* animation = engine_.GetAnimation();
        if (!animation || !animation->IsEnabled() || !animation->ShowNeighbours())
            return;
        const struct {
            CMangaMipmap8& mipmap;
            const CImageTile8& mask;
            uint32_t colour;
        } frames[] = {{animation->GetPrevMipmap(), animation->GetPrevMask(), animation->GetPrevTint()},
                      {animation->GetNextMipmap(), animation->GetNextMask(), animation->GetNextTint()}};
        for (const auto& frame : frames) {
            TDrawMode record(a_.slot);
            record.mode = 39;
            record.color = frame.colour;
            record.opacity = animation->GetTintAlpha();
            DrawLevel(record, work_, originX_, originY_, LevelOf(frame.mipmap, frame.mask, a_.level));
        }
    }

    // The buffer a step's layer goes into when it is not in a group: its
    // folder's, started at the first member drawn, or the work image.
    CImage32* Target(const CCompositePlan::TStep& step)
    {
        CMangaLayer* folder = engine_.GetLayers().Get(step.target);
        if (!folder)
            return &work_;
        CImage32* target = folder->StripGroupImage(a_.slot);
        if (folder->IsStripReset(a_.slot)) {
            StartBuffer(*target, work_);
            folder->SetStripReset(false, a_.slot);
        }
        return target;
    }

    // A step that ends a group composites it into its target only with `endGroup`.
    void Step(const CCompositePlan::TStep& step, bool endGroup)
    {
        const CMangaEngine::LayerList& layers = engine_.GetLayers();
        CMangaLayer* layer = layers.Get(step.index);
        CMangaLayer* owner = layers.Get(step.clipOwner);
        if (!layer || !owner)
            return;
        CImage32& group = *owner->StripClipImage(a_.slot);
        NRECT& groupRect = *owner->StripClipRect(a_.slot);
        CImage32* target = Target(step);
        if (step.opensGroup) {
            StartBuffer(group, work_);
            groupRect.Clear();
        }
        if (step.draw) {
            TDrawMode record(a_.slot);
            record.mode = step.mode;
            record.opacity = step.opacity;
            record.color = step.colour;
            CImage32& dest = step.route == CCompositePlan::kNormal ? *target : group;
            bool whole = false;
            if (step.passBit >= 0)
                DrawPassDots(*layer, step, record, dest);
            else if (step.screenAverage)
                whole = DrawScreenAverage(*layer, step, record, group);
            else
                whole = DrawLayer(*layer, step, record, dest);
            if (step.route == CCompositePlan::kBase) {
                if (whole)
                    groupRect = NRECT(0, 0, group.Width(), group.Height());
                else if (record.rect.width > 0 && record.rect.height > 0)
                    groupRect.Union(record.rect);
            }
        }
        if (step.groupBase >= 0) {
            if (const auto cover = covers_.find(step.clipOwner); cover != covers_.end()) {
                KeepScreenShare(group, cover->second);
                covers_.erase(cover);
            }
            if (endGroup)
                EndGroup(step, group, groupRect, *target);
        }
    }

    void EndGroup(const CCompositePlan::TStep& step, CImage32& group, const NRECT& groupRect, CImage32& target)
    {
        TDrawMode record(a_.slot);
        record.mode = step.groupMode;
        record.opacity = 255;
        if (a_.clipRectOnly) {
            NRECT r;
            r.SetIntersection(groupRect, NRECT(0, 0, group.Width(), group.Height()));
            if (r.width > 0 && r.height > 0)
                target.BltEx(record, r.x, r.y, group, r.x, r.y, r.width, r.height);
        } else {
            target.BltEx(record, 0, 0, group);
        }
    }

    // The group's steps once for each way the dots of its screened layers
    // fall, mixed as the dots mix (document/ScreenAverage.h), then
    // composited over everything any pass wrote. A layer content floats
    // over is drawn from its stand-in in every pass, as in a plain step
    // (DrawPlane), so the preview averages the dots the put-down will leave.
    void Passes(const std::vector<CCompositePlan::TStep>& steps, const CCompositePlan::TScreenPasses& passes)
    {
        const CMangaEngine::LayerList& layers = engine_.GetLayers();
        const CCompositePlan::TStep& end = steps[size_t(passes.last)];
        CMangaLayer* owner = layers.Get(end.clipOwner);
        if (!owner)
            return;
        toneCovers_.resize(passes.tones.size());
        toneDots_.clear();
        std::vector<TPassTone> tones;
        for (size_t i = 0; i < passes.tones.size(); ++i) {
            const CCompositePlan::TStep& step = steps[size_t(passes.tones[i])];
            CMangaLayer* layer = layers.Get(step.index);
            CImage32& cover = toneCovers_[i];
            cover.Resize(work_.Width(), work_.Height());
            cover.Fill(0);
            if (layer)
                DrawValuesAsAlpha(*layer, step, cover);
            toneDots_.push_back(std::make_unique<CImageTile1>());
            if (DotsOfCover(cover, *toneDots_.back()))
                tones.push_back({1u << i, &cover});
        }
        CImage32& group = *owner->StripClipImage(a_.slot);
        NRECT& groupRect = *owner->StripClipRect(a_.slot);
        NRECT written;
        MixScreenPasses(group, tones, [&](uint32_t fixed) {
            fixed_ = fixed;
            for (int32_t p = passes.first; p <= passes.last; ++p)
                if (CMangaLayer* layer = layers.Get(steps[size_t(p)].index); layer && layer->IsFolder())
                    layer->SetStripReset(true, a_.slot);
            for (int32_t p = passes.first; p <= passes.last; ++p)
                Step(steps[size_t(p)], p != passes.last);
            written.Union(groupRect);
        });
        fixed_ = 0;
        groupRect = written;
        EndGroup(end, group, groupRect, *Target(end));
    }

    // A screened layer whose group is drawn in passes: the pass draws all its
    // dots or none.
    void DrawPassDots(CMangaLayer& layer, const CCompositePlan::TStep& step, TDrawMode& record, CImage32& dest)
    {
        if (size_t(step.passBit) < toneDots_.size() && (fixed_ >> step.passBit & 1) != 0)
            DrawLevel(record, dest, 0, 0, toneDots_[size_t(step.passBit)].get());
        CMangaLayerOverlay& overlay = layer.GetOverlay();
        if (overlay.HasItems())
            DrawLevel(record, dest, originX_, originY_, LevelOf(overlay.GetMipmap(), overlay.GetImage(), a_.level));
    }

    // The layer's values at this level as the alpha of the work-sized `cover`: the filter
    // preview's, or where content floating over the layer will be put down its stand-in's
    // (DrawPlane). Returns the level, whose size the stand-in shares.
    const CImageTile8* DrawValuesAsAlpha(CMangaLayer& layer, const CCompositePlan::TStep& step, CImage32& cover)
    {
        const int x = WorkPosition(a_.scale, layer.OffsetX() + std::floor(layer.MoveX() + 0.5), a_.originX);
        const int y = a_.rowOffset + WorkPosition(a_.scale, layer.OffsetY() + std::floor(layer.MoveY() + 0.5),
                                                  a_.originY);
        // Black painted through the values onto transparent keeps each value as the alpha.
        TDrawMode plain(a_.slot);
        plain.mode = 39;
        plain.color = 0xFF000000u;
        if (step.index == previewLayer_) {
            const CImageTile8* values = &a_.filter->GetImage8();
            DrawLevel(plain, cover, x, y, values);
            return values;
        }
        const int k = a_.level;
        const auto levelOf = [k](CMangaLayer& l) -> const CImageTile8* {
            return LevelOf(l.GetMipmap8(), l.GetTile8(), k);
        };
        DrawPlane(plain, cover, x, y, layer, levelOf);
        return levelOf(layer);
    }

    // The pixels of a layer at the level: where content floating over it will be put down, the
    // stand-in's over its area (whole tiles of the layer's plane, so whole pixels of every level),
    // the layer's own everywhere else. Drawn in parts that meet without overlapping, the layer goes
    // through its route to the page once, as it will once the content is down.
    template <class TLevelOf>
    void DrawPlane(TDrawMode& record, CImage32& dest, int x, int y, CMangaLayer& layer, TLevelOf levelOf)
    {
        const auto* own = levelOf(layer);
        const CMangaViewFloating::TStandIn* put = a_.floating ? a_.floating->StandInFor(&layer) : nullptr;
        const auto* standIn = put ? levelOf(*put->result) : nullptr;
        if (!standIn || !own || own->Width() != standIn->Width() || own->Height() != standIn->Height()) {
            DrawLevel(record, dest, x, y, own);
            return;
        }
        // The area reaches the level's last pixels where it reaches the plane's.
        const NRECT& area = put->area;
        const int w = own->Width(), h = own->Height(), k = a_.level;
        const auto end = [k](int v, int planeEnd, int levelEnd) { return v >= planeEnd ? levelEnd : v >> k; };
        const int x0 = area.x >> k, y0 = area.y >> k;
        const int x1 = end(area.x + area.width, put->plane.width, w);
        const int y1 = end(area.y + area.height, put->plane.height, h);
        const NRECT parts[] = {NRECT(0, 0, w, y0), NRECT(0, y1, w, h - y1), NRECT(0, y0, x0, y1 - y0),
                               NRECT(x1, y0, w - x1, y1 - y0)};
        for (const NRECT& p : parts)
            if (p.width > 0 && p.height > 0)
                DrawTileImageRect(record, dest, x + p.x, y + p.y, *own, p.x, p.y, p.width, p.height);
        if (x1 > x0 && y1 > y0)
            DrawTileImageRect(record, dest, x + x0, y + y0, *standIn, x0, y0, x1 - x0, y1 - y0);
    }

    // The filter preview's image of the layer's depth in place of its level;
    // false for kinds that have none.
    bool DrawPreview(int kind, TDrawMode& record, CImage32& dest, int x, int y)
    {
        const CMangaViewFilter& f = *a_.filter;
        switch (kind) {
        case CMangaLayer::k32bpp:
        case CMangaLayer::kText:
            DrawLevel(record, dest, x, y, &f.GetImage32());
            return true;
        case CMangaLayer::k8bpp:
            DrawLevel(record, dest, x, y, &f.GetImage8());
            return true;
        case CMangaLayer::k1bpp:
            // Reduced levels of 1-bit layers are previewed as coverage.
            if (a_.level == 0)
                DrawLevel(record, dest, x, y, &f.GetImage1());
            else
                DrawLevel(record, dest, x, y, &f.GetImage8());
            return true;
        default:
            return false;
        }
    }

    // True when the layer went into the destination as a whole work-sized
    // image (folders and vector layers), whose written area is not tracked.
    bool DrawLayer(CMangaLayer& layer, const CCompositePlan::TStep& step, TDrawMode& record, CImage32& dest)
    {
        const int k = a_.level;
        double cx = layer.OffsetX() + std::floor(layer.MoveX() + 0.5);
        double cy = layer.OffsetY() + std::floor(layer.MoveY() + 0.5);
        if (step.kind == CMangaLayer::kText) {
            cx += layer.GetTextOffsetX();
            cy += layer.GetTextOffsetY();
        }
        const int x = WorkPosition(a_.scale, cx, a_.originX);
        const int y = a_.rowOffset + WorkPosition(a_.scale, cy, a_.originY);
        const bool previewed = step.index == previewLayer_ && DrawPreview(step.kind, record, dest, x, y);
        bool whole = false;
        switch (previewed ? -1 : step.kind) {
        case CMangaLayer::k32bpp:
        case CMangaLayer::kText:
            if (layer.HasEdgeEffect())
                DrawPlane(record, dest, x, y, layer,
                          [k](CMangaLayer& l) { return LevelOf(l.GetEffectMipmap(), l.GetEffectTiles(), k); });
            else
                DrawPlane(record, dest, x, y, layer,
                          [k](CMangaLayer& l) { return LevelOf(l.GetMipmap32(), l.GetTile32(), k); });
            break;
        case CMangaLayer::k8bpp:
            DrawPlane(record, dest, x, y, layer,
                      [k](CMangaLayer& l) { return LevelOf(l.GetMipmap8(), l.GetTile8(), k); });
            break;
        case CMangaLayer::k1bpp:
            // A screened 8-bit layer's dots are its 1-bit plane; coarser
            // levels hold their coverage in 8 bits.
            if (k == 0)
                DrawPlane(record, dest, x, y, layer, [](CMangaLayer& l) { return &l.GetTile1(); });
            else
                DrawPlane(record, dest, x, y, layer, [k](CMangaLayer& l) { return l.GetMipmap1().Level(k); });
            break;
        case CMangaLayer::kVector:
            if (!a_.skipVector)
                whole = DrawVectorLayer(layer, step.index, record, dest);
            break;
        case CMangaLayer::kFolder:
            // Prepared in this pass: some member was drawn into it.
            if (!layer.IsStripReset(a_.slot)) {
                dest.BltEx(record, 0, 0, *layer.StripGroupImage(a_.slot));
                whole = true;
            }
            break;
        default:
            // 64-bit layers have no display form of their own; a previewed
            // layer is drawn already.
            break;
        }
        CMangaLayerOverlay& overlay = layer.GetOverlay();
        if (overlay.HasItems())
            DrawLevel(record, dest, originX_, originY_, LevelOf(overlay.GetMipmap(), overlay.GetImage(), k));
        return whole;
    }

    // A screened layer whose values the step draws as its dots' average, from the level (or the
    // filter preview) of its values (document/ScreenAverage.h): a base keeps them until its group
    // ends. True: the whole group may have changed.
    bool DrawScreenAverage(CMangaLayer& layer, const CCompositePlan::TStep& step, TDrawMode& record,
                           CImage32& group)
    {
        const int x = WorkPosition(a_.scale, layer.OffsetX() + std::floor(layer.MoveX() + 0.5), a_.originX);
        const int y = a_.rowOffset + WorkPosition(a_.scale, layer.OffsetY() + std::floor(layer.MoveY() + 0.5),
                                                  a_.originY);
        const bool base = step.route == CCompositePlan::kBase;
        CImage32& cover = base ? covers_[step.clipOwner] : scratch_;
        cover.Resize(group.Width(), group.Height());
        cover.Fill(0);
        const CImageTile8* values = DrawValuesAsAlpha(layer, step, cover);
        if (base)
            PaintScreenCover(group, cover, record.color, record.opacity);
        else if (values)
            MaskByScreenShare(group, cover, NRECT(x, y, values->Width(), values->Height()), record.opacity,
                              record.mode == 31);
        CMangaLayerOverlay& overlay = layer.GetOverlay();
        if (overlay.HasItems())
            DrawLevel(record, group, originX_, originY_, LevelOf(overlay.GetMipmap(), overlay.GetImage(), a_.level));
        return true;
    }

    // The view's picture of the layer where it holds the destination's
    // canvas area at this scale; else the objects drawn straight at the
    // level's scale, into a picture of the call's own so that workers
    // drawing other strips never share one.
    bool DrawVectorLayer(CMangaLayer& layer, int index, TDrawMode& record, CImage32& dest)
    {
        if (!layer.HasVisibleObjects())
            return false;
        const double s = a_.scale;
        if (const TVectorViewImage* picture = a_.vectorImages ? a_.vectorImages->Find(&layer) : nullptr) {
            const double x0 = std::max(0.0, double(a_.originX));
            const double y0 = std::max(0.0, a_.originY - a_.rowOffset / s);
            const double x1 = std::min(double(engine_.GetWidth()), a_.originX + dest.Width() / s);
            const double y1 = std::min(double(engine_.GetHeight()), a_.originY + (dest.Height() - a_.rowOffset) / s);
            if (!picture->empty && (x1 <= x0 || y1 <= y0 || picture->Covers(x0, y0, x1, y1, s))) {
                const int x = WorkPosition(s, picture->rect.x, a_.originX);
                const int y = a_.rowOffset + WorkPosition(s, picture->rect.y, a_.originY);
                picture->ForEachPart([&](int px, int py, int ix, int iy, int w, int h) {
                    dest.BltEx(record, x + px, y + py, picture->image, ix, iy, w, h);
                });
                return true;
            }
        }
        if (!scratch_.Resize(dest.Width(), dest.Height()))
            return false;
        scratch_.Fill(0);
        TVectorLayerDraw draw;
        draw.scale = s;
        draw.offsetX = -s * a_.originX;
        draw.offsetY = a_.rowOffset - s * a_.originY;
        draw.guides = a_.vectorGuides;
        draw.slot = a_.slot;
        draw.follows = VectorLayerFollows(engine_, index);
        DrawVectorObjects(layer, scratch_, draw);
        dest.BltEx(record, 0, 0, scratch_);
        return true;
    }

    CMangaEngine& engine_;
    CImage32& work_;
    const TLayerComposeArgs& a_;
    int originX_ = 0;
    int originY_ = 0;
    int previewLayer_ = -1;
    CImage32 scratch_;
    // The values of the screened bases drawn as their dots' average, by the group they open.
    std::unordered_map<int32_t, CImage32> covers_;
    // The screened layers of a group drawn in passes, by their bit: their values as alpha and
    // their full dots in the work image, and the bits whose dots the pass under way draws.
    std::vector<CImage32> toneCovers_;
    std::vector<std::unique_ptr<CImageTile1>> toneDots_;
    uint32_t fixed_ = 0;
};

} // namespace

int WorkPosition(double scale, double v, int origin)
{
    const double p = std::floor(scale * (v - double(origin)));
    if (!(p > -kFar))
        return -int(kFar);
    if (!(p < kFar))
        return int(kFar);
    return int(p);
}

void ComposeLayers(CMangaEngine& engine, CImage32& target, const TLayerComposeArgs& args)
{
    CComposer(engine, target, args).Run();
}

} // namespace reru
