/*
 * Treats the layer stack as a tree: which folder contains a layer, which states come down from its
 * parents, which layers clip onto which, and which are linked. The stack is a flat list, lower
 * index below, and the tree exists only as parent ids, with -1 for none. Whole chains are followed
 * upward by WalkAncestors, while questions about members scan the list. GetIndexById turns an id
 * back into a position, and FixDuplicateIds keeps that lookup unambiguous.
 */
#include "document/MangaEngine.h"

#include <algorithm>
#include <map>
#include <set>

namespace reru {

namespace {

// Calls visit(layer) for every ancestor of `layer` that can be found, from
// the nearest outward, until visit returns false. A chain longer than the
// stack is a loop and ends the walk. Returns false when a link is broken
// (a parent id that names no layer), true otherwise.
template <class TEngine, class TVisit>
bool WalkAncestors(const TEngine& engine, const CMangaLayer* layer, TVisit visit)
{
    int parent = layer->GetParentId();
    for (int steps = 0; parent != -1; ++steps) {
        // A sound chain has at most Count() - 1 ancestors. With 3 layers a loop gets three visits
        // before the walk gives up, so a visitor may see the same layer twice.
        if (steps >= engine.GetLayers().Count())
            return false;
        CMangaLayer* up = engine.GetLayerById(parent);
        if (!up)
            return false;
        if (!visit(up))
            return true;
        parent = up->GetParentId();
    }
    return true;
}

} // namespace

// Does not test the layer's kind and, unlike GetVector, does not bind the object to this engine.
CMangaVector* CMangaEngine::GetObject(int i, int j) const
{
    const CMangaLayer* layer = GetLayer(i);
    return layer ? layer->GetVectors().Get(j) : nullptr;
}

CMangaVector* CMangaEngine::GetVector(CMangaLayer* layer, int j)
{
    if (!layer || !layer->IsVector())
        return nullptr;
    CMangaVector* object = layer->GetVectors().Get(j);
    if (object)
        object->SetEngine(this);
    return object;
}

CMangaVectors* CMangaEngine::GetCurrentVectors() const
{
    CMangaLayer* layer = GetCurrentLayer();
    return layer && layer->IsVector() ? &layer->GetVectors() : nullptr;
}

CMangaVector* CMangaEngine::InsertVector(CMangaLayer* layer, int index)
{
    if (!layer || !layer->IsVector())
        return nullptr;
    CMangaVectors& objects = layer->GetVectors();
    // Count() is a valid position, after the last object: with 3 objects, index 9 becomes 3 and -1
    // becomes 0.
    const int at = std::clamp(index, 0, objects.Count());
    CMangaVector* object = objects.Insert(at);
    if (!object)
        return nullptr;
    object->SetEngine(this);
    objects.SelectSingle(at);
    return object;
}

int CMangaEngine::GetIndexById(int id) const
{
    // Top-level layers hold -1 as their parent id, so it must never match a layer.
    if (id == -1)
        return -1;
    // If two layers share an id, the lower one wins.
    for (int i = 0; i < layers_.Count(); ++i)
        if (layers_.Get(i)->GetId() == id)
            return i;
    return -1;
}

int CMangaEngine::GetParentIndex(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer || layer->GetParentId() == -1)
        return -1;
    return GetIndexById(layer->GetParentId());
}

int CMangaEngine::GetTopLevelIndex(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return -1;
    // Ends as the outermost ancestor, or stays the layer itself when it has no parent. A broken or
    // looping chain has no definite top and gives -1.
    const CMangaLayer* top = layer;
    if (!WalkAncestors(*this, layer, [&](CMangaLayer* up) {
            top = up;
            return true;
        }))
        return -1;
    return top == layer ? i : GetIndexById(top->GetId());
}

int CMangaEngine::GetDepth(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return 0;
    int depth = 0;
    // The walk's result is ignored: a missing parent leaves the count of ancestors found before
    // the gap, and a loop stops at Count().
    WalkAncestors(*this, layer, [&](CMangaLayer*) {
        ++depth;
        return true;
    });
    return depth;
}

int CMangaEngine::GetDepthAndClip(int i, bool& clipOrMask) const
{
    const CMangaLayer* layer = GetLayer(i);
    clipOrMask = layer && layer->IsClipOrMask();
    return layer ? GetDepth(i) : 0;
}

std::vector<int> CMangaEngine::GetMembers(int folderIndex) const
{
    std::vector<int> members;
    const CMangaLayer* folder = GetLayer(folderIndex);
    if (!folder)
        return members;
    // Scans the whole stack, so members need not lie next to their folder; the indices come out
    // ascending.
    for (int j = 0; j < layers_.Count(); ++j)
        if (j != folderIndex && IsInside(j, folder->GetId()))
            members.push_back(j);
    return members;
}

