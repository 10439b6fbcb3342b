// A layer rendered into a plain picture, as the brush palette turns each layer of a document into
// a brush tip: a small mark on a large canvas (content bounds) and the whole canvas (roller).

#include <benchmark/benchmark.h>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "imaging/MangaSystem.h"
#include "image/Image32.h"

namespace {

void BM_LayerToTip(benchmark::State& state)
{
    const bool contentBounds = state.range(0) != 0;
    reru::CMangaSystem system;
    reru::CMangaAlign align;
    reru::CMangaEngine engine(&align, &system);
    engine.NewDocument(2048, 2048, 2);
    engine.GetLayer(0)->GetTile32().FillRect(900, 900, 200, 150, 0xFF203040u);
    reru::CImage32 tip;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.GetLayer(0)->RenderToImage(tip, contentBounds));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayerToTip)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
