// What recording an undo step costs: a stroke's rectangle packed (every brush
// stroke pays it at pen-up) and a whole document packed (structural commands),
// serial and on the worker threads, on painted content and on noise, the
// content snappy cannot shrink. Undoing them is timed as well.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"

namespace {

// Flat colour areas with soft edges, as a coloured drawing has: a few discs
// and bands over a transparent layer.
void PaintDrawing(reru::CImageTile32& plane, uint32_t seed)
{
    // The generator is seeded from the argument alone, so the same seed and plane size paint the
    // same discs in every run, and timings and packed sizes stay comparable.
    std::mt19937 rng(seed);
    const int w = plane.Width();
    const int h = plane.Height();
    for (int disc = 0; disc < 12; ++disc) {
        // With a width of 2048, w / 6 is 341 and the radius falls in 60 to 400. The plane must be
        // at least 6 pixels wide and not empty, or the remainders divide by zero.
        const double cx = rng() % w, cy = rng() % h, r = 60 + rng() % (w / 6);
        const uint32_t colour = rng() & 0x00FFFFFFu;
        // The ranges are half-open and clamped because a centre near an edge puts part of its disc
        // outside the plane. The margin of 2 leaves room for the soft rim beyond the radius.
        const int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(h, int(cy + r + 2));
        const int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(w, int(cx + r + 2));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const double d = std::hypot(x - cx, y - cy) - r;
                // d is the distance outside the circle: zero or less gives alpha 255, and the next
                // pixel outwards fades linearly, so d = 0.25 gives 191.
                if (d < 1.0)
                    plane.SetPixel(x, y, colour | (uint32_t(d <= 0.0 ? 255 : 255 * (1.0 - d)) << 24));
            }
    }
}

void PaintNoise(reru::CImageTile32& plane)
{
    std::mt19937 rng(1);
    for (int y = 0; y < plane.Height(); ++y)
        for (int x = 0; x < plane.Width(); ++x)
            plane.SetPixel(x, y, rng() | 0xFF000000u);
}

void SetRates(benchmark::State& state, double bytes)
{
    // The library multiplies an iteration-invariant rate by the iteration count before dividing by
    // time, so bytes must be the amount for one pass, not the total.
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Argument 0: content (0 drawing, 1 noise); argument 1: threads on.
void BM_PushRect32(benchmark::State& state)
{
    // The thread switch outlives this function, so its value is kept here and put back at the end;
    // otherwise the benchmarks that run next would inherit this argument.
    const bool was = reru::IsMultiThread();
    reru::SetMultiThread(state.range(1) != 0);
    reru::CImageTile32 plane;
    plane.Resize(2048, 2048);
    if (state.range(0) == 0)
        PaintDrawing(plane, 3);
    else
        PaintNoise(plane);
    const reru::NRECT rect(512, 512, 1024, 1024);
    reru::CMangaUndo undo;
    for (auto _ : state)
        undo.PushRect32(plane, rect, 0, "Brush");
    // This reads the step recorded last, so it has to come after the loop. It counts 1024 bytes to
    // the KB, while the rate counts 1e6 to the MB.
    state.counters["packed KB"] = double(undo.NextUndo()->GetSize()) / 1024.0;
    SetRates(state, 1024.0 * 1024.0 * 4.0);
    reru::SetMultiThread(was);
}
// Wall time is what counts here: CPU time of the calling thread would leave out the work done on
// the worker threads.
BENCHMARK(BM_PushRect32)->ArgsProduct({{0, 1}, {0, 1}})->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_UndoRect32(benchmark::State& state)
{
    reru::CMangaSystem system;
    reru::CMangaEngine engine(nullptr, &system);
    engine.NewDocument(2048, 2048, reru::CMangaLayer::k32bpp);
    PaintDrawing(engine.GetLayer(0)->GetTile32(), 3);
    reru::CMangaUndo undo;
    // The step is recorded before timing starts, so the first undo has something to take back.
    // Each pass then undoes and redoes it, ending where it began.
    undo.PushRect32(engine.GetLayer(0)->GetTile32(), reru::NRECT(512, 512, 1024, 1024), 0, "Brush");
    int32_t kind = 0;
    for (auto _ : state) {
        reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, nullptr, &engine, nullptr, &undo, kind);
        reru::CMangaUndo::Apply(reru::CMangaUndo::kRedo, nullptr, &engine, nullptr, &undo, kind);
    }
    // The factor 2 counts the rectangle once for the undo and once for the redo.
    SetRates(state, 2.0 * 1024.0 * 1024.0 * 4.0);
}
BENCHMARK(BM_UndoRect32)->UseRealTime()->Unit(benchmark::kMillisecond);

// Ten 4096 x 4096 layers of drawings. Argument: threads on.
struct TenLayers {
    TenLayers()
    {
        engine.NewDocument(4096, 4096, reru::CMangaLayer::k32bpp);
        PaintDrawing(engine.GetLayer(0)->GetTile32(), 100);
        // NewDocument has already supplied layer 0, so nine more make ten, with seeds 100 to 109
        // giving each its own drawing.
        for (int i = 1; i < 10; ++i) {
            int index = 0;
            reru::CMangaLayer* layer = engine.GetLayers().Add(index);
            layer->SetEngine(&engine);
            // The size must be set before painting, because PaintDrawing takes its ranges from the
            // plane.
            layer->SetSize(4096, 4096);
            PaintDrawing(layer->GetTile32(), uint32_t(100 + i));
        }
        engine.SetCurrentLayer(9);
    }
    // Must stay declared before the engine, whose initialiser takes its address; members are built
    // in declaration order and destroyed in reverse.
    reru::CMangaSystem system;
    reru::CMangaEngine engine{nullptr, &system};
};

void BM_PushDocumentTenLayers(benchmark::State& state)
{
    const bool was = reru::IsMultiThread();
    reru::SetMultiThread(state.range(0) != 0);
    TenLayers doc;
    uint64_t painted = 0;
    // Sums four bytes per pixel of each layer's tile bounds, so the rate follows the painted
    // extent rather than the canvas size.
    for (int i = 0; i < 10; ++i)
        painted += uint64_t(doc.engine.GetLayer(i)->GetTile32().TileBounds().width) *
                   uint64_t(doc.engine.GetLayer(i)->GetTile32().TileBounds().height) * 4u;
    reru::CMangaUndo undo;
    for (auto _ : state)
        undo.PushDocument(doc.engine, "Combine Layers");
    state.counters["packed MB"] = double(undo.NextUndo()->GetSize()) / 1e6;
    SetRates(state, double(painted));
    reru::SetMultiThread(was);
}
// The count is fixed at three because one pass packs ten large layers.
BENCHMARK(BM_PushDocumentTenLayers)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoDocumentTenLayers(benchmark::State& state)
{
    TenLayers doc;
    reru::CMangaUndo undo;
    undo.PushDocument(doc.engine, "Combine Layers");
    int32_t kind = 0;
    for (auto _ : state) {
        reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, nullptr, &doc.engine, nullptr, &undo, kind);
        reru::CMangaUndo::Apply(reru::CMangaUndo::kRedo, nullptr, &doc.engine, nullptr, &undo, kind);
    }
}
BENCHMARK(BM_UndoDocumentTenLayers)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
