#include "image/MipmapTile.h"

#include <benchmark/benchmark.h>

#include <random>

#include "foundation/MultiThread.h"

namespace {

// A 4096 x 4096 layer painted all over with differing pixels: every tile has
// to be sampled block by block, the slowest case of a rebuild.
template <class TTile>
void PaintNoise(TTile& layer)
{
    std::mt19937 rng(1);
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x)
            layer.SetPixel(x, y, typename TTile::Pixel(rng() | 0xFF000000u));
}

// Argument: the levels built on one thread (0) or shared out among the worker pool (1).
void BM_MipmapRebuild32(benchmark::State& state)
{
    reru::CImageTile32 layer;
    layer.Resize(4096, 4096);
    PaintNoise(layer);
    reru::CMangaMipmap32 mip;
    mip.Attach(&layer);
    const bool was = reru::IsMultiThread();
    reru::SetMultiThread(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(mip.UpdateAll());
    reru::SetMultiThread(was);
    state.counters["MP/s"] =
        benchmark::Counter(4096.0 * 4096.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MipmapRebuild32)->ArgName("pooled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MipmapRebuild8WholeTiles(benchmark::State& state)
{
    reru::CImageTile8 layer;
    layer.Resize(4096, 4096);
    PaintNoise(layer);
    reru::CMangaMipmap8 mip;
    mip.Attach(&layer);
    for (auto _ : state)
        benchmark::DoNotOptimize(state.range(0) ? mip.UpdateAllTiles() : mip.UpdateAll());
    state.counters["MP/s"] =
        benchmark::Counter(4096.0 * 4096.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MipmapRebuild8WholeTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A sparse layer: one stroke across, the rest empty or flat.
void BM_MipmapRebuild32Sparse(benchmark::State& state)
{
    reru::CImageTile32 layer;
    layer.Resize(4096, 4096);
    layer.FillTile(3, 3, 0xFF808080);
    for (int x = 0; x < 4096; ++x)
        for (int t = 0; t < 8; ++t)
            layer.SetPixel(x, 2000 + t + (x / 64) % 16, 0xFF000000u | uint32_t(x));
    reru::CMangaMipmap32 mip;
    mip.Attach(&layer);
    for (auto _ : state)
        benchmark::DoNotOptimize(mip.UpdateAll());
    state.counters["MP/s"] =
        benchmark::Counter(4096.0 * 4096.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MipmapRebuild32Sparse)->Unit(benchmark::kMillisecond);

} // namespace
