/*
 * Shows one layer as a small centred picture in the view's cursor buffer, then presents that
 * buffer to the target. Raster layers use the first mipmap level smaller than the buffer, while
 * vector layers have their objects drawn afresh at a fitted size. The buffer is refreshed before
 * its size is read, because both the level choice and the placement depend on it.
 */
#include <algorithm>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "document/VectorDrawOption.h"
#include "image/DrawTileImage.h"
#include "image/MipmapTile.h"
#include "image/RectGeometry.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr int kPreviewLevels = 6;

// Level `level` of the raster plane a layer of this kind shows, with its
// size; false when the level is missing.
bool PreviewLevelSize(const CMangaLayer& layer, int level, int& w, int& h)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
    case CMangaLayer::k8bpp:
    case CMangaLayer::k1bpp: {
        const int bw = layer.Type() == CMangaLayer::k32bpp  ? layer.GetTile32().Width()
                       : layer.Type() == CMangaLayer::k8bpp ? layer.GetTile8().Width()
                                                            : layer.GetTile1().Width();
        const int bh = layer.Type() == CMangaLayer::k32bpp  ? layer.GetTile32().Height()
                       : layer.Type() == CMangaLayer::k8bpp ? layer.GetTile8().Height()
                                                            : layer.GetTile1().Height();
        // The size is worked out from the base plane alone, so success does not prove that the
        // level's tile exists; the drawing code still tests the pointer.
        w = level == 0 ? bw : MipmapTileLevelSize(bw, level);
        h = level == 0 ? bh : MipmapTileLevelSize(bh, level);
        return w > 0 && h > 0;
    }
    default:
        return false;
    }
}

// A one-pixel rectangle outline, blended.
void DrawFrame(CImage32& image, int x, int y, int w, int h, uint32_t colour, uint8_t opacity)
{
    if (w <= 0 || h <= 0)
        return;
    image.DrawHLine(x, x + w - 1, y, colour, opacity);
    if (h > 1)
        image.DrawHLine(x, x + w - 1, y + h - 1, colour, opacity);
    // The vertical sides leave out the top and bottom rows, as a corner blended twice would come
    // out stronger. With h 3 they cover the single row y + 1.
    if (h > 2) {
        image.DrawVLine(x, y + 1, y + h - 2, colour, opacity);
        if (w > 1)
            image.DrawVLine(x + w - 1, y + 1, y + h - 2, colour, opacity);
    }
}

} // namespace

// Gives -1 for kinds without a raster plane here, and for layers still too large at the last level
// tried.
int CMangaView::LayerPreviewLevel(int index) const
{
    const CMangaLayer* layer = engine_ ? engine_->GetLayer(index) : nullptr;
    if (!layer)
        return -1;
    const int bw = cursorBuffer_->Width(), bh = cursorBuffer_->Height();
    for (int k = 0; k <= kPreviewLevels; ++k) {
        int w = 0, h = 0;
        if (!PreviewLevelSize(*layer, k, w, h))
            return -1;
        // Both sides must be strictly smaller: in a 256 x 256 buffer, a 1024 x 512 layer passes
        // over level 2 (256 x 128) and takes level 3 (128 x 64).
        if (w < bw && h < bh)
            return k;
    }
    return -1;
}

void CMangaView::ShowLayerPreview(IRedrawTarget* target, int index)
{
    RefreshCursorBuffer();
    CMangaLayer* layer = engine_ ? engine_->GetLayer(index) : nullptr;
    if (!layer)
        return;
    CImage32& buffer = *cursorBuffer_;
    const int bw = buffer.Width(), bh = buffer.Height();
    TDrawMode record;
    record.mode = 6;
    record.opacity = 255;
    record.color = 0xFF000000u;

    int w = 0, h = 0;
    // Draws the picture at (x, y); set once its size is known.
    auto place = [&](int pw, int ph) {
        w = pw;
        h = ph;
        const int x = bw / 2 - w / 2, y = bh / 2 - h / 2;
        // A nearly opaque white sheet goes down before the picture, so the layer's transparent
        // parts show as white.
        for (int row = y; row < y + h; ++row)
            buffer.DrawHLine(x, x + w - 1, row, 0xFFFFFFFFu, 240);
        return NRECT(x, y, w, h);
    };

    NRECT at;
    if (layer->Type() == CMangaLayer::kVector) {
        NRECT fit;
        // Vector layers have no level to pick, so the canvas shape is fitted into 70% of the
        // buffer: a 200 x 200 buffer gives a 140 x 140 box.
        FitAspect(int(bw * 0.7), int(bh * 0.7), engine_->GetWidth(), engine_->GetHeight(), fit);
        if (fit.width <= 0 || fit.height <= 0)
            return;
        CImage32 picture;
        if (!picture.Resize(fit.width, fit.height))
            return;
        picture.Fill(0);
        TVectorDrawOption option;
        // Each axis has its own scale because the fitted size is in whole pixels; the max keeps
        // the divisor above zero.
        option.scaleX = double(fit.width) / std::max(1, engine_->GetWidth());
        option.scaleY = double(fit.height) / std::max(1, engine_->GetHeight());
        option.aaMode = layer->GetAA();
        CMangaVectorCache cache;
        const CMangaVectors& objects = layer->GetVectors();
        for (int i = 0; i < objects.Count(); ++i) {
            CMangaVector* object = objects.Get(i);
            // The cache is shared by all the objects, so each one is rasterized right after its
            // own outline is built, and skipped if that fails.
            if (object->IsVisible() && object->BuildOutline(cache, picture.Width(), picture.Height(), option))
                object->Rasterize(picture, option, cache, -1);
        }
        at = place(fit.width, fit.height);
        buffer.BltEx(record, at.x, at.y, picture);
    } else {
        const int k = LayerPreviewLevel(index);
        if (k < 0)
            return;
        // The result can be ignored: LayerPreviewLevel returned k only after this same call
        // succeeded.
        PreviewLevelSize(*layer, k, w, h);
        at = place(w, h);
        switch (layer->Type()) {
        case CMangaLayer::k32bpp:
            if (const CImageTile32* tile = k == 0 ? &layer->GetTile32() : layer->GetMipmap32().Level(k))
                DrawTileImage(record, buffer, at.x, at.y, *tile);
            break;
        case CMangaLayer::k8bpp:
            if (const CImageTile8* tile = k == 0 ? &layer->GetTile8() : layer->GetMipmap8().Level(k))
                DrawTileImage(record, buffer, at.x, at.y, *tile);
            break;
        // Only 1-bit layers get here, since other kinds without a case have no level. Their
        // reduced levels are 8-bit tiles, hence the two branches.
        default:
            if (k == 0)
                DrawTileImage(record, buffer, at.x, at.y, layer->GetTile1());
            else if (const CImageTile8* tile = layer->GetMipmap1().Level(k))
                DrawTileImage(record, buffer, at.x, at.y, *tile);
            break;
        }
    }
    // The dark frame lies one pixel outside the picture. The active layer gets two more rings on
    // the picture's own outer pixels, and DrawFrame drops the inner one when the picture is too
    // small for it.
    DrawFrame(buffer, at.x - 1, at.y - 1, at.width + 2, at.height + 2, 0xFF000000u, 192);
    if (index == engine_->GetLayers().ActiveIndex()) {
        DrawFrame(buffer, at.x, at.y, at.width, at.height, 0xFFFF0000u, 96);
        DrawFrame(buffer, at.x + 1, at.y + 1, at.width - 2, at.height - 2, 0xFFFF0000u, 96);
    }
    // The early returns above leave without presenting anything.
    PresentImage(target, buffer);
}

} // namespace reru
