// The per-layer steps of compositing: which buffer collects a clipping
// group, where groups open and close, which folder collects a layer. The
// compositor's plan and the view's display composition both follow them, so
// the screen shows what export writes.

#include "document/FolderWalk.h"
#include "document/MangaEngine.h"

namespace reru {

namespace {

bool IsPassThroughFolder(const CMangaLayer& layer) { return layer.IsFolder() && layer.GetMode() == 0; }

} // namespace

void CMangaEngine::ResetSlotFlags(int slot)
{
    for (int i = 0; i < layers_.Count(); ++i)
        layers_.Get(i)->SetStripReset(true, slot);
}

int CMangaEngine::FindClipBufferOwner(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return -1;
    const int parent = layer->GetParentId();
    for (int j = i; j >= 0; --j) {
        const CMangaLayer* below = layers_.Get(j);
        if (below->GetParentId() == parent && below->IsClippingBase())
            return j;
    }
    return -1;
}

CImage32* CMangaEngine::GetClipBuffer(int i, int slot, NRECT** rect, int* owner) const
{
    const int j = FindClipBufferOwner(i);
    if (owner)
        *owner = j;
    CMangaLayer* base = GetLayer(j);
    if (rect)
        *rect = base ? base->StripClipRect(slot) : nullptr;
    return base ? base->StripClipImage(slot) : nullptr;
}

bool CMangaEngine::StartsClipGroup(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer || !layer->IsClippingBase())
        return false;
    for (int j = i + 1; j < layers_.Count(); ++j) {
        const CMangaLayer* above = layers_.Get(j);
        if (above->GetParentId() == layer->GetParentId())
            return !above->IsClippingBase();
    }
    return false;
}

int CMangaEngine::ClipGroupEnd(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer || !layer->IsClipOrMask())
        return -1;
    const int parent = layer->GetParentId();
    int base = -1;
    for (int j = i - 1; j >= 0 && base < 0; --j) {
        const CMangaLayer* below = layers_.Get(j);
        if (below->GetParentId() == parent && !below->IsClipOrMask())
            base = j;
    }
    if (base < 0)
        return -1;
    // The group goes on while the next member of the folder above is a
    // clipping or mask layer. A clipped pass-through folder collects what is
    // clipped above it in a group of its own, so it closes this one: were
    // it passed over, the group would end in the folder's buffer and the
    // base and the members below the folder would never be drawn.
    for (int j = i + 1; j < layers_.Count(); ++j) {
        const CMangaLayer* above = layers_.Get(j);
        if (above->GetParentId() != parent)
            continue;
        if (!above->IsClipOrMask() || IsPassThroughFolder(*above))
            break;
        return -1;
    }
    // A buffer that no layer opened in this pass holds nothing of it.
    const int owner = FindClipBufferOwner(i);
    if (owner < 0 || !StartsClipGroup(owner))
        return -1;
    return base;
}

int CMangaEngine::FindTargetFolder(int i, int& opacity, bool& visible) const
{
    if (!GetLayer(i))
        return -1;
    return FoldToTargetFolder(
        layers_, i, [this](int j) { return GetParentIndex(j); }, -1, opacity, visible);
}

} // namespace reru
