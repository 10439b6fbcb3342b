/*
 * Renders a sample stroke by driving the real stroke renderer over a four-point curve. The stroke
 * goes into a separate tiled layer, which is then drawn over a checkerboard in the caller's image,
 * so a backdrop laid for the brush to work on stays in that layer. Within the stroke the order
 * matters: seed, backdrop, canvas, points, kind and target, then drawing.
 */
#include "brush/BrushPreview.h"

#include <memory>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "document/MangaDensity.h"
#include "image/DrawTileToImage.h"
#include "image/Random.h"

namespace reru {

namespace {

constexpr uint32_t kEraserBackdrop = 0xFFB0B0B0;
constexpr uint32_t kMixBackdropDark = 0xFF404040;
constexpr uint32_t kCheckerLight = 0xFFE8E8E8;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// What the brush works on: the erasers something to take away, the blurring and mixing kinds
// a pattern to smear.
void FillBackdrop(int kind, int w, int h, CImageTile32& layer, CImageTile32& startCopy)
{
    // Layer and start copy get the same pixels, because the start copy stands for the layer as it
    // was when the stroke began.
    if (kind == BrushEraser) {
        layer.Fill(kEraserBackdrop);
        startCopy.Fill(kEraserBackdrop);
    } else if (kind == BrushBlur || kind == BrushFinger || kind == BrushMix) {
        CImage32 checker(w, h);
        checker.FillChecker(kWhite, kMixBackdropDark, 4);
        layer.CopyFromImage(checker);
        startCopy.CopyFromImage(checker);
    }
}

// The brush is not const: for the watercolour kinds the renderer's colour pick-up writes to the
// brush's own paint state.
std::string DrawSampleStroke(CBrushInfo& brush, int w, int h, int32_t seed, bool limitSize, int32_t amplitude,
                             CImageTile32& layer)
{
    CImageTile32 startCopy;
    startCopy.Resize(w, h);
    auto density = std::make_unique<CMangaDensity>();
    density->ResizeCanvasImages(w, h);
    density->ResizeLayerImages(w, h);

    // Seeding comes before any drawing, so that random choices made by the renderer start from the
    // given seed.
    reru::srand(uint32_t(seed));
    FillBackdrop(brush.type, w, h, layer, startCopy);

    CBrushStroke stroke;
    stroke.SetBrushInfo(&brush);
    auto renderer = std::make_unique<CMangaBrush>();
    renderer->StartTimer();
    renderer->SetCanvasInfo(w, h, 150, 0.0);
    renderer->previewMode = 1;

    TBrushStrokeParam settings;
    settings.foreColor = 0xFF000000;
    settings.showBrushSize = 0;
    settings.antiAlias = 1;
    settings.size = brush.size;
    settings.opacity = brush.alpha;
    // Only the size in the stroke settings is capped; the brush keeps its own.
    if (limitSize && settings.size > 0.5 * h)
        settings.size = 0.5 * h;

    if (amplitude == 0)
        amplitude = h / 4;
    const double length = 0.95 * w;
    const int c = h / 2;
    // With w = 200, h = 80 and amplitude 0 (so 20), the points are (9.5, 40), (76, 20), (142.5,
    // 50) and (190, 40).
    const double points[4][3] = {
        {length * 0.05, double(c), 0.0},
        {length * 0.4, double(c - amplitude), 0.6},
        {length * 0.75, double(c + amplitude / 2), 1.0},
        {length * 1.0, double(c), 0.0},
    };
    for (const auto& p : points) {
        TStrokePoint sample;
        sample.x = p[0];
        sample.y = p[1];
        sample.pressure = p[2];
        stroke.AddPoint(sample, 1.0, true, false);
    }

    // DrawSegment chooses its renderer by this kind, so it must be set before the call.
    renderer->SetKind(brush.type);
    renderer->BindTarget32(&layer, &startCopy, density.get(), nullptr);
    NRECT dirty;
    renderer->previewDrawing = 1;
    // Points 0 .. 3 make three segments, walked in a single call.
    renderer->DrawSegment(stroke, dirty, settings, 0, 3);
    renderer->previewDrawing = 0;
    std::string message;
    if (brush.type == BrushScript) {
        // A script is finished after its last dab, and its error text is copied out before the
        // renderer is destroyed.
        renderer->FinishScript(stroke, settings, points[3][0], points[3][1], 0.0);
        message = renderer->errorMessage;
    }
    renderer->previewMode = 0;
    return message;
}

} // namespace

std::string RenderBrushPreview(CBrushInfo* brush, CImage32& image, int32_t seed, bool limitSize, int32_t amplitude)
{
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0)
        return std::string();
    CImageTile32 layer;
    layer.Resize(w, h);
    std::string message;
    if (brush)
        message = DrawSampleStroke(*brush, w, h, seed, limitSize, amplitude, layer);
    image.FillCheckerOffset(kWhite, kCheckerLight, 5, 0, 0);
    TDrawMode m;
    m.mode = 39;
    DrawTile32ToImage(m, image, 0, 0, layer);
    return message;
}

} // namespace reru
