// The three line generators with the apply's settings (the dialogs' start
// values, quality 4) into an 8-bit coverage image of 4299 x 8100 pixels
// around its middle (2149, 4050): some 870 concentration and burst lines
// and 277 speed lines; on the worker runner and on one thread (equal bytes,
// pinned by the engine tests). And the
// texture application of a 64 x 64 colour pattern over a whole layer of
// that size of each depth, nearest and bilinear, on one thread and on the
// parallel worker runner (equal bytes, checked once before timing).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>
#include <type_traits>

#include "filters/engine/ConcentLine.h"
#include "filters/engine/FilterTexture.h"
#include "filters/engine/RyusenLine.h"
#include "filters/engine/UniLine.h"
#include "foundation/MultiThread.h"
#include "image/Dither.h"
#include "image/Random.h"

namespace {

constexpr int kWidth = 4299;
constexpr int kHeight = 8100;
constexpr double kPixels = double(kWidth) * kHeight;

template <class T>
void StartValues(T& g, double length)
{
    g.width = 8.25;
    g.density = 0.25;
    g.length = length;
    g.lengthRandom = 0.2;
    g.densityRandom = 0.2;
    g.SetHighQuality(true);
}

// range(0): 0 concentration, 1 speed, 2 burst; range(1): threaded.
void Lines(benchmark::State& state)
{
    const int kind = int(state.range(0));
    reru::SetMultiThread(state.range(1) != 0);
    reru::CImageTile8 coverage;
    for (auto _ : state) {
        coverage.Resize(kWidth, kHeight);
        reru::NRECT area(0, 0, kWidth, kHeight);
        reru::srand(1234);
        if (kind == 0) {
            reru::CConcentLine g;
            StartValues(g, 0.5);
            g.Draw8(coverage, area, 1.0, 2149, 4050, 255);
        } else if (kind == 1) {
            reru::CRyusenLine g;
            StartValues(g, 0.75);
            g.angle = std::numbers::pi / 2;
            g.Draw8(coverage, area, 1.0, 255);
        } else {
            reru::CUniLine g;
            StartValues(g, 0.5);
            g.Draw8(coverage, area, 1.0, 2149, 4050, 255);
        }
        benchmark::DoNotOptimize(coverage.GetPixel(100, 100));
    }
    reru::SetMultiThread(true);
    state.counters["MP/s"] = benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Lines)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"kind", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

const reru::CImageTile32& Pattern()
{
    static reru::CImageTile32 tex;
    if (tex.Width() == 0) {
        tex.Resize(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t a = ((x / 8 + y / 8) % 5 == 0) ? 0 : ((x + y) % 3 == 0 ? 160 : 255);
                tex.SetPixel(x, y, a ? (a << 24) | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x40 : 0);
            }
    }
    return tex;
}

const reru::CDither& Dither()
{
    static reru::CDither d;
    return d;
}

template <class TTile>
void Paste(TTile& target, bool bilinear)
{
    reru::TFilterTextureInfo info;
    info.bilinear = bilinear;
    info.angle = 0.3;
    info.scale = 1.25;
    reru::CImageTile32* t32 = nullptr;
    reru::CImageTile8* t8 = nullptr;
    reru::CImageTile1* t1 = nullptr;
    if constexpr (std::is_same_v<TTile, reru::CImageTile32>)
        t32 = &target;
    else if constexpr (std::is_same_v<TTile, reru::CImageTile8>)
        t8 = &target;
    else
        t1 = &target;
    reru::FilterTexture32(t32, t8, t1, reru::NRECT(0, 0, kWidth, kHeight), nullptr, Pattern(), info, Dither());
}

template <class TTile>
bool SameBytes(const TTile& a, const TTile& b)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// range(0): 0 nearest, 1 bilinear; range(1): 0 one thread, 1 the runner.
template <class TTile>
void TexturePaste(benchmark::State& state)
{
    const bool bilinear = state.range(0) != 0;
    static bool checked[2] = {false, false};
    if (!checked[bilinear]) {
        TTile serial, threaded;
        serial.Resize(kWidth, kHeight);
        threaded.Resize(kWidth, kHeight);
        reru::SetMultiThread(false);
        Paste(serial, bilinear);
        reru::SetMultiThread(true);
        Paste(threaded, bilinear);
        if (!SameBytes(serial, threaded)) {
            state.SkipWithError("threaded bytes differ from the serial run");
            return;
        }
        checked[bilinear] = true;
    }
    reru::SetMultiThread(state.range(1) != 0);
    TTile target;
    target.Resize(kWidth, kHeight);
    for (auto _ : state)
        Paste(target, bilinear);
    reru::SetMultiThread(true);
    state.counters["MP/s"] = benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(TexturePaste<reru::CImageTile32>)
    ->Name("TexturePaste32")
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"bilinear", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TexturePaste<reru::CImageTile8>)
    ->Name("TexturePaste8")
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"bilinear", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TexturePaste<reru::CImageTile1>)
    ->Name("TexturePaste1")
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"bilinear", "threads"})
    ->Unit(benchmark::kMillisecond);

} // namespace
