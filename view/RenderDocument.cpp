#include "view/RenderDocument.h"

#include <cmath>

#include "document/MangaEngine.h"
#include "document/PlaneShrink.h"
#include "view/LayerCompose.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// The level whose scale is exactly `scale`; -1 when there is none.
int ExactLevel(double scale)
{
    double s = 1.0;
    for (int k = 0; k <= CMangaMipmap32::kLevels; ++k, s *= 0.5)
        if (s == scale)
            return k;
    return -1;
}

} // namespace

void RenderDocumentAtScale(CMangaView& view, CImage32& image, double scale, uint32_t paper)
{
    CMangaEngine* engine = view.GetEngine();
    if (!engine || image.Width() <= 0 || image.Height() <= 0 || !image.Pixels())
        return;
    // The view's own zoom list bounds the scale, as for a zoom typed in.
    CMangaViewInfo info(&view);
    info.SetZoom(scale);
    const double z = info.Zoom();
    const bool transparent = engine->IsTransBG();
    image.Fill(transparent ? 0u : paper);

    const int level = ExactLevel(z);
    if (level >= 0) {
        TLayerComposeArgs args;
        args.level = level;
        args.scale = z;
        args.slot = -1;
        args.vectorGuides = false;
        args.halftoneDots = false;
        args.onionSkin = false;
        args.clipRectOnly = false;
        ComposeLayers(*engine, image, args);
    }
    if (transparent)
        image.FlattenOnColour(paper);
}

double DocumentRenderScale(int canvasWidth, int width)
{
    double e = width > canvasWidth / 32.0 ? 1.0 / 16 : 1.0 / 32;
    for (int i = 0; i < 4 && width > canvasWidth * e; ++i)
        e *= 2;
    return e;
}

void RenderDocument(CMangaEngine& engine, CImage32& image)
{
    if (image.Width() <= 0 || image.Height() <= 0 || !image.Pixels())
        return;
    const int w = engine.GetWidth(), h = engine.GetHeight();
    if (w <= 0 || h <= 0)
        return;
    const double e = DocumentRenderScale(w, image.Width());
    CImage32 scaled;
    if (!scaled.Resize(std::max(1, int(w * e)), std::max(1, int(h * e))))
        return;
    CMangaView view;
    view.SetEngine(&engine);
    const uint32_t paper = engine.IsTransBG() ? 0xFFFFFFFFu : (engine.BgColor() | 0xFF000000u);
    RenderDocumentAtScale(view, scaled, e, paper);
    ShrinkImageToImage32(image, scaled, 0, 0, scaled.Width(), scaled.Height(), true);
}

} // namespace reru
