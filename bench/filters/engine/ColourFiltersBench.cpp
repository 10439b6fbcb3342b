// The colour and pattern engines on a whole painted layer of 4299 x 8100
// pixels (34.8 megapixels), every tile holding pixels: hue/saturation/value,
// colour balance, the gradient map, chromatic aberration, the channel
// operation, the table filters (levels, tone curve, channel amplification,
// posterisation) and mosaic 16 on one thread and on the parallel worker
// runner; noise 32, which runs on the calling thread, and the cloud and sand
// patterns, whose sums may use the worker runner, at both depths. MP/s =
// pixels / real time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/filters/engine/FreshCopyRun.h"
#include "bench/filters/engine/PaintedLayer.h"
#include "filters/engine/BuiltinGradients.h"
#include "filters/engine/ChannelShift.h"
#include "filters/engine/Cloud.h"
#include "filters/engine/ColourBalance.h"
#include "filters/engine/GradientMapFilter.h"
#include "filters/engine/HsvFilter.h"
#include "filters/engine/LutFilters.h"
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
    Run<reru::CImageTile32>(state, PaintedLayer32, state.range(0) != 0, [&](const reru::CFilterInfo& info, auto& img) {
        reru::FilterMosaic32(info, src, img, 16, 16, 0);
    });
}

void Mosaic8(benchmark::State& state)
{
    const reru::CImageTile8& src = PaintedLayer8();
    Run<reru::CImageTile8>(state, PaintedLayer8, state.range(0) != 0, [&](const reru::CFilterInfo& info, auto& img) {
        reru::FilterMosaic8(info, src, img, 16, 16, 0);
    });
}

reru::TLevelParam BenchLevel()
{
    reru::TLevelParam p;
    p.black = 20;
    p.white = 230;
    p.outBlack = 10;
    p.outWhite = 240;
    p.gamma = 0.7;
    return p;
}

// range(0): 0 levels, 1 tone curve, 2 channel amplification, 3 posterisation 5; range(1): threaded.
void Table32(benchmark::State& state)
{
    const int which = int(state.range(0));
    const reru::TLevelParam level = BenchLevel();
    double curve[256];
    for (int i = 0; i < 256; ++i)
        curve[i] = 255.0 * std::pow(i / 255.0, 0.6);
    Run<reru::CImageTile32>(state, PaintedLayer32, state.range(1) != 0, [&](const reru::CFilterInfo& info, auto& img) {
        if (which == 0)
            reru::FilterLevel32(info, img, level, level, level);
        else if (which == 1)
            reru::FilterToneCurve32(info, img, curve, curve, curve);
        else if (which == 2)
            reru::FilterChannel32(info, img, 140, 60, 300);
        else
            reru::FilterPoster32(info, img, 5);
    });
}

// Levels and posterisation 3 of an 8-bit layer; range(1): threaded.
void Table8(benchmark::State& state)
{
    const int which = int(state.range(0));
    const reru::TLevelParam level = BenchLevel();
    Run<reru::CImageTile8>(state, PaintedLayer8, state.range(1) != 0, [&](const reru::CFilterInfo& info, auto& img) {
        if (which == 0)
            reru::FilterLevel8(info, img, level);
        else
            reru::FilterPoster8(info, img, 3);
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
BENCHMARK(Mosaic32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Mosaic8)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// Arguments: the table filter (see Table32 and Table8), threaded (1) or one thread (0).
BENCHMARK(Table32)->ArgsProduct({{0, 1, 2, 3}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Table8)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Noise32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Noise8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// Arguments: cloud (0) or sand (1); the noise levels summed on the worker runner (1) or on one
// thread (0). Drawing the pattern into the layer runs on the calling thread either way.
BENCHMARK(Cloud32)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Cloud8)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
