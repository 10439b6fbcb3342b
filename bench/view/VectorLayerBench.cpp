// Redraws of a document window over a vector layer of 200 objects (filled
// boxes and ellipses, polygons, thick polylines, anti-aliased) on white
// paper, 4000 x 3000 into 1920 x 1080: a whole redraw at 50 % (the layer
// unchanged since the last one), and
// scrolls by 100 window pixels (alternating right and left) at 100 % and
// 50 %. "path" 1 is the view as built, composing each vector layer from the
// view's picture of it, and showing the canvas image the last whole redraw
// composed when nothing under it changed since; "path" 0 is the same direct
// path drawing every object again in every render (how the view drew before
// it kept pictures), so the two can be compared in one process (run with
// --benchmark_enable_random_interleaving to alternate them). "anew" 1: the
// view forgets its kept canvas image before each redraw, as after a change
// of the document away from the vector layer, so the redraw composes the
// canvas image from the kept vector picture. All must give the same picture
// bytes, checked before timing. "Time" is the wall time a redraw takes,
// "CPU" the processor time of all its threads together (the work done,
// which other programs on a busy machine disturb less).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/view/PictureTarget.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "imaging/MangaSystem.h"
#include "image/Geometry.h"
#include "view/MangaView.h"

namespace {

constexpr int kW = 4000, kH = 3000;
constexpr int kObjects = 200;

struct Window {
    explicit Window(double zoom) : engine(nullptr, &system), target(1920, 1080)
    {
        system.SetRulerShow(false);
        engine.Reset(kW, kH);
        engine.SetCheckerBG(false);
        int index = 0;
        reru::CMangaLayer* layer = engine.AddVectorLayer(index, false);
        uint32_t seed = 12345;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % uint32_t(n));
        };
        for (int i = 0; i < kObjects; ++i) {
            int at = 0;
            reru::CMangaVector& o = *layer->GetVectors().Add(at);
            o.GetProp().color = 0xFF000000u | uint32_t(next(0xFFFFFF));
            o.GetProp().antiAlias = true;
            const double x = next(kW - 300), y = next(kH - 300);
            const double w = 40 + next(260), h = 40 + next(260);
            switch (i % 4) {
            case 0:
                o.SetRect(x, y, w, h);
                break;
            case 1:
                o.SetEllipse(x, y, w, h);
                break;
            case 2:
                o.SetPolygon({{x, y}, {x + w, y + h / 3}, {x + w / 2, y + h}, {x - w / 4, y + h / 2}}, false, 1.0);
                break;
            default:
                o.SetLine({{x, y}, {x + w, y + h / 2}, {x + w / 3, y + h}, {x + w, y + h}}, false, 1.0, 6);
                break;
            }
        }
        engine.GetLayers().SelectSingle(index);
        view.SetEngine(&engine);
        view.Resize(1920, 1080);
        view.GetInfo()->SetZoom(zoom);
        view.CenterCanvas();
    }
    reru::CMangaSystem system;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    bv::Target target;
};

// The direct path of a whole redraw without the vector pictures: every
// render composes the layers with the objects drawn straight at the level
// scale (in each of the twelve strips when threaded).
void RedrawDrawingObjects(Window& w, reru::TRedrawOptions& o)
{
    reru::CMangaView& view = w.view;
    view.GetVectorImages().Clear();
    const reru::TMangaMipmapLevel level = view.GetInfo()->GetMipmapLevel();
    const double s = level.levelScale;
    view.SetRenderScale(s, level.rest, view.GetInfo()->Zoom());
    reru::CImage32& dest = *view.GetScreen();
    // Up to 100 % placing fills around the picture, as in the view's own redraw.
    view.PrepareCanvasImage(dest, view.GetRenderRest(), view.GetInfo()->GetAngle(), view.GetInfo()->Zoom() > 1);
    const double sx = view.GetInfo()->GetScrollX() / view.GetRenderRest();
    const double sy = view.GetInfo()->GetScrollY() / view.GetRenderRest();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (view.VisibleRegion(x0, y0, x1, y1, sx, sy, true))
        return;
    reru::NRECT rect(x0, y0, x1 - x0, y1 - y0);
    int p = 1;
    if (view.GetInfo()->Zoom() < 1) {
        p = std::max(1, reru::TruncToInt(1 / s));
        rect.ExpandToGridXY(p, p);
    }
    int workW = reru::TruncToInt(rect.width * s), workH = reru::TruncToInt(rect.height * s);
    if (s < 1) {
        if ((x1 - x0) % p != 0 && workW > 1)
            --workW;
        if ((y1 - y0) % p != 0 && workH > 1)
            --workH;
    }
    view.GetWorkImage().Resize(workW, workH);
    // Rendered and placed as the view's own whole redraw does.
    const bool both = view.ScreenIsCanvas(dest, o);
    view.RenderAndPlace(rect, level.level, s, sx, sy, true, true, o, both ? &dest : nullptr);
    view.TransformToScreen(dest, 0, 0, 0, 0, o, both);
    view.DrawOverlaysAndPresent(&w.target, 0, 0, 0, 0, o, dest);
}

void RedrawOnce(Window& w, bool pictures, bool scroll, bool anew = false)
{
    reru::TRedrawOptions o;
    o.scroll = scroll ? 1 : 0;
    if (anew)
        w.view.ForgetKeptCanvas();
    if (pictures)
        w.view.RedrawWith(&w.target, &o);
    else
        RedrawDrawingObjects(w, o);
}

bool SamePicture(const reru::CImage32& a, const reru::CImage32& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// Args: path (0 objects drawn each time, 1 pictures), zoom x 1000, scroll by 100 window pixels,
// anew (the kept canvas image forgotten before each redraw).
void BM_VectorLayerRedraw(benchmark::State& state)
{
    const bool pictures = state.range(0) != 0;
    const double zoom = state.range(1) / 1000.0;
    const bool scroll = state.range(2) != 0;
    const bool anew = state.range(3) != 0;
    {
        Window a(zoom), b(zoom);
        for (int i = 0; i < 3; ++i) {
            if (scroll) {
                a.view.GetInfo()->ScrollBy(100, 0);
                b.view.GetInfo()->ScrollBy(100, 0);
            }
            RedrawOnce(a, true, scroll, anew);
            RedrawOnce(b, false, scroll);
            if (!SamePicture(a.target.picture, b.target.picture)) {
                state.SkipWithError("the two paths give different pictures");
                return;
            }
        }
    }
    Window w(zoom);
    RedrawOnce(w, pictures, false);
    double dx = 100;
    for (auto _ : state) {
        if (scroll) {
            w.view.GetInfo()->ScrollBy(dx, 0);
            dx = -dx;
        }
        RedrawOnce(w, pictures, scroll, anew);
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_VectorLayerRedraw)
    ->ArgNames({"path", "zoom", "scroll", "anew"})
    ->Args({0, 500, 0, 0})
    ->Args({1, 500, 0, 0})
    ->Args({1, 500, 0, 1})
    ->Args({0, 500, 1, 0})
    ->Args({1, 500, 1, 0})
    ->Args({0, 1000, 1, 0})
    ->Args({1, 1000, 1, 0})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
