// The recorded stroke replayed with the image-tip brushes (a 64-pixel tip as bitmap at spacing
// 25 and as scatter at strength 50) and with smudge and mix on a painted page, on a 32-bit
// 4096 x 4096 layer, dabs and compositing included.

#include <benchmark/benchmark.h>

#include "BrushReplay.h"
#include "brush/StrokeMaterial.h"
#include "brush/TipTransform.h"

namespace {

using namespace brushbench;

// One page per benchmark binary: 4096 x 4096 buffers are large.
Layer<reru::CImageTile32>& Page()
{
    static auto* page = new Layer<reru::CImageTile32>(0xFFFFFFFFu);
    return *page;
}

// The page painted with bands of colour (real pixels in every tile), and a copy to restore it.
Layer<reru::CImageTile32>& PaintedPage()
{
    static auto* page = [] {
        auto* l = new Layer<reru::CImageTile32>(0xFFFFFFFFu);
        for (int y = 0; y < kCanvas; ++y)
            for (int x = 0; x < kCanvas; ++x)
                l->layer.SetPixel(x, y, 0xFF000000u | (uint32_t((x / 24) % 2 ? 0xC03020 : 0x2050E0) ^ uint32_t(y & 0x3F)));
        l->start.Copy(l->layer);
        return l;
    }();
    return *page;
}

struct Run {
    uint32_t clock = 0;
    plat::TickSource saved;
    Run() { saved = plat::InstallTickSource([this] { return clock; }); }
    ~Run() { plat::InstallTickSource(saved); }
};

void BM_TipStroke(benchmark::State& state, int kind)
{
    Run run;
    Layer<reru::CImageTile32>& page = Page();
    reru::CStrokeMaterialMulti tips;
    tips.SetMaterial(0, RoundTip(64));
    reru::CBrushInfo info;
    info.SetKind(kind);
    info.materials = &tips;
    info.size = 64.0;
    if (kind == reru::BrushBitmap)
        info.property.values[0] = 25;
    else
        info.property.values[0] = 50;
    reru::CBrushStroke stroke;
    stroke.SetBrushInfo(&info);
    reru::TBrushStrokeParam settings;
    settings.size = info.size;
    settings.foreColor = 0xFF203060;
    reru::CMangaBrush brush;
    brush.SetKind(kind);
    Bind(brush, page);

    uint64_t dabs = 0;
    double tipsDrawn = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        page.Reset();
        state.ResumeTiming();
        dabs += ReplayStroke(brush, stroke, settings, run.clock);
        // Bitmap: one tip per dab. Scatter: the particles the stroke's length earns (the
        // diameter follows the pressure, so this counts at full width: a lower bound).
        tipsDrawn += kind == reru::BrushBitmap
                         ? double(brush.dabsDrawn)
                         : stroke.Length() / info.size * reru::ScatterRateCurve(info.property.values[0]);
    }
    state.counters["dabs/stroke"] = double(dabs) / double(state.iterations());
    state.counters["tips/stroke"] = tipsDrawn / double(state.iterations());
    state.counters["tips/s"] = benchmark::Counter(tipsDrawn, benchmark::Counter::kIsRate);
}

void BM_BitmapStroke32(benchmark::State& state) { BM_TipStroke(state, reru::BrushBitmap); }
void BM_ScatterStroke32(benchmark::State& state) { BM_TipStroke(state, reru::BrushScatter); }
BENCHMARK(BM_BitmapStroke32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScatterStroke32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MovingStroke(benchmark::State& state, int kind)
{
    Run run;
    Layer<reru::CImageTile32>& page = PaintedPage();
    reru::CBrushInfo info;
    info.SetKind(kind);
    info.size = 2.0 * double(state.range(0));
    reru::CBrushStroke stroke;
    stroke.SetBrushInfo(&info);
    reru::TBrushStrokeParam settings;
    settings.size = info.size;
    reru::CMangaBrush brush;
    brush.SetKind(kind);
    Bind(brush, page);
    reru::CImageTile32 painted;
    painted.Copy(page.start);

    uint64_t dabs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.layer.Copy(painted);
        page.start.Copy(painted);
        page.density.ClearCanvasImages();
        state.ResumeTiming();
        dabs += ReplayStroke(brush, stroke, settings, run.clock);
    }
    state.counters["dabs/stroke"] = double(dabs) / double(state.iterations());
    state.counters["dabs/s"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
}

void BM_SmudgeStroke32(benchmark::State& state) { BM_MovingStroke(state, reru::BrushFinger); }
void BM_MixStroke32(benchmark::State& state) { BM_MovingStroke(state, reru::BrushMix); }
BENCHMARK(BM_SmudgeStroke32)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MixStroke32)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
