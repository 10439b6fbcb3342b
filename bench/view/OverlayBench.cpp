// The overlays a redraw adds over a 1920 x 1080 window: the pixel grid and the
// centimetre grid with millimetre lines, the two rulers with their labels, the
// comic guide with its crop marks, the concentric snap guide and the curve
// ruler. Each is timed alone, over a picture the view has already placed, so
// the figures are what the overlay adds to a redraw.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/view/PictureTarget.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaViewInterface.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "view/MangaView.h"
#include "view/MangaViewAux.h"

namespace {

using bv::Target;

// An A4 page at 600 dpi in a full-HD window, the overlays switched off until
// a benchmark turns its own on.
struct Window {
    explicit Window(double zoom, double angle = 0) : engine(&align, &system), target(1920, 1080)
    {
        reru::GetMangaTool().Reset();
        system.GetGrid().GridShow = false;
        system.GetGrid().GridZoomEnabled = false;
        engine.NewDocument(4961, 7016, 2);
        engine.SetDpi(600);
        view.SetEngine(&engine);
        view.Resize(1920, 1080);
        view.GetInfo()->SetZoom(zoom);
        view.GetInfo()->SetAngle(angle);
        view.CenterCanvas();
        view.Redraw(&target);
    }
    reru::CMangaViewAux& Aux() { return *view.GetAux(); }
    reru::CImage32& Canvas() { return *view.GetCanvasImage(); }
    reru::CImage32& Screen() { return *view.GetScreen(); }
    reru::NRECT All() { return reru::NRECT(0, 0, Canvas().Width(), Canvas().Height()); }

    reru::CMangaSystem system;
    reru::CMangaAlign align;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    Target target;
};

// Args: zoom x 1000; the pixel grid from zoom 6, millimetres from zoom 0.43.
void BM_Grid(benchmark::State& state)
{
    const double zoom = state.range(0) / 1000.0;
    Window w(zoom);
    w.system.GetGrid().GridShow = true;
    w.system.GetGrid().GridZoomEnabled = true;
    w.view.Redraw(&w.target);
    for (auto _ : state)
        w.Aux().DrawGrid(w.Canvas(), w.All());
}
BENCHMARK(BM_Grid)->Arg(250)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_Rulers(benchmark::State& state)
{
    Window w(state.range(0) / 1000.0);
    for (auto _ : state)
        w.Aux().DrawRulers();
}
BENCHMARK(BM_Rulers)->Arg(125)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ComicGuide(benchmark::State& state)
{
    Window w(0.25, state.range(0) * 3.141592653589793 / 180);
    reru::TComicGuide& g = w.engine.GetComicGuide();
    g.enabled = g.visible = true;
    g.outerWidth = 18.2;
    g.outerHeight = 25.7;
    g.innerWidth = 15;
    g.innerHeight = 22;
    for (auto _ : state)
        w.Aux().DrawComicGuide(w.Screen());
}
BENCHMARK(BM_ComicGuide)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_ConcentricGuide(benchmark::State& state)
{
    Window w(state.range(0) / 1000.0);
    w.align.SetSnapMode(reru::SnapConcentric);
    w.align.centre = reru::IPOINT(2480, 3508);
    for (auto _ : state)
        w.Aux().DrawSnapGuides(w.Canvas(), w.All(), false);
}
BENCHMARK(BM_ConcentricGuide)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CurveRuler(benchmark::State& state)
{
    Window w(0.25, 0.5);
    w.align.SetSnapMode(reru::SnapCurve);
    for (int i = 0; i < int(state.range(0)); ++i)
        w.align.curve.emplace_back(500 + i * 4000.0 / state.range(0), 3000 + 800 * std::sin(i * 0.4));
    for (auto _ : state)
        w.Aux().DrawCurveRuler(w.Screen());
}
BENCHMARK(BM_CurveRuler)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
