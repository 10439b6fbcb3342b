#include "edit/LayerTransform.h"

#include <string>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "view/FloatingDrop.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"

namespace reru {

namespace {

constexpr uint32_t kAppliedMask = 0x123;
const std::string kUndoName = "Layer Transform";

} // namespace

uint32_t ApplyFloatingTransform(IMangaInput* event, int filter)
{
    CMangaView* view = event ? event->GetView() : nullptr;
    CMangaEngine* engine = view ? view->GetEngine() : nullptr;
    if (!engine)
        return 0;
    CMangaUndo* undo = event->GetUndo();
    CMangaViewFloating& f = *view->GetFloating();
    // The result belongs to the layer the pixels were lifted off, whichever is current now.
    const int index = f.SourceIndex();
    CMangaLayer* layer = f.SourceLayer();
    if (!layer) {
        // The layer has left the document: nothing is left to put the pixels into.
        const bool floated = f.IsActive();
        f.End();
        return floated ? kAppliedMask : 0;
    }
    // A hidden or locked layer takes no transform: the state stays open for the user to cancel.
    if (!layer->Visible() || layer->Locked())
        return 0;
    const CMangaSelect* selection = engine->GetSelects().ActiveItem();
    const CImageTile8* mask = selection && selection->GetImage().AnyTile() ? &selection->GetImage() : nullptr;

    f.RestoreLayer(layer);
    if (!f.IsChanged()) {
        f.End();
        return 0;
    }
    // Each layer the pixels were lifted off (a folder's members that took part) is put down by the
    // same step the preview showed it with.
    const std::vector<CMangaLayer*> dropped = f.DroppedLayers();
    if (layer->IsRaster() && undo) {
        undo->PushLayer(*layer, index, kUndoName);
    } else if (layer->IsFolder() && undo) {
        int first = 0, last = -1;
        if (engine->GetFolderRange(index, first, last))
            undo->PushLayerRange(*engine, first, last, kUndoName);
    }
    const CSelectionSplit split(mask, layer->IsFolder());
    const TFloatingDrop drop = TransformDropOf(filter);
    for (CMangaLayer* k : dropped) {
        DropOnLayer(*k, f, split, drop);
        k->Trim(0, 0);
        if (k != layer)
            k->Update();
    }
    RefreshLayer(view, layer);
    f.End();
    return kAppliedMask;
}

} // namespace reru
