/*
 * Reorders or deletes the active material of the current layer. Both edits follow one order: check
 * that there is something to change, record the undo step, mark the document modified, change the
 * list, then render the overlay again from it.
 */
#include "edit/MaterialCommands.h"

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaUndo.h"
#include "edit/RegionTarget.h"

namespace reru {

namespace {

// Moves the active material of the current layer by one place (+1 or -1).
void MoveMaterialBy(IMangaInput* event, int step, const std::string& name)
{
    TRegionTarget t;
    if (!FindDocument(event, t) || !t.layer)
        return;
    CMangaLayerOverlay& overlay = t.layer->GetOverlay();
    CMangaLayerOverlayItems& items = overlay.GetItems();
    const int from = items.ActiveIndex();
    const int to = from + step;
    // A negative index means no material is active. With three materials and the last active, from
    // = 2 and step 1 give to = 3, which is refused before anything is recorded.
    if (from < 0 || to < 0 || to >= items.Count())
        return;
    if (t.undo)
        t.undo->PushMaterialOrder(*t.layer, t.layerIndex, from, to, name);
    t.engine->SetModified();
    items.MoveActive(to);
    overlay.Render();
}

} // namespace

void MoveMaterialUp(IMangaInput* event, const std::string& name) { MoveMaterialBy(event, 1, name); }

void MoveMaterialDown(IMangaInput* event, const std::string& name) { MoveMaterialBy(event, -1, name); }

void DeleteMaterial(IMangaInput* event)
{
    TRegionTarget t;
    if (!FindDocument(event, t) || !t.layer)
        return;
    CMangaLayerOverlay& overlay = t.layer->GetOverlay();
    if (!overlay.HasItems())
        return;
    // Recorded while the material is still in the list, since after DeleteActive it could no
    // longer be read from there.
    if (t.undo)
        t.undo->PushMaterialDelete(*t.layer, t.layerIndex, "Delete Material");
    t.engine->SetModified();
    overlay.GetItems().DeleteActive();
    overlay.Render();
}

} // namespace reru
