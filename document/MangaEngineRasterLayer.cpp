#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "image/BltRect.h"

namespace reru {

void CMangaEngineRaster::RenderLayer(CImageTile32& out, const CMangaLayer& layer)
{
    out.Resize(engine_->GetWidth(), engine_->GetHeight());
    const int x = layer.OffsetX(), y = layer.OffsetY();
    TDrawMode m;
    // A plane held only as uniform tiles has content too, so the test is
    // for content, not for tiles with pixels.
    switch (layer.Type()) {
    case CMangaLayer::k1bpp:
        if (layer.GetTile1().HasContent()) {
            m.mode = 2;
            Blt<CImageTile32, CImageTile1>(m, out, x, y, layer.GetTile1());
        }
        break;
    case CMangaLayer::k8bpp:
        if (layer.GetTile8().HasContent()) {
            m.mode = 39;
            Blt<CImageTile32, CImageTile8>(m, out, x, y, layer.GetTile8());
        }
        break;
    case CMangaLayer::k32bpp:
        if (layer.GetTile32().HasContent()) {
            m.mode = 2;
            Blt<CImageTile32, CImageTile32>(m, out, x, y, layer.GetTile32());
        }
        break;
    case CMangaLayer::kFolder: {
        TRasterInfo info;
        info.background = 0;
        info.onlyId = layer.GetId();
        RenderTiles(out, info);
        break;
    }
    default:
        // 64-bit, vector and text layers give an empty picture.
        break;
    }
}

} // namespace reru
