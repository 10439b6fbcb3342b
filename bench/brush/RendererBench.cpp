// Replays a recorded pen stroke through the per-move walker call onto a 4096 x 4096 layer, the
// way the canvas feeds it while drawing: every sample goes through the stroke's smoothing and
// thinning on the sample clock, every kept sample draws the newest segment, dabs included and
// compositing included.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "document/MangaDensity.h"
#include "image/ImageTile.h"
#include "platform/Clock.h"

namespace {

constexpr int kCanvas = 4096;

// About 600 samples of a 3-second pen stroke at 200 Hz, 3200 pixels long, kept as data beside
// the benchmark.
const std::vector<reru::TStrokePoint>& RecordedStroke()
{
    static const std::vector<reru::TStrokePoint> samples = [] {
        std::vector<reru::TStrokePoint> out;
        std::ifstream in(TV_BENCH_BRUSH_DATA "/pen_stroke_600.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            reru::TStrokePoint p;
            fields >> p.x >> p.y >> p.pressure >> p.time;
            if (fields)
                out.push_back(p);
        }
        if (out.empty())
            std::fprintf(stderr, "recorded stroke not found beside the benchmark\n");
        return out;
    }();
    return samples;
}

template <class TTile>
struct Layer {
    reru::CMangaDensity density;
    TTile layer;
    TTile start;
    typename TTile::Pixel paper;

    explicit Layer(typename TTile::Pixel fill) : paper(fill)
    {
        density.ResizeCanvasImages(kCanvas, kCanvas);
        density.ResizeLayerImages(kCanvas, kCanvas);
        layer.Resize(kCanvas, kCanvas);
        start.Resize(kCanvas, kCanvas);
        Reset();
    }
    // A fresh page: the layer its paper, the start copy taken, the buffers empty.
    void Reset()
    {
        layer.Fill(paper);
        start.Copy(layer);
        density.ClearCanvasImages();
    }
};

bool Bind(reru::CMangaBrush& brush, Layer<reru::CImageTile32>& l)
{
    return brush.BindTarget32(&l.layer, &l.start, &l.density, nullptr);
}
bool Bind(reru::CMangaBrush& brush, Layer<reru::CImageTile8>& l)
{
    return brush.BindTarget8(&l.layer, &l.start, &l.density, nullptr);
}

// Draws the whole recorded stroke as pen moves; returns the dabs drawn.
uint32_t ReplayStroke(reru::CMangaBrush& brush, reru::CBrushStroke& stroke, const reru::TBrushStrokeParam& settings,
                      uint32_t& clock)
{
    const std::vector<reru::TStrokePoint>& samples = RecordedStroke();
    stroke.Clear();
    brush.StartTimer();
    reru::NRECT dirty;
    for (size_t i = 0; i < samples.size(); ++i) {
        reru::TStrokePoint p = samples[i];
        clock = p.time;
        if (stroke.AddPoint(p, 1.0, i + 1 == samples.size(), i == 0))
            brush.DrawLatestSegment(stroke, dirty, settings, true);
    }
    return brush.dabsDrawn;
}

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
