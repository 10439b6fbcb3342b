// What a document costs on the paths a user meets at every step: making a
// layer current (its working copy is retaken), a stroke's rectangle taken and
// restored, duplicating a painted layer, and refreshing a selection's reduced
// levels and preview after a command.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "document/MangaEngine.h"

namespace {

constexpr int kSide = 4096;

// Differing pixels everywhere, so every tile holds pixels.
void PaintNoise(reru::CImageTile32& plane)
{
    std::mt19937 rng(1);
    for (int y = 0; y < plane.Height(); ++y)
        for (int x = 0; x < plane.Width(); ++x)
            plane.SetPixel(x, y, rng() | 0xFF000000u);
}

// A 4096 x 4096 document with two 32-bit layers, the lower one painted all
// over.
struct PaintedDocument {
    PaintedDocument()
    {
        engine.NewDocument(kSide, kSide, reru::CMangaLayer::k32bpp);
        PaintNoise(engine.GetLayer(0)->GetTile32());
        int index = 0;
        reru::CMangaLayer* top = engine.GetLayers().Add(index);
        top->SetEngine(&engine);
        top->SetSize(kSide, kSide);
        engine.SetCurrentLayer(0);
    }
    reru::CMangaEngine engine{nullptr, nullptr};
};

void SetRate(benchmark::State& state, double pixels)
{
    state.counters["MP/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SetCurrentLayerPainted(benchmark::State& state)
{
    PaintedDocument doc;
    for (auto _ : state)
        doc.engine.SetCurrentLayer(0);
    SetRate(state, double(kSide) * kSide);
}
BENCHMARK(BM_SetCurrentLayerPainted)->Unit(benchmark::kMillisecond);

void BM_StrokeRectTakeAndRestore(benchmark::State& state)
{
    PaintedDocument doc;
    const int side = int(state.range(0));
    for (auto _ : state) {
        doc.engine.TakeLayerBackupRect(1000, 1000, side, side);
        doc.engine.RestoreLayerRect(reru::NRECT(1000, 1000, side, side));
    }
    SetRate(state, double(side) * side);
}
BENCHMARK(BM_StrokeRectTakeAndRestore)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_DuplicatePaintedLayer(benchmark::State& state)
{
    PaintedDocument doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc.engine.SetCurrentLayer(0);
        state.ResumeTiming();
        int index = 0;
        benchmark::DoNotOptimize(doc.engine.DuplicateLayer(index));
        state.PauseTiming();
        doc.engine.GetLayers().Delete(index);
        state.ResumeTiming();
    }
    SetRate(state, double(kSide) * kSide);
}
BENCHMARK(BM_DuplicatePaintedLayer)->Unit(benchmark::kMillisecond);

void BM_SelectionUpdateAll(benchmark::State& state)
{
    reru::CMangaEngine engine(nullptr, nullptr);
    engine.NewDocument(kSide, kSide, reru::CMangaLayer::k32bpp);
    reru::CMangaSelect* mask = engine.GetSelects().ActiveItem();
    // A soft-edged ellipse over most of the canvas.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double dx = (x - 2048) / 1800.0, dy = (y - 2048) / 1400.0;
            const double d = dx * dx + dy * dy;
            if (d < 1.0)
                mask->GetImage().SetPixel(x, y, uint8_t(d > 0.9 ? (1.0 - d) * 2550 : 255));
        }
    for (auto _ : state)
        mask->UpdateAll();
    SetRate(state, double(kSide) * kSide);
}
BENCHMARK(BM_SelectionUpdateAll)->Unit(benchmark::kMillisecond);

} // namespace
