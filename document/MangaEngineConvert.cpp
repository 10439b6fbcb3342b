// Changing what kind of pixels a layer holds, and the one-pass rewrites of
// the current layer's pixels (opaque on white, line art, halftone fixed into
// the values).

#include <algorithm>
#include <cstring>

#include "document/HalftoneJob.h"
#include "document/MangaEngine.h"
#include "image/BlendModes.h"
#include "image/PixelValues.h"

namespace reru {

namespace {

// Calls visit (x, y, value) for every non-zero pixel of the plane, row by
// row, reporting the row after each; tiles without content are skipped.
template <class TTile, class TVisit>
void ForEachInk(const TTile& plane, TProgressFunc progress, TVisit visit)
{
    const int w = plane.Width();
    const int h = plane.Height();
    for (int y = 0; y < h; ++y) {
        const int row = y >> 7;
        for (int c = 0; c < plane.TileCountX(); ++c) {
            typename TTile::Pixel fill = 0;
            const typename TTile::Image* tile = plane.GetTileOrFill(c, row, fill);
            // A tile without an image stands for one value all over. Only a fill of 0 can be
            // skipped; a tile filled with ink still has to be visited pixel by pixel, or solid
            // areas would be lost in the conversion.
            if (!tile && fill == 0)
                continue;
            const int x0 = c * 128;
            const int x1 = std::min(w, x0 + 128);
            for (int x = x0; x < x1; ++x) {
                const typename TTile::Pixel v = tile ? typename TTile::Pixel(tile->GetPixel(x - x0, y & 127)) : fill;
                if (v != 0)
                    visit(x, y, v);
            }
        }
        ProgressStep(progress, y, h);
    }
}

// The common end of a conversion: the new plane compacted and its levels
// sized, the old plane and its levels emptied.
template <class TDest, class TDestMip, class TSource, class TSourceMip>
void FinishConversion(TDest& dest, TDestMip& destMip, TSource& source, TSourceMip& sourceMip)
{
    dest.Compact();
    source.Clear();
    sourceMip.ClearLevels();
    destMip.Resize();
}

// 32-bit colour composited over opaque white.
uint32_t OverWhite(uint32_t p)
{
    uint32_t back = 0xFFFFFFFFu;
    BlendNormal(reinterpret_cast<uint8_t*>(&back), reinterpret_cast<const uint8_t*>(&p), 255);
    return back;
}

int Luma(uint32_t p) { return PixelLuma(&p); }

// The pixel operation op of the plain images on every tile image of the
// plane, one tile row after another; tiles without pixels keep their fill.
void ApplyToTileImages(CImageTile32& plane, int op, uint32_t value, TProgressFunc progress)
{
    const int rows = plane.TileCountY();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < plane.TileCountX(); ++c)
            if (CImage32* tile = plane.GetTile(c, r))
                tile->ApplyOp(op, value);
        ProgressCount(progress, r, rows);
    }
    plane.Compact();
}

} // namespace

// Grey goes through the halftone screen when the layer has one, otherwise through a fixed
// threshold; colour is judged by its brightness on white. The new plane takes the size of the old
// one, and the layer's colour is left as it was.
void CMangaEngine::ConvertTo1bpp(CMangaLayer* layer, TProgressFunc progress)
{
    if (!layer || (!layer->Is8bpp() && !layer->Is32bpp()))
        return;
    // Stays raised while type, planes and levels do not match each other. Each path from here has
    // to reach the SetResizing(false) at the end, so no early return may come between them.
    SetResizing(true);
    CImageTile1& bits = layer->GetTile1();
    if (layer->Is8bpp()) {
        layer->SetType(CMangaLayer::k1bpp);
        CImageTile8& values = layer->GetTile8();
        bits.Resize(values.Width(), values.Height());
        const bool screened = layer->GetHalftoneType() != 0 && layer->GetHalftone().LevelScreen(0);
        const CHalftoneData& screen = layer->GetHalftone();
        ForEachInk(values, progress, [&](int x, int y, uint8_t v) {
            // Without a screen, 127 is dropped and 128 becomes ink.
            if (screened ? screen.IsDot(x, y, v) : v >= 128)
                bits.SetPixel(x, y, 1);
        });
        FinishConversion(bits, layer->GetMipmap1(), values, layer->GetMipmap8());
    } else {
        layer->SetType(CMangaLayer::k1bpp);
        CImageTile32& colours = layer->GetTile32();
        bits.Resize(colours.Width(), colours.Height());
        ForEachInk(colours, progress, [&](int x, int y, uint32_t p) {
            // Fully transparent pixels are left out at once. The rest are judged as seen on white:
            // opaque black gives 0 and is ink, while black at alpha 64 comes out near 191 and
            // stays blank.
            if ((p >> 24) != 0 && Luma(OverWhite(p)) < 128)
                bits.SetPixel(x, y, 1);
        });
        FinishConversion(bits, layer->GetMipmap1(), colours, layer->GetMipmap32());
    }
    // A layer without colour shows its pictures in grey.
    layer->GetOverlay().MakeGrey();
    layer->GetOverlay().Render();
    TakeLayerBackup();
    layer->Update();
    SetResizing(false);
}

