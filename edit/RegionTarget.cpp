/*
 * Collects what an edit command works on by going from the input handler to its view and engine,
 * then to the active layer and selection; fields may be partly filled when a lookup returns false.
 */
#include "edit/RegionTarget.h"

#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaSelect.h"
#include "view/MangaView.h"

namespace reru {

bool TRegionTarget::HasSelection() const { return select && select->GetImage().HasContent(); }

bool FindDocument(IMangaInput* event, TRegionTarget& t)
{
    if (!event)
        return false;
    t.view = event->GetView();
    t.engine = t.view ? t.view->GetEngine() : nullptr;
    t.control = event->GetControl();
    t.undo = event->GetUndo();
    if (!t.engine)
        return false;
    // True does not promise a layer or a selection, so SelectAuto tests both itself.
    t.layer = t.engine->GetLayers().ActiveItem();
    t.layerIndex = t.engine->GetLayers().ActiveIndex();
    t.select = t.engine->GetSelects().ActiveItem();
    t.selectIndex = t.engine->GetSelects().ActiveIndex();
    return true;
}

bool FindRegionTarget(IMangaInput* event, TRegionTarget& t) { return FindDocument(event, t) && t.control; }

} // namespace reru
