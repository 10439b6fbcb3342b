// Redraws of a document window by its view: the full-size render with its final rotate and
// scale, at the zooms and turns users work at, and the brush outline that follows the pointer.

#include <benchmark/benchmark.h>

#include "bench/view/PictureTarget.h"
#include "document/MangaEngine.h"
#include "document/MangaViewInterface.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "view/MangaView.h"

namespace {

using bv::Target;

struct Window {
    Window(int canvas, double zoom, double angle, bool mirrored) : engine(nullptr, &system), target(1920, 1080)
    {
        engine.NewDocument(canvas, canvas, 2);
        view.SetEngine(&engine);
        view.Resize(1920, 1080);
        view.GetInfo()->SetZoom(zoom);
        view.GetInfo()->SetAngle(angle);
        view.GetInfo()->SetMirror(mirrored);
    }
    reru::CMangaSystem system;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    Target target;
};

// Args: canvas side, zoom x 1000, angle in degrees, mirrored.
void BM_Redraw(benchmark::State& state)
{
    Window w(int(state.range(0)), state.range(1) / 1000.0, state.range(2) * 3.141592653589793 / 180, state.range(3));
    for (auto _ : state)
        w.view.Redraw(&w.target);
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_Redraw)
    ->Args({4000, 1000, 0, 0})
    ->Args({4000, 250, 0, 0})
    ->Args({4000, 665, 30, 0})
    ->Args({4000, 3000, 0, 1})
    ->Args({4000, 16000, 45, 0})
    ->Args({7016, 125, 0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_CursorFollowsPointer(benchmark::State& state)
{
    Window w(4000, 1.0, 0, false);
    w.view.Redraw(&w.target);
    w.view.SetCursorSize(int(state.range(0)));
    int x = 300;
    for (auto _ : state) {
        x = x < 1600 ? x + 3 : 300;
        w.view.GetViewEvent()->SetLastPoint(x, 500);
        w.view.DrawCursor(&w.target, true, false, 0, 0);
    }
}
BENCHMARK(BM_CursorFollowsPointer)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
