/*
 * Renders a document's layers into an image without a window, either the whole canvas or the part
 * of a scaled drawing that the image covers. Both ways compose at the scale of a mipmap level and
 * then resample to the size asked for. The whole canvas goes through a temporary view, whose zoom
 * rules bound the scale, while a part is composed directly from its own canvas origin. A
 * transparent canvas is composed over zero pixels and flattened onto the paper colour last.
 */
#include "view/RenderDocument.h"

#include <algorithm>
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
    // Comparing doubles exactly works because halving 1.0 gives exact values: 0.25 finds level 2,
    // 0.3 finds none.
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
    // Read back because SetZoom may have bounded the scale. If the result matches no level, the
    // image keeps only its background.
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
    // Doubles the scale until the canvas is at least as wide as the image, stopping at 1. For a
    // canvas of 3200 and a width of 250 it starts at 1/16 (200 pixels) and ends at 1/8 (400
    // pixels).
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

void RenderDocumentPart(CMangaEngine& engine, CImage32& image, int width, int height, int x, int y)
{
    const int w = engine.GetWidth(), h = engine.GetHeight();
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0 || image.Width() <= 0 || image.Height() <= 0 ||
        !image.Pixels())
        return;
    // Drawing pixels per canvas pixel.
    const double sx = double(width) / w, sy = double(height) / h;
    // The mipmap level just at or above the drawing's scale; never above 1:1.
    int level = 0;
    double e = 1.0;
    // A drawing at 0.225 of the canvas stops at e = 0.25, level 2, since 0.125 would be too coarse
    // and need enlarging.
    while (level < CMangaMipmap32::kLevels && e * 0.5 >= std::max(sx, sy)) {
        e *= 0.5;
        ++level;
    }
    // The canvas area under the part, widened to whole pixels of that level.
    const int step = 1 << level;
    // With a step of 4, a low edge of 10.7 becomes 8 and a high edge of 10.2 becomes 12, unless
    // the canvas ends sooner.
    auto lowEdge = [step](double v, int limit) {
        const int c = std::clamp(int(std::floor(v)), 0, limit);
        return c / step * step;
    };
    auto highEdge = [step](double v, int limit) {
        const int c = std::clamp(int(std::ceil(v)), 0, limit);
        return std::min(limit, (c + step - 1) / step * step);
    };
    const int u0 = lowEdge(x / sx, w), u1 = highEdge((double(x) + image.Width()) / sx, w);
    const int v0 = lowEdge(y / sy, h), v1 = highEdge((double(y) + image.Height()) / sy, h);
    if (u1 <= u0 || v1 <= v0)
        return;
    CImage32 work;
    // Rounded up because the canvas edge may cut a level pixel: 1001 canvas pixels at 0.25 need
    // 251. The final stretch therefore derives its size from the work image, not from u1 - u0.
    if (!work.Resize(std::max(1, int(std::ceil((u1 - u0) * e))), std::max(1, int(std::ceil((v1 - v0) * e)))))
        return;
    const bool transparent = engine.IsTransBG();
    const uint32_t paper = transparent ? 0xFFFFFFFFu : (engine.BgColor() | 0xFF000000u);
    work.Fill(transparent ? 0u : paper);
    TLayerComposeArgs args;
    args.originX = u0;
    args.originY = v0;
    args.level = level;
    args.scale = e;
    args.slot = -1;
    args.vectorGuides = false;
    args.halftoneDots = false;
    args.onionSkin = false;
    args.clipRectOnly = false;
    ComposeLayers(engine, work, args);
    if (transparent)
        work.FlattenOnColour(paper);
    // The work area covers canvas u0 .. u0 + width / e; it lands where the drawing has it.
    image.StretchBltEx(TDrawMode(), u0 * sx - x, v0 * sy - y, work.Width() / e * sx, work.Height() / e * sy, work, 0,
                       0, work.Width(), work.Height());
}

} // namespace reru