// Ink becomes density, from 0 for empty to 255 for full. From 1 bit, all dots get the same value;
// from 32 bits, darkness gives the value and alpha its weight.
void CMangaEngine::ConvertTo8bpp(CMangaLayer* layer, bool keepDensity, TProgressFunc progress)
{
    if (!layer || (!layer->Is1bpp() && !layer->Is32bpp()))
        return;
    SetResizing(true);
    CImageTile8& values = layer->GetTile8();
    if (layer->Is1bpp()) {
        layer->SetType(CMangaLayer::k8bpp);
        CImageTile1& bits = layer->GetTile1();
        values.Resize(bits.Width(), bits.Height());
        uint8_t d = 255;
        if (keepDensity) {
            // The shade of the layer's colour moves into the pixels and the colour becomes black,
            // so the tone is not applied twice: a colour of luma 128 writes 127. Without
            // keepDensity the dots are written as 255 and the layer keeps its colour.
            d = uint8_t(255 - Luma(layer->GetColor()));
            layer->SetColor(0xFF000000u);
        }
        ForEachInk(bits, progress, [&](int x, int y, uint8_t) { values.SetPixel(x, y, d); });
        FinishConversion(values, layer->GetMipmap8(), bits, layer->GetMipmap1());
    } else {
        layer->SetType(CMangaLayer::k8bpp);
        CImageTile32& colours = layer->GetTile32();
        values.Resize(colours.Width(), colours.Height());
        ForEachInk(colours, progress, [&](int x, int y, uint32_t p) {
            const uint8_t a = uint8_t(p >> 24);
            // Alpha is not mixed in here but passed to BlendPixel as the weight. White gives 0 and
            // is skipped, so it leaves no density behind.
            const uint8_t d = uint8_t(255 - Luma(p));
            if (a != 0 && d != 0)
                values.BlendPixel(x, y, d, a);
        });
        FinishConversion(values, layer->GetMipmap8(), colours, layer->GetMipmap32());
    }
    // The halftone screen plane is the 1-bit plane: it takes the new size.
    layer->ApplyHalftone();
    layer->GetOverlay().MakeGrey();
    layer->GetOverlay().Render();
    TakeLayerBackup();
    layer->Update();
    SetResizing(false);
}

