#include "edit/LayerMerge.h"

#include <algorithm>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/CommandTarget.h"
#include "view/MangaView.h"

namespace reru {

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
    const std::vector<int> gathered = engine.GetSelectedWithMembers();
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
