/*
 * Packs layers of a document and puts them back later. The capture forms all go through
 * CaptureLayers, which clears the object, copies the structure into a private engine and packs the
 * chosen layers; Capture then adds the selection and the current layer. The restore forms all run
 * CheckLayers before RestoreInto writes to the live document. Only Capture sets selection_, so its
 * presence beside engine_ marks a whole document, and Restore refuses anything else.
 */
#include "document/MangaEnginePacked.h"

#include "document/MangaEngine.h"

namespace reru {

CMangaEnginePacked::CMangaEnginePacked(int32_t method) : method_(method) {}

// Defined here because the header only declares CMangaEngine, and deleting it through unique_ptr
// needs the full type.
CMangaEnginePacked::~CMangaEnginePacked() = default;

void CMangaEnginePacked::Clear()
{
    layers_.clear();
    engine_.reset();
    selection_.reset();
    count_ = current_ = 0;
    selIndex_ = -1;
    selWidth_ = selHeight_ = selKind_ = 0;
}

const CMangaLayerPacked* CMangaEnginePacked::GetLayer(int i) const
{
    return i >= 0 && i < int(layers_.size()) ? layers_[size_t(i)].get() : nullptr;
}

bool CMangaEnginePacked::CaptureLayers(const CMangaEngine& engine, const std::vector<int32_t>& indices)
{
    Clear();
    engine_ = std::make_unique<CMangaEngine>(engine.GetAlign(), engine.GetSystem());
    engine_->CopyStructure(engine);
    layers_.reserve(indices.size());
    for (const int32_t i : indices) {
        auto packed = std::make_unique<CMangaLayerPacked>(method_);
        // An index without a layer still adds an empty entry, so positions keep matching the
        // target list. With five layers, the list 2, 9, 4 keeps three entries, and the last still
        // restores to target 2 (counting from 0).
        if (const CMangaLayer* layer = engine.GetLayer(i)) {
            if (!packed->Capture(*layer, engine_.get())) {
                Clear();
                return false;
            }
        }
        layers_.push_back(std::move(packed));
    }
    count_ = int32_t(layers_.size());
    return true;
}

bool CMangaEnginePacked::Capture(const CMangaEngine& engine)
{
    std::vector<int32_t> all;
    for (int i = 0; i < engine.GetLayers().Count(); ++i)
        all.push_back(i);
    if (!CaptureLayers(engine, all))
        return false;
    // These fields are set after CaptureLayers, since its Clear would reset them.
    current_ = engine.GetLayers().ActiveIndex();
    selIndex_ = engine.GetSelects().ActiveIndex();
    selection_ = std::make_unique<CTilePacker8>(method_);
    // Without an active mask the canvas size stands and an empty image is packed, so selection_
    // still exists and Restore accepts the capture.
    selWidth_ = engine.GetWidth();
    selHeight_ = engine.GetHeight();
    if (const CMangaSelect* select = engine.GetSelects().ActiveItem()) {
        selWidth_ = select->Width();
        selHeight_ = select->Height();
        selKind_ = select->GetType();
        if (!selection_->Pack(select->GetImage(), select->GetImage().TileBounds())) {
            Clear();
            return false;
        }
    } else if (!selection_->Pack(CImageTile8())) {
        Clear();
        return false;
    }
    return true;
}

bool CMangaEnginePacked::CaptureRange(const CMangaEngine& engine, int first, int last)
{
    // The loop counts in 64 bits so that it also ends when last is the largest int. When first is
    // above last the list stays empty, and only the structure is captured.
    std::vector<int32_t> range;
    // A stack holds at most 1024 layers; entries past that could never be
    // restored anywhere.
    for (int64_t i = first; i <= last && range.size() < size_t(CMangaEngine::kMaxLayers); ++i)
        range.push_back(int32_t(i));
    return CaptureLayers(engine, range);
}

bool CMangaEnginePacked::CaptureList(const CMangaEngine& engine, const std::vector<int32_t>& indices)
{
    return CaptureLayers(engine, indices);
}

bool CMangaEnginePacked::CheckLayers() const
{
    for (const auto& layer : layers_)
        if (layer->HasLayer() && !layer->Check())
            return false;
    return true;
}

bool CMangaEnginePacked::RestoreInto(CMangaEngine& engine, const std::vector<int32_t>& targets) const
{
    bool ok = true;
    // Pairs entries by position and stops at the shorter of the two lists.
    for (size_t i = 0; i < layers_.size() && i < targets.size(); ++i) {
        CMangaLayer* live = engine.GetLayer(targets[i]);
        // Restore stands before && so that it runs even after an earlier layer has failed; the
        // result is still false.
        if (live && layers_[i]->HasLayer())
            ok = layers_[i]->Restore(*live, &engine) && ok;
    }
    return ok;
}

bool CMangaEnginePacked::Restore(CMangaEngine& engine) const
{
    // All checks come before CopyStructure, the first step that changes the live document.
    if (!engine_ || !selection_ || !CheckLayers() || !selection_->Check(selWidth_, selHeight_))
        return false;
    // The structure goes first because RestoreInto skips targets that do not exist.
    engine.CopyStructure(*engine_);
    // Must precede the mask loop, which uses ActiveItem to decide which mask receives the kept
    // pixels.
    engine.GetSelects().SetActive(selIndex_);
    std::vector<int32_t> all;
    for (int i = 0; i < count_; ++i)
        all.push_back(i);
    bool ok = RestoreInto(engine, all);

    // Every mask takes the canvas; the active one gets the kept pixels.
    auto& selects = engine.GetSelects();
    for (int i = 0; i < selects.Count(); ++i) {
        CMangaSelect* select = selects.Get(i);
        const bool active = select == selects.ActiveItem();
        // The packed pixels were checked against this size, so the mask takes it before unpacking.
        if (active)
            select->GetImage().Resize(selWidth_, selHeight_);
        else
            select->GetImage().Resize(engine.GetWidth(), engine.GetHeight());
        if (active)
            ok = selection_->Unpack(select->GetImage()) && ok;
        // The reduced levels, preview and ants are derived from the mask, so they are rebuilt
        // after its pixels are in place.
        select->GetMipmap8().Resize();
        select->FitPreview();
        select->UpdateAll();
        select->GetAnts().Clear();
        select->GetAnts().Build(select->GetImage());
        // Only the active mask's kind was captured; the others go back to kNone.
        select->SetType(active ? selKind_ : CMangaSelect::kNone);
    }
    engine.SetCurrentLayer(current_);
    return ok;
}

bool CMangaEnginePacked::RestoreRange(CMangaEngine& engine, int first) const
{
    if (!CheckLayers())
        return false;
    std::vector<int32_t> targets;
    // With first = 3, three packed layers go to 3, 4 and 5. The sum is made in 64 bits to avoid
    // signed overflow.
    for (int i = 0; i < int(layers_.size()); ++i)
        targets.push_back(int32_t(int64_t(first) + i));
    return RestoreInto(engine, targets);
}

bool CMangaEnginePacked::RestoreList(CMangaEngine& engine, const std::vector<int32_t>& indices) const
{
    if (!CheckLayers())
        return false;
    return RestoreInto(engine, indices);
}

uint64_t CMangaEnginePacked::GetSize() const
{
    if (!engine_ || !selection_)
        return 0;
    uint64_t bytes = engine_->MemorySize() + selection_->GetSize();
    for (const auto& layer : layers_)
        bytes += layer->GetSize();
    return bytes;
}

} // namespace reru
