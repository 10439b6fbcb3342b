#include "document/LayerRefresh.h"

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaViewInterface.h"

namespace reru {

void RefreshLayer(IMangaView* view, CMangaLayer* layer, bool retakeBackup)
{
    if (!layer)
        return;
    layer->ResizeThumbnails();
    layer->ClearThumbnails();
    layer->Update();
    CMangaEngine* engine = layer->GetEngine();
    if (engine && retakeBackup)
        engine->TakeLayerBackup();
    if (view)
        view->ClearCache();
    if (engine)
        engine->SetModified();
    layer->SetModified();
}

void RefreshLayerRect(IMangaView* view, CMangaLayer* layer, int x, int y, int w, int h)
{
    if (!layer || w <= 0 || h <= 0)
        return;
    layer->UpdateRect(x, y, w, h);
    CMangaEngine* engine = layer->GetEngine();
    if (engine) {
        // The working copy belongs to the current layer only.
        if (engine->GetCurrentLayer() == layer)
            engine->TakeLayerBackupRect(x, y, w, h);
        if (CMangaEngineMerged* merged = engine->GetMerged())
            merged->Update(x + layer->OffsetX(), y + layer->OffsetY(), w, h);
    }
    // The view offers no rectangle update of its caches; dropping them is
    // always correct.
    if (view)
        view->ClearCache();
    if (engine)
        engine->SetModified();
    layer->SetModified();
}

} // namespace reru
