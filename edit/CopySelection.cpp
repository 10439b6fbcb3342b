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

// Which part of a plane placed at (ox, oy) on the canvas a copy takes: the selection's bounds
// through the selection; without one, when the plane starts left of or above the canvas origin,
// what lies from where its content starts; else the whole plane.
struct TCopyArea {
    const CImageTile8* selection = nullptr;
    NRECT bounds;
    int ox = 0;
    int oy = 0;
    bool fromContent = false;
};

template <class TTile>
TCopyArea AreaOf(const TTile& plane, int ox, int oy, const CImageTile8* selection)
{
    TCopyArea area;
    area.selection = selection;
    area.ox = ox;
    area.oy = oy;
    if (selection) {
        area.bounds = selection->ContentBounds();
    } else if (ox < 0 || oy < 0) {
        area.fromContent = true;
        area.bounds = plane.ContentBounds();
    }
    return area;
}

// That part of a plane, in `part` or the plane itself when the area is all of it; null when the
// part cannot be made. A layer's screen takes the same part as its values.
template <class TTile>
const TTile* TakePart(const TTile& plane, const TCopyArea& area, TTile& part)
{
    if (area.selection)
        return CopySelectedPart(plane, area.ox, area.oy, *area.selection, area.bounds, part) ? &part : nullptr;
    if (area.fromContent) {
        if (!part.Resize(plane.Width() - area.bounds.x, plane.Height() - area.bounds.y))
            return nullptr;
        typename TTile::DrawRecord m;
        m.mode = 2;
        part.BltEx(m, -area.bounds.x, -area.bounds.y, plane);
        return &part;
    }
    return &plane;
}

// One plane placed at (ox, oy) on the canvas, put on the clipboard by write(picture, area).
template <class TTile, class TWrite>
TCopyResult CopyPlane(const TTile& plane, int ox, int oy, const CImageTile8* selection, TWrite write)
{
    TCopyResult result;
    const TCopyArea area = AreaOf(plane, ox, oy, selection);
    TTile part;
    const TTile* picture = TakePart(plane, area, part);
    if (!picture)
        return result;
    result.written = write(*picture, area);
    if (selection) {
        result.x = area.bounds.x;
        result.y = area.bounds.y;
    }
    return result;
}

template <class TTile>
TCopyResult CopyPlane(const TTile& plane, int ox, int oy, const CImageTile8* selection)
{
    return CopyPlane(plane, ox, oy, selection, [](const TTile& picture, const TCopyArea&) { return ToClipboard(picture); });
}

// The active selection when it selects anything.
const CImageTile8* PresentSelection(const CMangaEngine& engine)
{
    const CMangaSelect* select = engine.GetSelects().ActiveItem();
    return select && select->GetImage().HasContent() ? &select->GetImage() : nullptr;
}

} // namespace

const CImageTile1* ShownScreen(const CMangaLayer& layer)
{
    if (!layer.Is8bpp() || layer.GetHalftoneType() == 0)
        return nullptr;
    const CImageTile1& screen = layer.GetTile1();
    const CImageTile8& values = layer.GetTile8();
    return screen.Width() == values.Width() && screen.Height() == values.Height() ? &screen : nullptr;
}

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
        copied = CopyPlane(layer->GetTile8(), ox, oy, selection, [&](const CImageTile8& picture, const TCopyArea& area) {
            CImageTile1 part;
            const CImageTile1* screen = ShownScreen(*layer);
            const CImageTile1* dots = screen ? TakePart(*screen, area, part) : nullptr;
            return ToClipboard(picture, layer->GetColor(), dots);
        });
        break;
    case CMangaLayer::k1bpp:
        copied = CopyPlane(layer->GetTile1(), ox, oy, selection, [&](const CImageTile1& picture, const TCopyArea&) {
            return ToClipboard(picture, layer->GetColor());
        });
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
