#include "input/LayerChecks.h"

#include "document/MangaEngine.h"

namespace reru {

namespace {

// Calls visit for each enclosing folder, innermost first, until it returns
// false. A broken link ends the walk; so does a loop of parent ids in a
// damaged document, since no chain is longer than the stack.
template <typename Visit>
void ForEachFolder(const CMangaEngine& engine, const CMangaLayer& layer, Visit visit)
{
    int parent = layer.GetParentId();
    for (int steps = engine.GetLayers().Count(); parent >= 0 && steps > 0; --steps) {
        const CMangaLayer* folder = engine.GetLayerById(parent);
        if (!folder || !visit(*folder))
            return;
        parent = folder->GetParentId();
    }
}

} // namespace

bool LayerVisibleWithFolders(const CMangaEngine& engine, int i)
{
    const CMangaLayer* layer = engine.GetLayer(i);
    if (!layer || !layer->Visible())
        return false;
    bool visible = true;
    ForEachFolder(engine, *layer, [&](const CMangaLayer& up) { return visible = up.Visible(); });
    return visible;
}

bool LayerLockedWithFolders(const CMangaEngine& engine, int i)
{
    const CMangaLayer* layer = engine.GetLayer(i);
    if (!layer)
        return false;
    bool locked = layer->Locked();
    ForEachFolder(engine, *layer, [&](const CMangaLayer& up) { return !(locked = locked || up.Locked()); });
    return locked;
}

bool LayerEditableByTools(const CMangaEngine& engine, int i)
{
    const CMangaLayer* layer = engine.GetLayer(i);
    if (!layer)
        return false;
    if (layer->IsVector() || layer->IsFolder())
        return LayerVisibleWithFolders(engine, i) && !LayerLockedWithFolders(engine, i);
    bool editable = true;
    ForEachFolder(engine, *layer, [&](const CMangaLayer& up) { return editable = up.Visible() && !up.Locked(); });
    return editable;
}

} // namespace reru
