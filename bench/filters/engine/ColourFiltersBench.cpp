// The colour and pattern engines on a whole painted layer of 4299 x 8100
// pixels (34.8 megapixels), every tile holding pixels: hue/saturation/value,
// colour balance and the gradient map on one thread and on the parallel
// worker runner; mosaic 16 and noise 32, which run on the calling thread,
// and the cloud and sand patterns, whose sums may use the worker runner, at
// both depths. MP/s = pixels / real time.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "filters/engine/BuiltinGradients.h"
#include "filters/engine/Cloud.h"
#include "filters/engine/ColourBalance.h"
#include "filters/engine/GradientMapFilter.h"
#include "filters/engine/HsvFilter.h"
#include "filters/engine/Mosaic.h"
#include "filters/engine/Noise.h"
#include "foundation/MultiThread.h"

namespace {

constexpr int kWidth = 4299;
constexpr int kHeight = 8100;

uint32_t Hash(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    return v ^ (v >> 16);
}

// Soft colour gradients under strokes of opaque and half-transparent paint,
// with a few fully transparent patches, as a finished painting layer has.
uint32_t Painted(int x, int y)
{
    const uint32_t h = Hash(uint32_t(x / 37) * 7919u + uint32_t(y / 23) * 104729u);
    uint32_t a = 255;
    if ((h & 0x3F) == 0)
        a = 0;
    else if ((h & 0x7) == 1)
        a = 96 + (h >> 24) % 128;
    const uint32_t r = (x * 255 / kWidth + (h >> 8)) & 0xFF;
    const uint32_t g = (y * 255 / kHeight + (h >> 16)) & 0xFF;
    const uint32_t b = ((x + y) / 64 + (Hash(uint32_t(x) ^ uint32_t(y) << 13) & 15)) & 0xFF;
    return a ? (a << 24) | (r << 16) | (g << 8) | b : 0;
}

const reru::CImageTile32& Source32()
{
    static reru::CImageTile32 img;
    if (img.Width() == 0) {
        img.Resize(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                img.SetPixel(x, y, Painted(x, y));
    }
    return img;
}

const reru::CImageTile8& Source8()
{
    static reru::CImageTile8 img;
    if (img.Width() == 0) {
        img.Resize(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                img.SetPixel(x, y, uint8_t(Painted(x, y) >> 8));
    }
    return img;
}

// Each iteration starts from a fresh copy of the painted layer, outside the timing.
template <class TTile, class TSource, class TRun>
void Run(benchmark::State& state, TSource source, bool threaded, TRun run)
{
    reru::SetMultiThread(threaded);
    const TTile& src = source();
    TTile img;
    for (auto _ : state) {
        state.PauseTiming();
        img.Copy(src);
        reru::CFilterInfo info;
        info.rect = reru::NRECT(0, 0, kWidth, kHeight);
        state.ResumeTiming();
        run(info, img);
    }
    reru::SetMultiThread(true);
    state.counters["MP/s"] =
        benchmark::Counter(double(kWidth) * kHeight / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void HSV32(benchmark::State& state)
{
    Run<reru::CImageTile32>(state, Source32, state.range(0) != 0, [](const reru::CFilterInfo& info, auto& img) {
        reru::FilterHSV32(info, img, 40.0, 1.2, 0.9);
    });
}

void Balance32(benchmark::State& state)
{
    reru::TBalanceParam p;
    p.red = 120;
    p.blue = 60;
    Run<reru::CImageTile32>(state, Source32, state.range(0) != 0,
                            [&p](const reru::CFilterInfo& info, auto& img) { reru::FilterBalance32(info, img, p); });
}

void Gradmap32(benchmark::State& state)
{
    const reru::CGradMapMaker32 rainbow = reru::MakeBuiltinGradients()[9];
    Run<reru::CImageTile32>(state, Source32, state.range(0) != 0, [&](const reru::CFilterInfo& info, auto& img) {
        reru::FilterGradmap32(info, img, rainbow, 0xFF000000u, 0xFFFFFFFFu);
    });
}

void Mosaic32(benchmark::State& state)
{
    const reru::CImageTile32& src = Source32();
    Run<reru::CImageTile32>(state, Source32, false, [&](const reru::CFilterInfo& info, auto& img) {
        reru::FilterMosaic32(info, src, img, 16, 16, 0);
    });
}

void Mosaic8(benchmark::State& state)
{
    const reru::CImageTile8& src = Source8();
    Run<reru::CImageTile8>(state, Source8, false, [&](const reru::CFilterInfo& info, auto& img) {
        reru::FilterMosaic8(info, src, img, 16, 16, 0);
    });
}

void Noise32(benchmark::State& state)
{
    reru::SetNoiseSeed(12345);
    Run<reru::CImageTile32>(state, Source32, false,
                            [](const reru::CFilterInfo& info, auto& img) { reru::FilterNoise32(info, img, 32.0, 0); });
}

void Noise8(benchmark::State& state)
{
    reru::SetNoiseSeed(12345);
    Run<reru::CImageTile8>(state, Source8, false,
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
    Run<reru::CImageTile32>(state, Source32, state.range(1) != 0, [&p](const reru::CFilterInfo& info, auto& img) {
        benchmark::DoNotOptimize(reru::DrawCloud32(info, img, 0xFFFFFFFFu, 0xFF000000u, p));
    });
}

void Cloud8(benchmark::State& state)
{
    const reru::TCloudParam p = Pattern(state.range(0) != 0);
    Run<reru::CImageTile8>(state, Source8, state.range(1) != 0, [&p](const reru::CFilterInfo& info, auto& img) {
        benchmark::DoNotOptimize(reru::DrawCloud8(info, img, 255, 0, p));
    });
}

} // namespace

// Argument: threaded (1) or one thread (0).
BENCHMARK(HSV32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Balance32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Gradmap32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Mosaic32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Mosaic8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Noise32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Noise8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// Arguments: cloud (0) or sand (1); the noise levels summed on the worker runner (1) or on one
// thread (0). Drawing the pattern into the layer runs on the calling thread either way.
BENCHMARK(Cloud32)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Cloud8)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
