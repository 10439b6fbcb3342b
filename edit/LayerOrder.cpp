#include "edit/LayerOrder.h"

#include <algorithm>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/CommandTarget.h"
#include "view/MangaView.h"

namespace reru {

namespace {

int32_t ParentOf(const CMangaEngine& engine, int i)
{
    const CMangaLayer* layer = engine.GetLayer(i);
    return layer ? layer->GetParentId() : -1;
}

bool Contains(const std::vector<int32_t>& ids, int32_t id)
{
    return id != -1 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

void MoveSingle(const TCommandTarget& t, int target, int source, int parentId)
{
    CMangaEngine& engine = *t.engine;
    CMangaLayer* layer = engine.GetLayer(source);
    if (target > source)
        --target;
    // The layer that ends up directly below the moved one, by its index in
    // the list before the move.
    const int below = target - 1 < source ? target - 1 : target;
    const int32_t parent = parentId != -1 ? parentId : ParentOf(engine, below);
    if (parent == layer->GetId() || (target == source && parent == layer->GetParentId()))
        return;
    t.undo->PushLayerMove(engine, target, source, "Layer (Insert)");
    engine.GetLayers().Move(target, source);
    layer->SetParentId(parent);
    t.view->ClearCache();
    engine.SetCurrentLayer(target);
}

void MoveFolder(const TCommandTarget& t, int target, int source, int parentId)
{
    CMangaEngine& engine = *t.engine;
    CMangaLayer* folder = engine.GetLayer(source);
    const std::vector<int> members = engine.GetMembers(source);
    const int n = int(members.size());
    const int first = source - n;
    // Only a folder whose members lie directly below it moves as one run.
    if (n > 0 && (members.front() != first || members.back() != source - 1))
        return;
    // A folder dropped inside its own run, or into itself or one of its
    // folders, would become its own ancestor.
    if (target > first && target <= source)
        return;
    const int32_t parent = parentId != -1 ? parentId : ParentOf(engine, target - 1);
    for (int i = first; i <= source; ++i)
        if (parent != -1 && engine.GetLayer(i)->GetId() == parent)
            return;
    const bool moves = target != first && target != source + 1;
    if (!moves && parent == folder->GetParentId())
        return;
    t.undo->PushLayerOrder(engine, "Layer (Inserts)");
    if (moves)
        engine.GetLayers().MoveBlock(target, first, n + 1);
    folder->SetParentId(parent);
    t.view->ClearCache();
    engine.SetCurrentLayer(engine.GetIndexById(folder->GetId()));
}

} // namespace

uint32_t MoveLayersByDrag(CMangaView* view, CMangaUndo* undo, int target, int source, int parentId)
{
    TCommandTarget t;
    if (!FindCommandTarget(view, undo, t))
        return 0;
    CWaitCursorScope wait;
    if (t.engine->GetLayers().SelectedCount() == 1)
        MoveLayerTo(view, undo, target, source, parentId);
    else
        MoveSelectedLayersTo(view, undo, target, parentId);
    return 0x920;
}

void MoveLayerTo(CMangaView* view, CMangaUndo* undo, int target, int source, int parentId)
{
    TCommandTarget t;
    if (!FindCommandTarget(view, undo, t))
        return;
    const int count = t.engine->GetLayers().Count();
    if (source < 0 || source >= count || target < 0 || target > count)
        return;
    if (t.engine->GetLayer(source)->IsFolder())
        MoveFolder(t, target, source, parentId);
    else
        MoveSingle(t, target, source, parentId);
}

void MoveSelectedLayersTo(CMangaView* view, CMangaUndo* undo, int target, int parentId)
{
    TCommandTarget t;
    if (!FindCommandTarget(view, undo, t))
        return;
    CMangaEngine& engine = *t.engine;
    auto& layers = engine.GetLayers();
    const std::vector<int> moved = engine.GetSelectedWithMembers();
    if (moved.empty() || layers.Count() < 2 || target < 0 || target > layers.Count())
        return;
    std::vector<int32_t> ids;
    for (int i : moved)
        ids.push_back(engine.GetLayer(i)->GetId());
    const int32_t parent = parentId != -1 ? parentId : ParentOf(engine, target - 1);
    // Into one of the moved folders would make them their own ancestors.
    if (Contains(ids, parent))
        return;
    t.undo->PushLayerOrder(engine, "Layer (Inserts)");
    const int32_t currentId = engine.GetCurrentLayer()->GetId();
    // Layers whose folder moves with them stay in it; the others join the
    // target's folder. (Judging by folder depth instead would tear a folder's
    // members away when a deeper layer is the topmost one moved.)
    std::vector<int32_t> parents;
    for (int i : moved)
        parents.push_back(engine.GetLayer(i)->GetParentId());
    for (size_t k = 0; k < moved.size(); ++k)
        if (!Contains(ids, parents[k]))
            engine.GetLayer(moved[k])->SetParentId(parent);
    layers.MoveSet(target, moved);

    engine.SetCurrentLayerById(currentId);
    layers.ClearSelection();
    for (int32_t id : ids)
        layers.Flags().Set(engine.GetIndexById(id), true);
    layers.ValidateSelection();
    t.view->ClearCache();
}

} // namespace reru
