// The working copies of the current layer and the active selection, taken
// when a layer becomes current or a command finishes, and copied back when a
// stroke is cancelled; and the sizing of the brush work images.

#include "document/MangaEngine.h"

#include <algorithm>

#include "foundation/Progress.h"
#include "image/PulledCopy.h"
#include "image/PulledWork.h"

namespace reru {

namespace {

// Copies the plane into its working copy: the whole plane when the rectangle
// is the plane, otherwise only the tiles the rectangle touches, each tile
// with its pixels or, without pixels, as its fill value. False when there is
// nothing to do.
template <class TTile>
bool CopyTilesUnder(TTile& backup, const TTile& plane, int x, int y, int w, int h)
{
    // A backup of the plane's size keeps its tiles, which take the new pixels
    // without being made (and cleared) again; another size is copied anew.
    if (backup.Width() != plane.Width() || backup.Height() != plane.Height()) {
        if (!NRECT(x, y, w, h).IsWhole(plane.Width(), plane.Height()))
            return false;
        CopyTilesPulled(plane, backup, &ProgressPulse);
        return true;
    }
    NRECT r(x, y, w, h);
    r.ExpandToGrid(TTile::kTileSize);
    const int col0 = std::max(r.x / TTile::kTileSize, 0);
    const int row0 = std::max(r.y / TTile::kTileSize, 0);
    const int col1 = std::min((int64_t(r.x) + r.width) / TTile::kTileSize, int64_t(plane.TileCountX()));
    const int row1 = std::min((int64_t(r.y) + r.height) / TTile::kTileSize, int64_t(plane.TileCountY()));
    if (col0 >= col1 || row0 >= row1)
        return true;
    // A tile per work item (each touches only its own): after a whole-layer operation this is the
    // whole layer, and the operation's progress window hears that it runs.
    const int cols = col1 - col0;
    RunPulled(size_t(cols) * size_t(row1 - row0), &ProgressPulse, [&](size_t i) {
        const int col = col0 + int(i % size_t(cols)), row = row0 + int(i / size_t(cols));
        typename TTile::Pixel fill{};
        if (plane.GetTileOrFill(col, row, fill))
            backup.CopyTile(col, row, plane, col, row);
        else
            backup.FillTile(col, row, fill);
    });
    return true;
}

template <class TTile>
void CopyRectBack(TTile& target, const TTile& source, const NRECT& r)
{
    typename TTile::DrawRecord copy;
    target.BltExRect(copy, r.x, r.y, source, r.x, r.y, r.width, r.height);
}

} // namespace

void CMangaEngine::TakeLayerBackup()
{
    GetLayerBackup32().Clear();
    GetLayerBackup8().Clear();
    GetLayerBackup1().Clear();
    CMangaLayer* layer = GetCurrentLayer();
    if (!layer)
        return;
    // A tile per work item: a whole large layer is copied here, and inside an operation its
    // progress window hears that it runs.
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        CopyTilesPulled(layer->GetTile32(), GetLayerBackup32(), &ProgressPulse);
        break;
    case CMangaLayer::k8bpp:
        CopyTilesPulled(layer->GetTile8(), GetLayerBackup8(), &ProgressPulse);
        break;
    case CMangaLayer::k1bpp:
        CopyTilesPulled(layer->GetTile1(), GetLayerBackup1(), &ProgressPulse);
        break;
    default:
        break;
    }
    GetDensity().ResizeLayerImages(layer->Width(), layer->Height());
}

void CMangaEngine::TakeLayerBackupRect(int x, int y, int w, int h)
{
    CMangaLayer* layer = GetCurrentLayer();
    if (!layer || NRECT(x, y, w, h).IsZero())
        return;
    bool copied = false;
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        copied = CopyTilesUnder(GetLayerBackup32(), layer->GetTile32(), x, y, w, h);
        break;
    case CMangaLayer::k8bpp:
        copied = CopyTilesUnder(GetLayerBackup8(), layer->GetTile8(), x, y, w, h);
        break;
    case CMangaLayer::k1bpp:
        copied = CopyTilesUnder(GetLayerBackup1(), layer->GetTile1(), x, y, w, h);
        break;
    default:
        break;
    }
    if (copied)
        GetDensity().ClearLayerImages();
}

void CMangaEngine::TakeSelectBackup()
{
    GetSelectBackup().Clear();
    if (CMangaSelect* select = selects_.ActiveItem())
        GetSelectBackup().Copy(select->GetImage());
}

void CMangaEngine::TakeSelectBackupRect(int x, int y, int w, int h)
{
    CMangaSelect* select = selects_.ActiveItem();
    if (!select)
        return;
    const CImageTile8& mask = select->GetImage();
    if (NRECT(x, y, w, h).IsWhole(mask.Width(), mask.Height()))
        GetSelectBackup().Copy(mask);
    else
        CopyRectBack(GetSelectBackup(), mask, NRECT(x, y, w, h));
}

void CMangaEngine::RestoreLayerRect(const NRECT& rect)
{
    CMangaLayer* layer = GetCurrentLayer();
    if (!layer)
        return;
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        CopyRectBack(layer->GetTile32(), GetLayerBackup32(), rect);
        break;
    case CMangaLayer::k8bpp:
        CopyRectBack(layer->GetTile8(), GetLayerBackup8(), rect);
        break;
    case CMangaLayer::k1bpp:
        CopyRectBack(layer->GetTile1(), GetLayerBackup1(), rect);
        break;
    default:
        return;
    }
    layer->UpdateRect(rect.x, rect.y, rect.width, rect.height);
}

void CMangaEngine::RestoreSelectRect(const NRECT& rect)
{
    CMangaSelect* select = selects_.ActiveItem();
    if (!select)
        return;
    CopyRectBack(select->GetImage(), GetSelectBackup(), rect);
    select->GetMipmap8().UpdateRect(rect.x, rect.y, rect.width, rect.height);
}

void CMangaEngine::ResizeDensityToCanvas() { GetDensity().ResizeCanvasImages(GetWidth(), GetHeight()); }

void CMangaEngine::PrepareLayerWork(CMangaLayer* layer)
{
    ResizeDensityToCanvas();
    if (!layer)
        return;
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        layer->GetMipmap32().Resize();
        break;
    case CMangaLayer::k8bpp:
        layer->GetMipmap8().Resize();
        break;
    case CMangaLayer::k1bpp:
        layer->GetMipmap1().Resize();
        break;
    default:
        break;
    }
}

} // namespace reru
