#include "view/LayerCompose.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
        for (const CCompositePlan::TStep& step : plan->Steps())
            Step(step);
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

    void Step(const CCompositePlan::TStep& step)
    {
        const CMangaEngine::LayerList& layers = engine_.GetLayers();
        CMangaLayer* layer = layers.Get(step.index);
        CMangaLayer* owner = layers.Get(step.clipOwner);
        if (!layer || !owner)
            return;
        CImage32& group = *owner->StripClipImage(a_.slot);
        NRECT& groupRect = *owner->StripClipRect(a_.slot);
        CImage32* target = &work_;
        if (CMangaLayer* folder = layers.Get(step.target)) {
            target = folder->StripGroupImage(a_.slot);
            if (folder->IsStripReset(a_.slot)) {
                StartBuffer(*target, work_);
                folder->SetStripReset(false, a_.slot);
            }
        }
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
            const bool whole = step.screenAverage ? DrawScreenAverage(*layer, step, record, group)
                                                  : DrawLayer(*layer, step, record, dest);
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
            TDrawMode record(a_.slot);
            record.mode = step.groupMode;
            record.opacity = 255;
            if (a_.clipRectOnly) {
                NRECT r;
                r.SetIntersection(groupRect, NRECT(0, 0, group.Width(), group.Height()));
                if (r.width > 0 && r.height > 0)
                    target->BltEx(record, r.x, r.y, group, r.x, r.y, r.width, r.height);
            } else {
                target->BltEx(record, 0, 0, group);
            }
        }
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
        const bool previewed = step.index == previewLayer_;
        const int k = a_.level;
        const CImageTile8* values = previewed ? &a_.filter->GetImage8() : LevelOf(layer.GetMipmap8(), layer.GetTile8(), k);
        const bool base = step.route == CCompositePlan::kBase;
        CImage32& cover = base ? covers_[step.clipOwner] : scratch_;
        cover.Resize(group.Width(), group.Height());
        cover.Fill(0);
        // Black painted through the values onto transparent keeps each value as the alpha.
        TDrawMode plain(a_.slot);
        plain.mode = 39;
        plain.color = 0xFF000000u;
        if (previewed)
            DrawLevel(plain, cover, x, y, values);
        else
            DrawPlane(plain, cover, x, y, layer,
                      [k](CMangaLayer& l) { return LevelOf(l.GetMipmap8(), l.GetTile8(), k); });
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
