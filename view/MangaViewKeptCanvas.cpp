// The canvas image a whole redraw composed is kept with a list of what it
// was composed from: the document's layers as the compositor would draw
// them, the paper, the selection's display, the grid, the view's place and
// size, and the vector layers' pictures. A later whole redraw that finds the
// same list (and no change of the document reported through ClearCache or
// UpdateRect since, which forget the image, nor any plane's refresh counted
// by PictureChanges) turns that image onto the screen
// again instead of rendering, placing and gridding it anew.
//
// The pictures kept for later redraws (the scroll cache's blocks, the margin
// buffer, the display tile cache) hold the document as composed when they
// were drawn. Edits of pixels tell the view which area changed; a change of
// how a layer is composed (its screen, opacity, blend mode, colour,
// visibility, kind, effect) is found by the same list without the view's
// part, which every redraw compares before it uses any of them.

#include <bit>
#include <cstdint>
#include <vector>

#include "document/CompositePlan.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineAnimation.h"
#include "document/MangaEngineOverlay.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaEngineRaster.h"
#include "imaging/MangaSystem.h"
#include "image/PictureChanges.h"
#include "view/MangaView.h"

namespace reru {

namespace {

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }
uint64_t Bits(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }

} // namespace

bool CMangaView::ShowsHalftoneDots() const
{
    return !(filter_ && filter_->IsActive());
}

void CMangaView::BuildPlan(CCompositePlan& plan) const
{
    if (!engine_)
        return;
    TRasterInfo raster;
    raster.withDraft = true;
    raster.noHalftone = !ShowsHalftoneDots();
    plan.Build(*engine_, raster);
}

bool CMangaView::ComposedFromKey(const CCompositePlan& plan, std::vector<uint64_t>& key) const
{
    key.clear();
    if (!engine_)
        return false;
    const CMangaSystem& system = System();
    auto add = [&key](uint64_t v) { key.push_back(v); };

    // The document, its size and the resolution its screens are built for.
    add(Bits(engine_));
    add(uint64_t(engine_->GetWidth()));
    add(uint64_t(engine_->GetHeight()));
    add(uint64_t(engine_->GetDpi()));

    // The paper and the selection's tint or quick mask.
    add(engine_->BgColor());
    add(engine_->IsTransBG() ? 1 : 0);
    add(system.GetCheckerColor1());
    add(system.GetCheckerColor2());
    add(uint64_t(int64_t(system.GetCheckerSize())));
    add(Bits(engine_->GetCMS()));
    add(Bits(engine_->GetSelects().ActiveItem()));
    add(uint64_t(int64_t(system.GetSelectDisplay())));
    add(system.SelectPenMode() ? 1 : 0);
    add(system.GetSelectColorValue());
    add(system.GetSelectColorAlpha());
    add(system.GetQuickMaskColor());
    add(system.GetQuickMaskAlpha());

    // The layers as the compositor draws them, with their places, pending
    // moves and the settings their screens and edge effects are made from.
    add(uint64_t(plan.Steps().size()));
    const CMangaEngine::LayerList& layers = engine_->GetLayers();
    bool steady = true;
    for (const CCompositePlan::TStep& step : plan.Steps()) {
        const CMangaLayer* layer = layers.Get(step.index);
        if (!layer) {
            add(0);
            steady = false;
            continue;
        }
        steady = steady && !layer->GetOverlay().HasItems();
        // A screened layer as it is drawn with its dots shown, so that the
        // list stays the same while a filter preview draws its
        // values instead (nothing is kept meanwhile).
        int64_t kind = step.kind;
        if (kind == CMangaLayer::k8bpp && layer->GetHalftoneType() != 0)
            kind = CMangaLayer::k1bpp;
        for (const int64_t v : {int64_t(step.index), int64_t(step.clipOwner), int64_t(step.target),
                                int64_t(step.groupBase), int64_t(step.groupMode), kind,
                                int64_t(step.mode), int64_t(step.colour), int64_t(step.opacity), int64_t(step.route),
                                int64_t(step.opensGroup), int64_t(step.draw), int64_t(layer->OffsetX()),
                                int64_t(layer->OffsetY()), int64_t(layer->GetTextOffsetX()),
                                int64_t(layer->GetTextOffsetY()), int64_t(layer->HasEdgeEffect()),
                                int64_t(layer->GetEdgeWidth()), int64_t(layer->GetEdgeAlpha()),
                                int64_t(layer->GetHalftoneType()), int64_t(layer->GetHalftoneLine())})
            add(uint64_t(v));
        add(Bits(layer));
        add(Bits(layer->MoveX()));
        add(Bits(layer->MoveY()));
    }
    return steady;
}