int CMangaEngine::FindClipBase(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer || !layer->IsClipOrMask())
        return -1;
    // Siblings that are clipped or masks are passed over, as are layers of other folders. With
    // siblings 3 plain, 4 clipped and 5 clipped, both 4 and 5 get base 3.
    for (int j = i - 1; j >= 0; --j) {
        const CMangaLayer* below = layers_.Get(j);
        if (below->GetParentId() == layer->GetParentId() && !below->IsClipOrMask())
            return j;
    }
    return -1;
}

bool CMangaEngine::IsClipBase(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer || layer->IsClipOrMask())
        return false;
    for (int j = i + 1; j < layers_.Count(); ++j) {
        const CMangaLayer* above = layers_.Get(j);
        // Only the nearest sibling above decides. A folder with mode 0 counts as a clipping base
        // even with its clipping flag set, so one directly above gives false.
        if (above->GetParentId() == layer->GetParentId())
            return above->IsClipOrMask() && !above->IsClippingBase();
    }
    return false;
}

std::vector<int> CMangaEngine::GetSelectedWithMembers() const
{
    // Folder ids are gathered over the whole stack first, so a member is found whether its folder
    // lies above or below it. The second pass goes by position and lists a layer once, even when
    // it is both selected and inside a selected folder.
    std::set<int> ids;
    std::vector<int> folders;
    for (int i = 0; i < layers_.Count(); ++i)
        if (layers_.IsSelected(i)) {
            ids.insert(layers_.Get(i)->GetId());
            if (layers_.Get(i)->IsFolder())
                folders.push_back(layers_.Get(i)->GetId());
        }
    std::vector<int> result;
    for (int j = 0; j < layers_.Count(); ++j) {
        bool take = ids.count(layers_.Get(j)->GetId()) != 0;
        for (size_t f = 0; !take && f < folders.size(); ++f)
            take = IsInside(j, folders[f]);
        if (take)
            result.push_back(j);
    }
    return result;
}

NRECT CMangaEngine::GetFolderBounds(bool exact) const
{
    NRECT bounds;
    const CMangaLayer* folder = GetCurrentLayer();
    if (!folder || !folder->IsFolder())
        return bounds;
    for (int j : GetMembers(layers_.ActiveIndex())) {
        const CMangaLayer* layer = layers_.Get(j);
        if (!IsVisibleWithParents(j) || IsLockedWithParents(j))
            continue;
        NRECT r;
        switch (layer->Type()) {
        case CMangaLayer::k1bpp:
            r = exact ? layer->GetTile1().ContentBounds() : layer->GetTile1().TileBounds();
            break;
        case CMangaLayer::k8bpp:
            r = exact ? layer->GetTile8().ContentBounds() : layer->GetTile8().TileBounds();
            break;
        case CMangaLayer::k32bpp:
            r = exact ? layer->GetTile32().ContentBounds() : layer->GetTile32().TileBounds();
            break;
        default:
            // Goes on to the next member, not just out of the switch: kinds without one of these
            // three planes add nothing.
            continue;
        }
        // Tested before the offset is added, so that an empty plane never reaches Union as a mere
        // position.
        if (r.width <= 0 || r.height <= 0)
            continue;
        // From plane to canvas coordinates, which layers with different offsets share: content at
        // x 10 under offset -128 counts at -118.
        r.x += layer->OffsetX();
        r.y += layer->OffsetY();
        bounds.Union(r);
    }
    return bounds;
}

void CMangaEngine::CollectPanelRows(std::vector<CMangaLayer*>& layers, std::vector<int>& indices) const
{
    layers.clear();
    indices.clear();
    // The two lists run in parallel, indices[n] being the stack position of layers[n]. A closed
    // folder keeps its own row, since only its parents are asked.
    for (int i = 0; i < layers_.Count(); ++i)
        if (AreParentsOpen(i)) {
            layers.push_back(layers_.Get(i));
            indices.push_back(i);
        }
}

// --- State with ancestors ----------------------------------------------------------

bool CMangaEngine::IsVisibleWithParents(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer || !layer->Visible())
        return false;
    bool visible = true;
    // The visitor stores its answer and returns it, so the walk ends at the first hidden ancestor.
    // On a broken chain the ancestors found so far decide.
    WalkAncestors(*this, layer, [&](CMangaLayer* up) { return visible = up->Visible(); });
    return visible;
}

bool CMangaEngine::IsLockedWithParents(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return false;
    bool locked = layer->Locked();
    // The sense is reversed here: a found lock ends the walk, and once true, locked stays true.
    WalkAncestors(*this, layer, [&](CMangaLayer* up) { return !(locked = locked || up->Locked()); });
    return locked;
}

bool CMangaEngine::IsDraftWithParents(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return false;
    bool draft = layer->IsDraft();
    WalkAncestors(*this, layer, [&](CMangaLayer* up) { return !(draft = draft || up->IsDraft()); });
    return draft;
}

