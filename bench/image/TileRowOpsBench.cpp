// Row operations on tiled images: filling a rectangle (every row loaded,
// filled and written back segment by segment), a blit between two tiled
// images whose source is mostly empty (rows without tiles are skipped under
// a blend), and the content bounds of a sparse mask.

#include <benchmark/benchmark.h>

#include "image/ImageTile.h"

namespace {

using namespace reru;

void TileFillRect(benchmark::State& state)
{
    CImageTile32 img;
    img.Resize(2048, 2048);
    const uint32_t colour = uint32_t(state.range(0));
    for (auto _ : state) {
        img.FillRect(0, 0, 2048, 2048, colour);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2048 * 2048);
}
BENCHMARK(TileFillRect)->Arg(0)->Arg(0xFF336699);

void TileBltSparseSource(benchmark::State& state)
{
    CImageTile32 src, dst;
    src.Resize(2048, 2048);
    dst.Resize(2048, 2048);
    dst.FillRect(0, 0, 2048, 2048, 0xFFFFFFFF);
    src.FillRect(900, 900, 200, 200, 0x80FF0000);
    TDrawMode m;
    m.mode = 6;
    for (auto _ : state) {
        dst.BltEx(m, 0, 0, src);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2048 * 2048);
}
BENCHMARK(TileBltSparseSource);

void TileContentBounds(benchmark::State& state)
{
    CImageTile8 mask;
    mask.Resize(4096, 4096);
    mask.SetPixel(100, 3000, 1);
    mask.SetPixel(3000, 100, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(mask.ContentBounds());
}
BENCHMARK(TileContentBounds);

} // namespace
