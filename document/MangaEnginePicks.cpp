// Read-only questions the tools ask of the whole document: the colour under
// a point by a quick walk over the layers' own pixels, which layers have ink
// there, a point-sampled thumbnail and the navigator's reduction scale. The
// answers that need the compositor are in MangaEngineMergedRows.cpp.

#include <algorithm>

#include "document/MangaEngine.h"
#include "document/VectorCanvasRow.h"
#include "image/BlendModes.h"
#include "image/DrawMode.h"
#include "image/SpanKernels32.h"

namespace reru {

namespace {

bool InsideCanvas(const CMangaEngine& engine, int x, int y)
{
    return uint32_t(x) < uint32_t(engine.GetWidth()) && uint32_t(y) < uint32_t(engine.GetHeight());
}

// Alpha at canvas column x of canvas row y drawn from the layer's visible
// vector objects onto a transparent row.
uint32_t VectorRowAlpha(CMangaEngine& engine, CMangaLayer& layer, int x, int y)
{
    if (!layer.HasVisibleObjects())
        return 0;
    CImage32 row;
    if (!row.Resize(engine.GetWidth(), 1))
        return 0;
    row.Fill(0);
    CMangaVectors& objects = layer.GetVectors();
    for (int k = 0; k < objects.Count(); ++k) {
        CMangaVector* object = objects.Get(k);
        if (object->IsVisible())
            DrawObjectOnCanvasRow(engine, layer, *object, y, row);
    }
    return row.GetPixel(x, 0) >> 24;
}

// The layer has ink of its own at the canvas point.
bool HasInkAt(CMangaEngine& engine, CMangaLayer& layer, int x, int y)
{
    const int lx = x - layer.OffsetX();
    const int ly = y - layer.OffsetY();
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        return (layer.GetTile32().GetPixel(lx, ly) >> 24) != 0;
    case CMangaLayer::k8bpp:
        return layer.GetTile8().GetPixel(lx, ly) != 0;
    case CMangaLayer::k1bpp:
        return layer.GetTile1().GetPixel(lx, ly) != 0;
    case CMangaLayer::kText:
        return (layer.GetTile32().GetPixel(x - layer.GetTextOffsetX(), y - layer.GetTextOffsetY()) >> 24) != 0;
    case CMangaLayer::kVector:
        return VectorRowAlpha(engine, layer, x, y) != 0;
    default:
        return false;
    }
}

} // namespace

void CMangaEngine::BlendByMode(int mode, uint32_t& colour, uint32_t source, uint8_t opacity)
{
    if (mode < 1 || mode > 19)
        return;
    TDrawMode record;
    record.mode = GetDrawModeAlpha(mode);
    record.opacity = opacity;
    BltLine32(record, &source, 0, &colour, 0, 1);
}

uint32_t CMangaEngine::PickColor(int x, int y) const
{
    uint32_t colour = IsTransBG() ? 0u : BgColor();
    if (!InsideCanvas(*this, x, y))
        return colour;
    const bool onion = animation_ && animation_->IsEnabled();
    for (int i = 0; i < layers_.Count(); ++i) {
        if (!IsVisibleWithParents(i) || (onion && !animation_->IsLayerShown(i)))
            continue;
        const CMangaLayer& layer = *layers_.Get(i);
        const uint32_t g = layer.GetAlpha();
        if (layer.IsMasking() || g == 0)
            continue;
        const int lx = x - layer.OffsetX();
        const int ly = y - layer.OffsetY();
        switch (layer.Type()) {
        case CMangaLayer::k32bpp: {
            const uint32_t p = layer.GetTile32().GetPixel(lx, ly);
            const uint32_t o = g * (p >> 24) / 255;
            // The pixel's alpha is already in o; the kernels weigh by the
            // source alpha too, so the colour goes in opaque to count it once.
            if (o != 0)
                BlendByMode(layer.GetMode(), colour, p | 0xFF000000u, uint8_t(o));
            break;
        }
        case CMangaLayer::k8bpp: {
            const uint32_t o = g * layer.GetTile8().GetPixel(lx, ly) / 255;
            if (o != 0)
                BlendByMode(layer.GetMode(), colour, layer.GetColor(), uint8_t(o));
            break;
        }
        case CMangaLayer::k1bpp:
            if (layer.GetTile1().GetPixel(lx, ly))
                BlendByMode(layer.GetMode(), colour, layer.GetColor(), uint8_t(g));
            break;
        default:
            break;
        }
    }
    uint32_t result = 0xFFFFFFFFu;
    BlendNormal(reinterpret_cast<uint8_t*>(&result), reinterpret_cast<const uint8_t*>(&colour), 255);
    return result;
}

bool CMangaEngine::HitTestLayers(int x, int y, bool skipDraft, std::vector<int>& list)
{
    list.clear();
    if (!InsideCanvas(*this, x, y))
        return false;
    for (int i = layers_.Count() - 1; i >= 0; --i) {
        if (!IsVisibleWithParents(i))
            continue;
        CMangaLayer& layer = *layers_.Get(i);
        if ((skipDraft && layer.IsDraft()) || layer.IsMasking() || layer.GetAlpha() == 0)
            continue;
        if (layer.IsClipOrMask()) {
            // A clipped layer shows only where its base has ink.
            CMangaLayer* base = layers_.Get(FindClipBase(i));
            if (!base || !base->Visible() || !HasInkAt(*this, *base, x, y))
                continue;
        }
        // The overlay picture lies on the canvas as the compositor draws it.
        const bool overlayHit =
            layer.GetOverlay().HasItems() && (layer.GetOverlay().GetImage().GetPixel(x, y) >> 24) != 0;
        if (overlayHit || HasInkAt(*this, layer, x, y))
            list.push_back(i);
    }
    return !list.empty();
}

void CMangaEngine::RenderSampledThumbnail(const NRECT& source, int width, int height, CImage32& image) const
{
    if (width < 1 || height < 1 || !image.Resize(width, height))
        return;
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            image.SetPixel(j, i,
                           PickColor(int(int64_t(j) * source.width / width + source.x),
                                     int(source.y + int64_t(i) * source.height / height)));
}

void CMangaEngine::SetNavigatorSize(int width, int height)
{
    GetNavigatorImage().Resize(std::max(width, 1), std::max(height, 1));
    double scale = 1.0 / 32;
    for (int k = 0; k < 5; ++k)
        if (width > GetWidth() * scale)
            scale *= 2;
    const int reducedW = std::max(1, int(GetWidth() * scale));
    const int reducedH = std::max(1, int(GetHeight() * scale));
    GetReducedImage().Resize(reducedW, reducedH);
    SetReducedScale(scale);
    for (int i = 0; i < layers_.Count(); ++i) {
        CMangaLayer& layer = *layers_.Get(i);
        if (!layer.IsVector())
            continue;
        layer.GetVectorImage().Resize(reducedW, reducedH);
        layer.RenderVectors();
    }
}

} // namespace reru