bool CMangaEngine::IsInGroupWithParents(int i, int group) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return false;
    // Unlinked layers hold group -1, so asking for -1 matches them too.
    bool in = layer->GetGroup() == group;
    WalkAncestors(*this, layer, [&](CMangaLayer* up) { return !(in = in || up->GetGroup() == group); });
    return in;
}

bool CMangaEngine::AreParentsOpen(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return false;
    bool open = true;
    // A parent that is not a folder counts as closed, which keeps the layer out of
    // CollectPanelRows.
    WalkAncestors(*this, layer, [&](CMangaLayer* up) { return open = up->IsFolder() && up->IsFolderOpen(); });
    return open;
}

bool CMangaEngine::IsEditable(int i) const
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return false;
    // Vector layers and folders answer with their own flags included. For other kinds only the
    // ancestors are asked, and the layer's own Visible and Locked play no part.
    if (layer->IsVector() || layer->IsFolder())
        return IsVisibleWithParents(i) && !IsLockedWithParents(i);
    bool editable = true;
    WalkAncestors(*this, layer, [&](CMangaLayer* up) { return editable = up->Visible() && !up->Locked(); });
    return editable;
}

void CMangaEngine::OpenParents(int i)
{
    const CMangaLayer* layer = GetLayer(i);
    if (!layer)
        return;
    // Goes all the way out, because one closed ancestor is enough to make AreParentsOpen false.
    WalkAncestors(*this, layer, [](CMangaLayer* up) {
        up->SetFolderOpen(true);
        return true;
    });
}

// --- Ids and link groups ---------------------------------------------------------------

void CMangaEngine::FixDuplicateIds()
{
    const int count = layers_.Count();
    // Each round gives one layer a fresh id, so at most count rounds.
    for (int round = 0; round < count; ++round) {
        int first = -1, second = -1;
        // The upper layer of the first matching pair is renumbered: with ids 4, 7, 4, layer 2 gets
        // the new id and layer 0 keeps 4. The break leaves only the inner loop; the test on first
        // ends the outer one.
        for (int i = 0; i < count && first < 0; ++i)
            for (int j = i + 1; j < count; ++j)
                if (layers_.Get(i)->GetId() == layers_.Get(j)->GetId()) {
                    first = i;
                    second = j;
                    break;
                }
        if (first < 0)
            return;
        const int oldId = layers_.Get(second)->GetId();
        layers_.Get(second)->SetId(GetNextId());
        // Which of the two the members belonged to cannot be told: they all
        // leave the folder. Gathered first, since moving one changes the
        // chains of those inside it.
        std::vector<int> inside;
        for (int k = 0; k < count; ++k)
            if (IsInside(k, oldId))
                inside.push_back(k);
        for (int k : inside)
            layers_.Get(k)->SetParentId(-1);
    }
}

bool CMangaEngine::CanLink(int i) const
{
    const CMangaLayer* current = GetCurrentLayer();
    const CMangaLayer* layer = GetLayer(i);
    if (!current || !layer)
        return false;
    // A folder can take part in linking only once it already has a group.
    auto unlinkedFolder = [](const CMangaLayer* l) { return l->IsFolder() && l->GetGroup() == -1; };
    return !unlinkedFolder(current) && !unlinkedFolder(layer);
}

void CMangaEngine::ToggleLink(int i)
{
    CMangaLayer* current = GetCurrentLayer();
    CMangaLayer* layer = GetLayer(i);
    if (!layer || !current || layer == current || !CanLink(i))
        return;
    // A current layer without a group starts one numbered past the largest in use: groups -1, 0
    // and 3 give 4, and a stack without groups gives 0. Otherwise the other layer leaves the
    // current layer's group if it is in it, or moves there from its own.
    if (current->GetGroup() == -1) {
        int largest = -1;
        for (int k = 0; k < layers_.Count(); ++k)
            largest = std::max(largest, layers_.Get(k)->GetGroup());
        const int group = largest + 1;
        current->SetGroup(group);
        layer->SetGroup(group);
    } else if (layer->GetGroup() == current->GetGroup()) {
        layer->SetGroup(-1);
    } else {
        layer->SetGroup(current->GetGroup());
    }
    // A group of one links nothing and is dissolved: unlinking one of two layers frees both, and a
    // layer that changed groups may leave a lone partner behind. The entry for -1 counts unlinked
    // layers and is skipped below.
    std::map<int, int> held;
    for (int k = 0; k < layers_.Count(); ++k)
        ++held[layers_.Get(k)->GetGroup()];
    for (int k = 0; k < layers_.Count(); ++k) {
        CMangaLayer* l = layers_.Get(k);
        if (l->GetGroup() != -1 && held[l->GetGroup()] == 1)
            l->SetGroup(-1);
    }
}

} // namespace reru
