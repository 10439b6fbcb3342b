#include "edit/LayerMerge.h"

#include <algorithm>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/CommandTarget.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// The ascending indices with every clipping and mask layer attached to one of them added, a
// folder among those with its members. A layer moved into a folder without the layers that clip
// or mask it would leave them over the folder, drawn against something else.
std::vector<int> WithAttachedLayers(const CMangaEngine& engine, const std::vector<int>& indices)
{
    const int count = engine.GetLayers().Count();
    std::vector<bool> taken(size_t(count), false);
    for (int i : indices)
        taken[size_t(i)] = true;
    // A base lies below the layers attached to it, so one upward pass settles it first.
    for (int j = 0; j < count; ++j) {
        if (taken[size_t(j)] || !engine.GetLayer(j)->IsClipOrMask())
            continue;
        const int base = engine.FindClipBase(j);
        if (base < 0 || !taken[size_t(base)])
            continue;
        taken[size_t(j)] = true;
        if (engine.GetLayer(j)->IsFolder())
            for (int member : engine.GetMembers(j))
                taken[size_t(member)] = true;
    }
    std::vector<int> result;
    for (int j = 0; j < count; ++j)
        if (taken[size_t(j)])
            result.push_back(j);
    return result;
}

} // namespace

void MergeDown(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    const int i = engine.GetLayers().ActiveIndex();
    CMangaLayer* upper = engine.GetLayer(i);
    CMangaLayer* lower = engine.GetLayer(i - 1);
    // The Layer menu runs this without asking first: a pair the model would
    // not merge (a locked, vector, text or folder layer, kinds or modes that
    // do not fit) must not record a step nor lose the upper layer.
    if (!upper || !lower || !engine.CanMergeDown(i))
        return;
    CWaitCursorScope wait;
    t.undo->PushMergeDown(*upper, i, *lower, i - 1, "Merge Down");
    engine.MergeDown(i);
    t.view->ClearCache();
}

void MergeFolder(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t) || !t.engine->CanMergeFolder())
        return;
    CWaitCursorScope wait;
    t.undo->PushDocument(*t.engine, "Merge Folder");
    t.engine->MergeFolder();
    t.engine->SetModified();
    t.view->ClearCache();
}

void CombineInFolder(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    auto& layers = engine.GetLayers();
    const std::vector<int> gathered = WithAttachedLayers(engine, engine.GetSelectedWithMembers());
    if (gathered.empty() || layers.Count() >= CMangaEngine::kMaxLayers)
        return;
    CWaitCursorScope wait;
    t.undo->PushDocument(engine, "Combine In Folder");
    std::vector<int32_t> ids;
    std::vector<int32_t> parents;
    for (int i : gathered) {
        ids.push_back(engine.GetLayer(i)->GetId());
        parents.push_back(engine.GetLayer(i)->GetParentId());
    }

    const int top = gathered.back();
    const int32_t topParent = engine.GetLayer(top)->GetParentId();
    engine.SetCurrentLayer(top);
    int folderIndex = -1;
    CMangaLayer* folder = engine.AddFolder(folderIndex, false);
    if (!folder)
        return;
    folder->SetParentId(topParent);
    const int32_t folderId = folder->GetId();

    // Every gathered layer is below the new folder: they become one run
    // directly under it, and it keeps its index.
    layers.MoveSet(folderIndex, gathered);

    for (size_t k = 0; k < ids.size(); ++k) {
        // Members of a gathered folder stay in it.
        if (parents[k] != -1 && std::find(ids.begin(), ids.end(), parents[k]) != ids.end())
            continue;
        if (CMangaLayer* layer = engine.GetLayerById(ids[k]))
            layer->SetParentId(folderId);
    }
    const int index = engine.GetIndexById(folderId);
    engine.OpenParents(index);
    engine.SetCurrentLayer(index);
    engine.SetModified();
    t.view->ClearCache();
}

} // namespace reru
