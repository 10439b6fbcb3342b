/*
 * Answers whether a layer command may run in the document's present state, without changing
 * anything. The answers are drawn from the current layer, the number of selected layers, the
 * members of folders and the layer limit. Where a question depends on the current layer, having
 * none means no. The checks build on a few shared helpers for free room, plain layers and visible
 * content.
 */
#include "document/MangaEngine.h"

namespace reru {

bool CMangaEngine::CanAddLayer() const { return layers_.Count() < kMaxLayers; }

bool CMangaEngine::IsPlainOrEmptyFolder() const
{
    const CMangaLayer* current = GetCurrentLayer();
    if (!current)
        return false;
    return !current->IsFolder() || GetMembers(layers_.ActiveIndex()).empty();
}

// The copies must fit under the limit. Several selected layers count one each, a plain layer or
// empty folder counts one, and a single folder brings its members: with 3 members it needs 4 free
// places.
bool CMangaEngine::CanDuplicate() const
{
    const int count = layers_.Count();
    const int selected = layers_.SelectedCount();
    if (selected != 1)
        return count + selected <= kMaxLayers;
    if (IsPlainOrEmptyFolder())
        return count < kMaxLayers;
    const CMangaLayer* current = GetCurrentLayer();
    if (!current || !current->IsFolder())
        return false;
    const int members = int(GetMembers(layers_.ActiveIndex()).size());
    return count + members + 1 <= kMaxLayers;
}

bool CMangaEngine::CanDelete() const
{
    const int count = layers_.Count();
    const int index = layers_.ActiveIndex();
    const CMangaLayer* current = GetLayer(index);
    if (!current || count <= 1)
        return false;
    // At least one layer must remain, so a selection that covers the whole document with its
    // members is refused.
    if (int(GetSelectedWithMembers().size()) >= count)
        return false;
    if (IsLockedWithParents(index))
        return false;
    if (current->IsFolder()) {
        const int members = int(GetMembers(index).size());
        // In a document of 5 layers, a folder with 4 members leaves 5 - 5 = 0 and cannot be
        // deleted.
        if (count - (members + 1) <= 0)
            return false;
    }
    return true;
}

bool CMangaEngine::HasContent(const CMangaLayer* layer) const
{
    if (!layer)
        return false;
    if (layer->IsRaster())
        return layer->HasContent();
    if (layer->IsFolder()) {
        // The bounds are asked for without naming the layer; both callers here pass the current
        // one.
        const NRECT bounds = GetFolderBounds(false);
        return bounds.width > 0 && bounds.height > 0;
    }
    return false;
}

bool CMangaEngine::CanTransformSelection() const
{
    // Unlike CanMakeSelection, this also needs the layer and its parent folders to be visible and
    // unlocked.
    const int index = layers_.ActiveIndex();
    return IsVisibleWithParents(index) && !IsLockedWithParents(index) && layers_.SelectedCount() < 2 &&
           HasContent(GetCurrentLayer());
}

bool CMangaEngine::CanMakeSelection() const
{
    return layers_.SelectedCount() < 2 && HasContent(GetCurrentLayer());
}

bool CMangaEngine::CanFill() const
{
    const CMangaLayer* current = GetCurrentLayer();
    return current && current->Visible() && !current->Locked() && layers_.SelectedCount() == 1 &&
           current->IsRaster();
}

bool CMangaEngine::CanClear() const
{
    const CMangaLayer* current = GetCurrentLayer();
    if (!current || !current->Visible() || current->Locked())
        return false;
    // A vector layer without objects has nothing to clear.
    if (current->IsVector() && current->GetVectors().Count() == 0)
        return false;
    return !current->IsFolder() && !current->IsText();
}

bool CMangaEngine::CanRasterize() const
{
    const CMangaLayer* current = GetCurrentLayer();
    return current && (current->IsVector() || current->IsFolder()) && CanAddLayer();
}

bool CMangaEngine::CanSetClipping(int i) const
{
    const CMangaLayer* current = GetCurrentLayer();
    if (!current)
        return false;
    // Clipping that is already on can always be turned off.
    if (current->IsClipping())
        return true;
    if (current->IsMasking())
        return false;
    // Turning it on needs a layer before index i that is not clipping itself, so for i = 0 the
    // answer is no.
    for (int j = 0; j < i && j < layers_.Count(); ++j)
        if (!layers_.Get(j)->IsClipping())
            return true;
    return false;
}

bool CMangaEngine::CanSetMask(bool allowed) const
{
    const CMangaLayer* current = GetCurrentLayer();
    if (!current)
        return false;
    // An existing mask can be taken off whatever the caller allows; a new one is refused on a
    // clipping layer.
    return current->IsMasking() || (!current->IsClipping() && allowed);
}

bool CMangaEngine::CanMoveOverlayUp() const
{
    const CMangaLayer* current = GetCurrentLayer();
    if (!current || !current->GetOverlay().HasItems())
        return false;
    const auto& items = current->GetOverlay().GetItems();
    // The last item is the topmost, so it cannot go further up; item 0 cannot go down.
    return items.ActiveIndex() != items.Count() - 1;
}

bool CMangaEngine::CanMoveOverlayDown() const
{
    const CMangaLayer* current = GetCurrentLayer();
    if (!current || !current->GetOverlay().HasItems())
        return false;
    return current->GetOverlay().GetItems().ActiveIndex() != 0;
}

} // namespace reru
