// The eyedropper and the layer pick.

#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "input/EnginePicks.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/WaitCursor.h"
#include "input/state/MangaControl.h"

namespace reru {

uint32_t CMangaEvent::PickColour()
{
    CMangaEngine* engine = GetEngine();
    if (!engine || !control_ || FloatingActive())
        return 0;
    uint32_t colour = 0;
    const IPOINT at = mouse_->PointerPixel();
    if (!PickDocumentColour(*engine, at.x, at.y, control_->spoitIgnoreColor != 0, control_->spoitIgnoreDraft != 0,
            colour))
        return 0;
    control_->SetForeColor(colour);
    return RefreshColourWindow;
}

uint32_t CMangaEvent::PickLayer(IRedrawTarget* window)
{
    CMangaEngine* engine = GetEngine();
    if (!engine)
        return 0;
    const IPOINT at = mouse_->PressPixel();
    const int x = at.x;
    const int y = at.y;
    // Draft layers only count where nothing else shows.
    std::vector<int> layers;
    if (!LayersShowingPixel(*engine, x, y, true, layers) && !LayersShowingPixel(*engine, x, y, false, layers))
        return 0;
    if (layers.empty() || !engine->GetLayer(layers.front()))
        return 0;
    CWaitCursorScope wait;
    const int top = layers.front();
    if (top != engine->GetLayers().ActiveIndex()) {
        // A pending move belongs to the layer it was made on.
        mouse_->CommitMove(window);
        engine->SetCurrentLayer(top);
    }
    // What was clicked on the layer becomes its selection, so that the
    // object tool or the move tool can take it up at once.
    CMangaLayer& layer = *engine->GetLayer(top);
    CMangaLayerOverlay& overlay = layer.GetOverlay();
    int material = -1;
    if (overlay.HasItems() && overlay.HitTestShape(x, y, material))
        overlay.GetItems().SelectSingle(material);
    if (layer.IsVector()) {
        const int object = TopObjectShowingPixel(*engine, layer, x, y);
        if (object >= 0)
            layer.GetVectors().SelectSingle(object);
    }
    return RefreshObjectList | RefreshDocumentLayout | RefreshLayerThumbnails;
}

} // namespace reru
