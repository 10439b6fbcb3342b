// What a stroke segment costs the layer after its pixels changed: the light
// refresh of the reduced levels (and of the watercolour edge) over the
// segment's rectangle, and the halftone screen of an 8-bit layer there, on
// 4096 x 4096 layers painted all over. Reported per call.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "document/MangaEngine.h"
#include "foundation/MultiThread.h"

namespace {

constexpr int kSide = 4096;
constexpr int kRect = 256;

// A soft, grainy paint everywhere: every tile holds pixels, and the alpha
// varies, so the edge effect has edges to find.
struct PaintedLayer {
    PaintedLayer(int kind, int effect, int halftone)
    {
        engine.NewDocument(kSide, kSide, kind);
        layer = engine.GetLayer(0);
        std::mt19937 rng(5);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t r = rng();
                switch (kind) {
                case reru::CMangaLayer::k32bpp:
                    layer->GetTile32().SetPixel(x, y, (r & 0x3) ? (r | 0x80000000u) : 0u);
                    break;
                case reru::CMangaLayer::k8bpp:
                    layer->GetTile8().SetPixel(x, y, uint8_t(r));
                    break;
                default:
                    layer->GetTile1().SetPixel(x, y, uint8_t(r & 1));
                    break;
                }
            }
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
    PaintedLayer doc(int(state.range(0)), int(state.range(1)), 0);
    int i = 0;
    for (auto _ : state) {
        const reru::NRECT r = NextRect(i++);
        doc.layer->UpdateMipmapsRect(r.x, r.y, r.width, r.height);
    }
    state.SetLabel(state.range(0) == 2 ? (state.range(1) ? "32-bit, edge" : "32-bit") : state.range(0) == 1 ? "8-bit" : "1-bit");
}
BENCHMARK(BM_UpdateMipmapsRect)
    ->Args({reru::CMangaLayer::k32bpp, 0})
    ->Args({reru::CMangaLayer::k32bpp, 1})
    ->Args({reru::CMangaLayer::k8bpp, 0})
    ->Args({reru::CMangaLayer::k1bpp, 0})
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