bool CMangaView::KeptCanvasKey(const TRedrawOptions& o, std::vector<uint64_t>& key) const
{
    key.clear();
    if (!engine_)
        return false;
    // Pictures that change without the document changing, or whose drawing
    // leaves state behind, are drawn by every redraw.
    const CMangaEngineOverlay* overlays = engine_->GetOverlayImages();
    const CMangaEngineAnimation* animation = engine_->GetAnimation();
    if (floating_->IsActive() || floating_->IsMoving() || filter_->IsActive() || (overlays && overlays->Count() > 0) ||
        (animation && animation->IsEnabled()) || aux_->SnapGuidesShown(o.scroll != 0))
        return false;
    // The document as it is composed: its layers, the paper and the
    // selection's display, as the redraw found them at its start. A layer's
    // overlay pictures change without it.
    if (!planCurrent_ || !composedSteady_)
        return false;
    key.assign(composedKey_.begin(), composedKey_.end());
    const CMangaSystem& system = System();
    const CMangaViewInfo& info = *info_;
    auto add = [&key](uint64_t v) { key.push_back(v); };

    // Any layer or selection plane refreshed since, also by an edit that
    // did not tell the view.
    add(PictureChanges());

    // The view: its settings, size, place, turn and scale.
    add(Bits(&system));
    add(uint64_t(screen_->Width()));
    add(uint64_t(screen_->Height()));
    add(Bits(info.Zoom()));
    add(Bits(info.GetScrollX()));
    add(Bits(info.GetScrollY()));
    add(Bits(info.GetAngle()));
    add(info.IsMirrored() ? 1 : 0);
    add(Bits(info.GetScale()->x));
    add(Bits(info.GetScale()->y));
    add(o.renderVectorImages);
    add(system.GetOutsideColor());

    // The grid.
    const TMangaGrid& grid = system.GetGrid();
    add(uint64_t(int64_t(grid.GridUnit)));
    add(grid.GridShow ? 1 : 0);
    add(uint64_t(int64_t(grid.GridPixelX)));
    add(uint64_t(int64_t(grid.GridPixelY)));
    add(Bits(grid.GridCmX));
    add(Bits(grid.GridCmY));
    add(uint64_t(int64_t(grid.GridZoom)));
    add(grid.GridZoomEnabled ? 1 : 0);
    add(system.SkipGrid() ? 1 : 0);
    const CMangaAlign* align = engine_->GetAlign();
    add(uint64_t(int64_t(align ? align->GetSnapMode() : -1)));

    // The pictures of the vector layers.
    add(vectorImages_.Changes());
    return true;
}

void CMangaView::DropPicturesOfAnotherComposition(const CCompositePlan& plan)
{
    composedSteady_ = ComposedFromKey(plan, composedScratch_);
    if (composedScratch_ == composedKey_)
        return;
    std::swap(composedKey_, composedScratch_);
    sc_.Clear();
    InvalidateMarginBuffer();
    if (TileCacheOn())
        gpu_->Clear();
    canvasKept_ = false;
}

void CMangaView::ForgetKeptCanvas() { canvasKept_ = false; }

} // namespace reru