// Ink of a 1- or 8-bit layer is painted in the layer's colour; a text layer's picture is laid onto
// a plane of page size at the text's offset.
void CMangaEngine::ConvertTo32bpp(CMangaLayer* layer, TProgressFunc progress)
{
    if (!layer || layer->Is32bpp())
        return;
    SetResizing(true);
    CImageTile32& colours = layer->GetTile32();
    const uint32_t colour = layer->GetColor();
    if (layer->Is1bpp()) {
        layer->SetType(CMangaLayer::k32bpp);
        CImageTile1& bits = layer->GetTile1();
        colours.Resize(bits.Width(), bits.Height());
        ForEachInk(bits, progress, [&](int x, int y, uint8_t) { colours.SetPixel(x, y, colour); });
        FinishConversion(colours, layer->GetMipmap32(), bits, layer->GetMipmap1());
    } else if (layer->Is8bpp()) {
        layer->SetType(CMangaLayer::k32bpp);
        CImageTile8& values = layer->GetTile8();
        colours.Resize(values.Width(), values.Height());
        ForEachInk(values, progress, [&](int x, int y, uint8_t v) { colours.BlendPixel(x, y, colour, v); });
        FinishConversion(colours, layer->GetMipmap32(), values, layer->GetMipmap8());
        // The halftone screen lived in the 1-bit plane.
        layer->GetTile1().Clear();
        layer->GetMipmap1().ClearLevels();
    } else if (layer->IsText()) {
        layer->SetType(CMangaLayer::k32bpp);
        CImageTile32 text;
        // The text picture sits in the same 32-bit plane that becomes the page-sized target, so it
        // is copied out first: the plane cannot be source and target at once.
        text.Copy(colours);
        layer->SetSize(GetWidth(), GetHeight());
        TDrawMode over;
        over.mode = 39;
        colours.BltEx(over, layer->GetTextOffsetX(), layer->GetTextOffsetY(), text);
        colours.Compact();
        layer->GetMipmap32().Resize();
        layer->ResizeThumbnails();
    } else {
        layer->SetType(CMangaLayer::k32bpp);
    }
    TakeLayerBackup();
    layer->Update();
    SetResizing(false);
}

// Rewrites the current layer in place. Its type and size stay, so no planes or levels are swapped
// as in the conversions.
void CMangaEngine::MakeOpaque(TProgressFunc progress)
{
    CMangaLayer* layer = GetCurrentLayer();
    if (!layer || !layer->Is32bpp())
        return;
    SetResizing(true);
    ApplyToTileImages(layer->GetTile32(), 4, 0xFFFFFFFFu, progress);
    TakeLayerBackup();
    layer->Update();
    SetResizing(false);
}

void CMangaEngine::ExtractLineArt(uint32_t colour, TProgressFunc progress)
{
    CMangaLayer* layer = GetCurrentLayer();
    if (!layer || !layer->Is32bpp())
        return;
    SetResizing(true);
    ApplyToTileImages(layer->GetTile32(), 5, colour, progress);
    TakeLayerBackup();
    layer->Update();
    SetResizing(false);
}

// Replaces the grey values by the screen's dots, 255 for a dot and 0 elsewhere, then switches the
// halftone off. A layer without a screen keeps its values and only has the setting reset.
void CMangaEngine::FixHalftone(TProgressFunc progress)
{
    CMangaLayer* layer = GetCurrentLayer();
    if (!layer || !layer->Is8bpp())
        return;
    SetResizing(true);
    const CHalftoneData& screen = layer->GetHalftone();
    if (layer->GetHalftoneType() != 0 && screen.LevelScreen(0)) {
        // The phase the screen is shown with, so the written dots are the
        // ones the user saw.
        const int periodX = screen.Kind() == CHalftoneData::kDot ? 2 * screen.CellWidth() : screen.CellWidth();
        // A dot screen repeats after two cells each way: a cell of 6 pixels gives a period of 12.
        const int periodY = screen.Kind() == CHalftoneData::kDot ? 2 * screen.CellHeight() : screen.CellHeight();
        const int px = HalftonePhase(layer->OffsetX(), periodX);
        const int py = HalftonePhase(layer->OffsetY(), periodY);
        CImageTile8& values = layer->GetTile8();
        CImageTile8 fixed;
        fixed.Resize(values.Width(), values.Height());
        ForEachInk(values, progress, [&](int x, int y, uint8_t v) {
            // The phase shifts only where the screen is sampled; the dot is written at the pixel's
            // own place.
            if (screen.IsDot(x + px, y + py, v))
                fixed.SetPixel(x, y, 255);
        });
        values.Copy(fixed);
        values.Compact();
    }
    // Has to follow the pass, which reads the screen through a reference obtained from the layer.
    // With the type still set, the finished dots would be screened again.
    layer->SetHalftone(0, layer->GetHalftoneLine(), true);
    TakeLayerBackup();
    layer->Update();
    SetResizing(false);
}

} // namespace reru
