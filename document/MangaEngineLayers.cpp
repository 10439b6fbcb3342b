// Adding, deleting and duplicating layers: every change keeps a folder's
// members directly below it, ids unique and the current layer valid.

#include "document/MangaEngine.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "foundation/MessageTable.h"

namespace reru {

namespace {

// Default names: the message, then id + 1.
constexpr int kMsgLayer = 28;
constexpr int kMsgFolder = 29;
constexpr int kMsgMask = 30;
constexpr int kMsgStencil = 31;

} // namespace

CMangaLayer* CMangaEngine::AddLayerOfKind(int& index, bool useFolder, int kind, int nameMessage)
{
    const int active = layers_.ActiveIndex();
    index = active + 1;
    CMangaLayer* folder = nullptr;
    if (useFolder) {
        CMangaLayer* current = GetCurrentLayer();
        // A new folder does not go into an empty one: an empty open folder
        // is more likely one just made than one meant to be filled.
        const bool enter = current && current->IsFolder() && current->IsFolderOpen() &&
                           (kind != CMangaLayer::kFolder || !GetMembers(active).empty());
        if (enter) {
            index = active;
            folder = current;
        } else if (current) {
            folder = GetLayerById(current->GetParentId());
        }
    }
    // A full stack changes nothing, the selection included.
    if (layers_.Count() >= kMaxLayers)
        return nullptr;
    CMangaLayer* layer = layers_.Insert(index);
    if (!layer)
        return nullptr;
    layer->SetEngine(this);
    layer->SetSize(GetWidth(), GetHeight());
    layer->SetId(GetNextId());
    layer->SetType(kind);
    switch (kind) {
    case CMangaLayer::kVector:
        ApplyPreviewScale(*layer);
        break;
    case CMangaLayer::kText:
        layer->GetTile32().Resize(GetWidth(), GetHeight());
        layer->GetMipmap32().Resize();
        break;
    case CMangaLayer::kFolder:
        layer->SetMode(0);
        break;
    default:
        break;
    }
    layer->ResizeThumbnails();
    layer->ClearThumbnails();
    layer->SetName(GetMessageText(nameMessage) + std::to_wstring(int64_t(layer->GetId()) + 1));
    if (kind != CMangaLayer::kVector && kind != CMangaLayer::kText)
        layer->UpdateHistogram();
    SetCurrentLayer(index);
    if (folder) {
        layer->SetParentId(folder->GetId());
        // The new layer shows in the layer panel.
        OpenParents(index);
    }
    return layer;
}

void CMangaEngine::ApplyPreviewScale(CMangaLayer& layer)
{
    // The reduction scale stays the one SetNavigatorSize chose for the navigator's size, and the
    // other vector layers' pictures are already of the reduced size: only the new one is sized
    // and drawn.
    const CImage32& reduced = GetReducedImage();
    layer.GetVectorImage().Resize(reduced.Width(), reduced.Height());
    layer.RenderVectors();
}

CMangaLayer* CMangaEngine::AddLayer1(int& index, bool useFolder)
{
    return AddLayerOfKind(index, useFolder, CMangaLayer::k1bpp, kMsgLayer);
}

CMangaLayer* CMangaEngine::AddLayer8(int& index, bool useFolder, int maskType)
{
    const int message = maskType == 1 ? kMsgMask : maskType == 2 ? kMsgStencil : kMsgLayer;
    CMangaLayer* layer = AddLayerOfKind(index, useFolder, CMangaLayer::k8bpp, message);
    if (layer && (maskType == 1 || maskType == 2)) {
        layer->SetMasking(true);
        layer->SetMaskingType(maskType == 2 ? 1 : 0);
    }
    return layer;
}

CMangaLayer* CMangaEngine::AddLayer32(int& index, bool useFolder)
{
    return AddLayerOfKind(index, useFolder, CMangaLayer::k32bpp, kMsgLayer);
}

CMangaLayer* CMangaEngine::AddLayer64(int& index, bool useFolder)
{
    return AddLayerOfKind(index, useFolder, CMangaLayer::k64bpp, kMsgLayer);
}

CMangaLayer* CMangaEngine::AddVectorLayer(int& index, bool useFolder)
{
    return AddLayerOfKind(index, useFolder, CMangaLayer::kVector, kMsgLayer);
}

CMangaLayer* CMangaEngine::AddTextLayer(int& index, bool useFolder)
{
    return AddLayerOfKind(index, useFolder, CMangaLayer::kText, kMsgLayer);
}

CMangaLayer* CMangaEngine::AddFolder(int& index, bool useFolder)
{
    return AddLayerOfKind(index, useFolder, CMangaLayer::kFolder, kMsgFolder);
}

CMangaLayer* CMangaEngine::AddBackgroundLayer(uint32_t colour)
{
    if (layers_.Count() >= kMaxLayers)
        return nullptr;
    const int current = layers_.ActiveIndex();
    CMangaLayer* layer = layers_.Insert(0);
    if (!layer)
        return nullptr;
    layer->SetEngine(this);
    layer->SetSize(GetWidth(), GetHeight());
    layer->SetType(CMangaLayer::k1bpp);
    layer->SetId(GetNextId());
    layer->SetColor(colour);
    layer->SetName(L"BG");
    layer->GetTile1().Fill(1);
    layer->ResizeThumbnails();
    layer->Update();
    // The layer that was current moved up by one and stays current.
    if (current >= 0)
        layers_.SelectSingle(current + 1);
    return layer;
}

void CMangaEngine::DeleteLayer(int i)
{
    CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return;
    std::vector<int> doomed;
    if (layer->IsFolder())
        doomed = GetMembers(i);
    doomed.push_back(i);
    if (int(doomed.size()) >= layers_.Count())
        return;
    // From the top down, so the indices below stay valid.
    std::sort(doomed.begin(), doomed.end());
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        layers_.Delete(*it);
    SetCurrentLayer(layers_.ActiveIndex());
}

void CMangaEngine::DeleteSelectedLayers()
{
    const std::vector<int> doomed = GetSelectedWithMembers();
    if (doomed.empty() || int(doomed.size()) >= layers_.Count())
        return;
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        layers_.Delete(*it);
    // Layers whose folder went without them move to the top level.
    std::unordered_map<int32_t, int> idCount;
    for (int i = 0; i < layers_.Count(); ++i)
        ++idCount[layers_.Get(i)->GetId()];
    for (int i = 0; i < layers_.Count(); ++i) {
        CMangaLayer* layer = layers_.Get(i);
        const auto found = idCount.find(layer->GetParentId());
        const int others = found == idCount.end() ? 0 : found->second - (layer->GetId() == layer->GetParentId());
        if (others == 0)
            layer->SetParentId(-1);
    }
    SetCurrentLayer(layers_.ActiveIndex());
}

void CMangaEngine::DuplicateSelectedLayers()
{
    const std::vector<int> sources = GetSelectedWithMembers();
    if (sources.empty())
        return;
    std::vector<int32_t> ids;
    for (int i : sources)
        ids.push_back(layers_.Get(i)->GetId());
    const int top = sources.back();
    const int32_t parent = layers_.Get(top)->GetParentId();
    const int64_t base = GetNextId();
    for (size_t k = 0; k < ids.size(); ++k) {
        const CMangaLayer* source = GetLayerById(ids[k]);
        if (!source || layers_.Count() >= kMaxLayers)
            break;
        CMangaLayer* copy = InsertLayerCopy(top + int(k), *source);
        if (!copy)
            break;
        copy->SetId(int32_t(base + int64_t(k)));
        // Copies of members of a copied folder belong to the folder's copy.
        const auto inside = std::find(ids.begin(), ids.end(), source->GetParentId());
        copy->SetParentId(source->GetParentId() != -1 && inside != ids.end()
                              ? int32_t(base + (inside - ids.begin()))
                              : parent);
    }
    SetCurrentLayer(layers_.ActiveIndex());
}

void CMangaEngine::SetLayerAt(int i, CMangaLayer* layer)
{
    if (!layers_.Replace(i, layer))
        return;
    layers_.ClearSelection();
    layers_.ValidateSelection();
}

} // namespace reru
