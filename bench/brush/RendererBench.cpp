// Replays a recorded pen stroke through the per-move walker call onto a 4096 x 4096 layer, the
// way the canvas feeds it while drawing: every sample goes through the stroke's smoothing and
// thinning on the sample clock, every kept sample draws the newest segment, dabs included and
// compositing included.

#include <benchmark/benchmark.h>

#include "BrushReplay.h"

namespace {

using namespace brushbench;

template <class TTile>
void BM_PenStroke(benchmark::State& state, typename TTile::Pixel paper)
{
    const double radius = double(state.range(0));
    uint32_t clock = 0;
    const plat::TickSource saved = plat::InstallTickSource([&clock] { return clock; });
    static Layer<TTile>* layer = nullptr; // one page per depth: 4096 x 4096 buffers are large
    if (!layer)
        layer = new Layer<TTile>(paper);

    reru::CBrushInfo info; // the default pen: anti-aliased, pressure to width
    info.size = 2.0 * radius;
    reru::CBrushStroke stroke;
    stroke.SetBrushInfo(&info);
    reru::TBrushStrokeParam settings;
    settings.size = info.size;
    settings.foreColor = 0xFF203060;
    reru::CMangaBrush brush;
    brush.SetKind(reru::BrushPen);
    Bind(brush, *layer);

    uint64_t dabs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        layer->Reset();
        state.ResumeTiming();
        dabs += ReplayStroke(brush, stroke, settings, clock);
    }
    plat::InstallTickSource(saved);
    state.counters["dabs/stroke"] = double(dabs) / double(state.iterations());
    state.counters["dabs/s"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
}

void BM_PenStroke32(benchmark::State& state) { BM_PenStroke<reru::CImageTile32>(state, 0xFFFFFFFFu); }
void BM_PenStroke8(benchmark::State& state) { BM_PenStroke<reru::CImageTile8>(state, 0); }

BENCHMARK(BM_PenStroke32)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PenStroke8)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
