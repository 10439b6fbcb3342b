/*
 * A single raster layer is drawn into a plain 32-bit image, either canvas-sized or cut to its
 * content on the canvas. RenderToImage settles the area first, so an empty one returns before
 * anything is drawn, then renders to a tiled canvas and copies the area out.
 */
#include <algorithm>

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "document/MangaLayer.h"
#include "image/DrawTileToImage.h"

namespace reru {

namespace {

// The bounds of the layer's non-zero pixels on the canvas.
NRECT ContentOnCanvas(const CMangaLayer& layer)
{
    NRECT r;
    switch (layer.Type()) {
    case CMangaLayer::k1bpp: r = layer.GetTile1().ContentBounds(); break;
    case CMangaLayer::k8bpp: r = layer.GetTile8().ContentBounds(); break;
    default: r = layer.GetTile32().ContentBounds(); break;
    }
    r.x += layer.OffsetX();
    r.y += layer.OffsetY();
    return r;
}

} // namespace

bool CMangaLayer::RenderToImage(CImage32& target, bool contentBounds) const
{
    if (!IsRaster() || engine_ == nullptr || engine_->GetRaster() == nullptr)
        return false;
    const int canvasWidth = engine_->GetWidth(), canvasHeight = engine_->GetHeight();
    NRECT area(0, 0, canvasWidth, canvasHeight);
    if (contentBounds) {
        const NRECT content = ContentOnCanvas(*this);
        // What lies beyond the canvas is not part of the picture.
        const int left = std::max(0, content.x), top = std::max(0, content.y);
        const int right = std::min(canvasWidth, content.x + content.width);
        const int bottom = std::min(canvasHeight, content.y + content.height);
        // Content wholly off the canvas gives a size of zero or less: on a canvas 100 wide,
        // content starting at 120 makes 100 - 120 = -20, which the next check turns away.
        area = NRECT(left, top, right - left, bottom - top);
    }
    if (area.width <= 0 || area.height <= 0)
        return false;
    CImageTile32 canvas;
    engine_->GetRaster()->RenderLayer(canvas, *this);
    // Up to here the target is untouched, so the earlier failures leave the caller's image as it
    // was.
    if (!target.Resize(area.width, area.height))
        return false;
    target.Fill(0);
    TDrawMode copy;
    DrawTile32ToImageRect(copy, target, 0, 0, canvas, area.x, area.y, area.width, area.height);
    return true;
}

} // namespace reru
