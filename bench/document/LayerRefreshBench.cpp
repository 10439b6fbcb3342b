// What a stroke segment costs the layer after its pixels changed: the light
// refresh of the reduced levels (and of the watercolour edge) over the
// segment's rectangle, and the halftone screen of an 8-bit layer there, on
// 4096 x 4096 layers painted all over. Reported per call.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "foundation/MultiThread.h"

namespace {

constexpr int kSide = 4096;
constexpr int kRect = 256;

// Two kinds of paint. Grain: differing pixels everywhere, every tile holds
// pixels, and for a colour layer three pixels in four have some alpha, so
// that almost every pixel lies on an alpha edge (the edge effect's worst
// case). Strokes: overlapping opaque discs with a soft rim of three pixels,
// as painting leaves a layer.
enum Paint { kGrain = 0, kStrokes = 1 };

void PaintGrain(reru::CMangaLayer& layer, int kind)
{
    std::mt19937 rng(5);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t r = rng();
            switch (kind) {
            case reru::CMangaLayer::k32bpp:
                layer.GetTile32().SetPixel(x, y, (r & 0x3) ? (r | 0x80000000u) : 0u);
                break;
            case reru::CMangaLayer::k8bpp:
                layer.GetTile8().SetPixel(x, y, uint8_t(r));
                break;
            default:
                layer.GetTile1().SetPixel(x, y, uint8_t(r & 1));
                break;
            }
        }
}

void PaintStrokes(reru::CMangaLayer& layer)
{
    std::mt19937 rng(9);
    for (int i = 0; i < 600; ++i) {
        const int cx = int(rng() % kSide), cy = int(rng() % kSide);
        const int r = 20 + int(rng() % 100);
        const uint32_t colour = rng() & 0xFFFFFFu;
        for (int y = std::max(cy - r, 0); y < std::min(cy + r, kSide); ++y)
            for (int x = std::max(cx - r, 0); x < std::min(cx + r, kSide); ++x) {
                const double d = std::sqrt(double(x - cx) * (x - cx) + double(y - cy) * (y - cy));
                if (d >= r)
                    continue;
                const uint32_t alpha = uint32_t(std::min(1.0, (r - d) / 3.0) * 255);
                layer.GetTile32().SetPixel(x, y, colour | (alpha << 24));
            }
    }
}

struct PaintedLayer {
    PaintedLayer(int kind, int effect, int halftone, int paint = kGrain)
    {
        engine.NewDocument(kSide, kSide, kind);
        layer = engine.GetLayer(0);
        if (paint == kStrokes)
            PaintStrokes(*layer);
        else
            PaintGrain(*layer, kind);
        layer->SetEffect(effect);
        if (halftone)
            layer->SetHalftone(halftone, 60, true);
        layer->Update();
    }
    reru::CMangaEngine engine{nullptr, nullptr};
    reru::CMangaLayer* layer = nullptr;
};

// The rectangle walks along a diagonal, off the tile grid, as a stroke does.
reru::NRECT NextRect(int i)
{
    const int p = 300 + (i * 97) % (kSide - 600);
    return reru::NRECT(p, p / 2 + 100, kRect, kRect);
}

void BM_UpdateMipmapsRect(benchmark::State& state)
{
    const int kind = int(state.range(0)), effect = int(state.range(1)), paint = int(state.range(2));
    PaintedLayer doc(kind, effect, 0, paint);
    reru::CMangaBench::GetInstance().ResetEdge();
    int i = 0;
    for (auto _ : state) {
        const reru::NRECT r = NextRect(i++);
        doc.layer->UpdateMipmapsRect(r.x, r.y, r.width, r.height);
    }
    // The edge effect's five steps, in microseconds per call (the timing
    // slots count whole milliseconds, so short runs read coarsely).
    if (effect && i > 0) {
        static const char* const kSteps[] = {"detect", "widen", "copy", "colour", "levels"};
        reru::CMangaBench& bench = reru::CMangaBench::GetInstance();
        for (int k = 0; k < 5; ++k)
            state.counters[kSteps[k]] = double(bench.Elapsed(30 + k)) * 1000.0 / double(i);
    }
    std::string label = kind == reru::CMangaLayer::k32bpp ? "32-bit" : kind == reru::CMangaLayer::k8bpp ? "8-bit" : "1-bit";
    label += effect ? ", edge" : "";
    label += paint == kStrokes ? ", strokes" : ", grain";
    state.SetLabel(label);
}
BENCHMARK(BM_UpdateMipmapsRect)
    ->Args({reru::CMangaLayer::k32bpp, 0, kGrain})
    ->Args({reru::CMangaLayer::k32bpp, 1, kGrain})
    ->Args({reru::CMangaLayer::k32bpp, 0, kStrokes})
    ->Args({reru::CMangaLayer::k32bpp, 1, kStrokes})
    ->Args({reru::CMangaLayer::k8bpp, 0, kGrain})
    ->Args({reru::CMangaLayer::k1bpp, 0, kGrain})
    ->Unit(benchmark::kMicrosecond);

void BM_UpdateHalftoneRect(benchmark::State& state)
{
    PaintedLayer doc(reru::CMangaLayer::k8bpp, 0, int(state.range(0)));
    const bool threads = reru::IsMultiThread();
    reru::SetMultiThread(state.range(1) != 0);
    int i = 0;
    for (auto _ : state) {
        const reru::NRECT r = NextRect(i++);
        doc.layer->UpdateHalftoneRect(r.x, r.y, r.width, r.height);
    }
    reru::SetMultiThread(threads);
    state.SetLabel(std::string(state.range(0) == 1 ? "circle" : "lines") + (state.range(1) ? ", threads" : ", serial"));
}
BENCHMARK(BM_UpdateHalftoneRect)
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
