#include "edit/CopySelection.h"

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "edit/CommandTarget.h"
#include "edit/SelectedPart.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/ImageTile.h"

namespace reru {

namespace {

// What a copy puts on the clipboard and where it came from on the canvas.
struct TCopyResult {
    bool written = false;
    int x = 0;
    int y = 0;
};

// One plane placed at (ox, oy) on the canvas.
template <class TTile>
TCopyResult CopyPlane(const TTile& plane, int ox, int oy, const CImageTile8* selection)
{
    TCopyResult result;
    typename TTile::DrawRecord m;
    if (selection) {
        const NRECT b = selection->ContentBounds();
        TTile copy;
        if (!CopySelectedPart(plane, ox, oy, *selection, b, copy))
            return result;
        result.written = ToClipboard(copy);
        result.x = b.x;
        result.y = b.y;
        return result;
    }
    if (ox < 0 || oy < 0) {
        // What lies left of or above the canvas origin is left out up to
        // where the content starts.
        const NRECT k = plane.ContentBounds();
        TTile copy;
        if (!copy.Resize(plane.Width() - k.x, plane.Height() - k.y))
            return result;
        m.mode = 2;
        copy.BltEx(m, -k.x, -k.y, plane);
        result.written = ToClipboard(copy);
        return result;
    }
    result.written = ToClipboard(plane);
    return result;
}

// The active selection when it selects anything.
const CImageTile8* PresentSelection(const CMangaEngine& engine)
{
    const CMangaSelect* select = engine.GetSelects().ActiveItem();
    return select && select->GetImage().HasContent() ? &select->GetImage() : nullptr;
}

} // namespace

void CopySelection(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    const CMangaLayer* layer = engine.GetCurrentLayer();
    if (!layer)
        return;
    CWaitCursorScope wait;
    const CImageTile8* selection = PresentSelection(engine);
    const int ox = layer->OffsetX(), oy = layer->OffsetY();
    TCopyResult copied;
    switch (layer->Type()) {
    case CMangaLayer::kText:
        copied.written = ToClipboard(layer->GetTile32());
        break;
    case CMangaLayer::kFolder: {
        CImageTile32 picture;
        engine.GetRaster()->RenderLayer(picture, *layer);
        copied = CopyPlane(picture, 0, 0, selection);
        break;
    }
    case CMangaLayer::k32bpp:
        copied = CopyPlane(layer->GetTile32(), ox, oy, selection);
        break;
    case CMangaLayer::k8bpp:
        copied = CopyPlane(layer->GetTile8(), ox, oy, selection);
        break;
    case CMangaLayer::k1bpp:
        copied = CopyPlane(layer->GetTile1(), ox, oy, selection);
        break;
    default:
        break;
    }
    // A paste compares the record with its document: it must not name this
    // one for clipboard contents that came from elsewhere.
    CMangaSystem* system = engine.GetSystem();
    if (!copied.written || !system)
        return;
    system->SetCopyOrigin(copied.x, copied.y);
    system->SetCopySource(engine.GetDocumentId());
    system->SetCopyResolution(engine.GetDpi());
}

} // namespace reru
