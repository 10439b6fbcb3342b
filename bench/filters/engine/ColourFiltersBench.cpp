// The colour and pattern engines on a whole painted layer of 4299 x 8100
// pixels (34.8 megapixels), every tile holding pixels: hue/saturation/value,
// colour balance, the gradient map, chromatic aberration and the channel
// operation on one thread and on the parallel worker runner; mosaic 16 and noise 32, which run on the calling thread,
// and the cloud and sand patterns, whose sums may use the worker runner, at
// both depths. MP/s = pixels / real time.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/filters/engine/FreshCopyRun.h"
#include "bench/filters/engine/PaintedLayer.h"
#include "filters/engine/BuiltinGradients.h"
#include "filters/engine/ChannelShift.h"
#include "filters/engine/Cloud.h"
#include "filters/engine/ColourBalance.h"
#include "filters/engine/GradientMapFilter.h"
#include "filters/engine/HsvFilter.h"
#include "filters/engine/Mosaic.h"
#include "filters/engine/Noise.h"

namespace {

using reru::bench::kPaintedHeight;
using reru::bench::kPaintedWidth;
using reru::bench::PaintedLayer32;
using reru::bench::PaintedLayer8;

// Each iteration starts from a fresh copy of the painted layer, outside the timing.
template <class TTile, class TSource, class TRun>
void Run(benchmark::State& state, TSource source, bool threaded, TRun run)
{
    reru::bench::RunOnFreshCopy<TTile>(state, source, threaded, run);
    state.counters["MP/s"] = benchmark::Counter(
        double(kPaintedWidth) * kPaintedHeight / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void HSV32(benchmark::State& state)
{
    Run<reru::CImageTile32>(state, PaintedLayer32, state.range(0) != 0, [](const reru::CFilterInfo& info, auto& img) {
        reru::FilterHSV32(info, img, 40.0, 1.2, 0.9);
    });
}

void Balance32(benchmark::State& state)
{
    reru::TBalanceParam p;
    p.red = 120;
    p.blue = 60;
    Run<reru::CImageTile32>(state, PaintedLayer32, state.range(0) != 0,
                            [&p](const reru::CFilterInfo& info, auto& img) { reru::FilterBalance32(info, img, p); });
}

// Red and blue read 6 pixels apart, 2 rows down, from the unchanged layer.
void Aberration32(benchmark::State& state)
{
    Run<reru::CImageTile32>(state, PaintedLayer32, state.range(0) != 0, [](const reru::CFilterInfo& info, auto& img) {
        reru::FilterChromaticAberration32(info, img, PaintedLayer32(), 6, 2);
    });
}

// Alpha kept, red and blue swapped, green from the channels' mean.
void ChannelOp32(benchmark::State& state)
{
    Run<reru::CImageTile32>(state, PaintedLayer32, state.range(0) != 0, [](const reru::CFilterInfo& info, auto& img) {
        reru::FilterChannelOp32(info, img, 0, 3, 10, 1);
    });
}

void Gradmap32(benchmark::State& state)
{
    const reru::CGradMapMaker32 rainbow = reru::MakeBuiltinGradients()[9];
    Run<reru::CImageTile32>(state, PaintedLayer32, state.range(0) != 0, [&](const reru::CFilterInfo& info, auto& img) {
        reru::FilterGradmap32(info, img, rainbow, 0xFF000000u, 0xFFFFFFFFu);
    });
}

void Mosaic32(benchmark::State& state)
{
    const reru::CImageTile32& src = PaintedLayer32();
    Run<reru::CImageTile32>(state, PaintedLayer32, false, [&](const reru::CFilterInfo& info, auto& img) {
        reru::FilterMosaic32(info, src, img, 16, 16, 0);
    });
}

void Mosaic8(benchmark::State& state)
{
    const reru::CImageTile8& src = PaintedLayer8();
    Run<reru::CImageTile8>(state, PaintedLayer8, false, [&](const reru::CFilterInfo& info, auto& img) {
        reru::FilterMosaic8(info, src, img, 16, 16, 0);
    });
}

void Noise32(benchmark::State& state)
{
    reru::SetNoiseSeed(12345);
    Run<reru::CImageTile32>(state, PaintedLayer32, false,
                            [](const reru::CFilterInfo& info, auto& img) { reru::FilterNoise32(info, img, 32.0, 0); });
}

void Noise8(benchmark::State& state)
{
    reru::SetNoiseSeed(12345);
    Run<reru::CImageTile8>(state, PaintedLayer8, false,
                           [](const reru::CFilterInfo& info, auto& img) { reru::FilterNoise8(info, img, 32.0); });
}

reru::TCloudParam Pattern(bool sand)
{
    reru::TCloudParam p;
    p.seed = 777;
    if (sand)
        p.SetSand();
    else
        p.SetCloud();
    return p;
}

void Cloud32(benchmark::State& state)
{
    const reru::TCloudParam p = Pattern(state.range(0) != 0);
    Run<reru::CImageTile32>(state, PaintedLayer32, state.range(1) != 0, [&p](const reru::CFilterInfo& info, auto& img) {
        benchmark::DoNotOptimize(reru::DrawCloud32(info, img, 0xFFFFFFFFu, 0xFF000000u, p));
    });
}

void Cloud8(benchmark::State& state)
{
    const reru::TCloudParam p = Pattern(state.range(0) != 0);
    Run<reru::CImageTile8>(state, PaintedLayer8, state.range(1) != 0, [&p](const reru::CFilterInfo& info, auto& img) {
        benchmark::DoNotOptimize(reru::DrawCloud8(info, img, 255, 0, p));
    });
}

} // namespace

// Argument: threaded (1) or one thread (0).
BENCHMARK(HSV32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Balance32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Gradmap32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Aberration32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(ChannelOp32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Mosaic32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Mosaic8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Noise32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Noise8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// Arguments: cloud (0) or sand (1); the noise levels summed on the worker runner (1) or on one
// thread (0). Drawing the pattern into the layer runs on the calling thread either way.
BENCHMARK(Cloud32)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Cloud8)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
