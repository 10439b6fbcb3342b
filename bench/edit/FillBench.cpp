// Gradients over a 4096 x 4096 32-bit layer, row by row and on the worker
// threads (the two give equal bytes), and the non-zero polygon fill of a
// 64-point star and a 2000-point freehand outline into a 4096 x 4096 mask,
// with whole-pixel spans and with sub-scan-lines.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "edit/GradientFill.h"
#include "edit/PolygonNonZero.h"
#include "foundation/MultiThread.h"

namespace {

using namespace reru;

constexpr int kSide = 4096;

TGradLine BenchLine(int shape)
{
    TGradLine l;
    l.x0 = 1000;
    l.y0 = 1200;
    l.x1 = 3100;
    l.y1 = 2900;
    l.shape = shape;
    l.wrap = 0;
    return l;
}

void BM_Gradient(benchmark::State& state)
{
    const int shape = int(state.range(0));
    const bool threaded = state.range(1) != 0;
    const bool previous = IsMultiThread();
    SetMultiThread(threaded);
    CImageTile32 layer;
    layer.Resize(kSide, kSide);
    const TGradLine line = BenchLine(shape);
    for (auto _ : state) {
        layer.Clear();
        const bool done =
            threaded ? DrawGradient32Parallel(layer, nullptr, NRECT(0, 0, kSide, kSide), 0, 0, line, 0xFF204080,
                                              0xFFF0E0D0, GradForeToBack, nullptr)
                     : DrawGradient32(layer, nullptr, NRECT(0, 0, kSide, kSide), 0, 0, line, 0xFF204080, 0xFFF0E0D0,
                                      GradForeToBack, nullptr);
        benchmark::DoNotOptimize(done);
    }
    SetMultiThread(previous);
    state.SetLabel(std::string(shape ? "circle" : "linear") + (threaded ? " threaded" : " serial"));
}
BENCHMARK(BM_Gradient)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

std::vector<CVector2<double>> Star64()
{
    // 32 tips, 64 points, one outline around the centre.
    std::vector<CVector2<double>> p;
    for (int i = 0; i < 64; ++i) {
        const double a = i * M_PI / 32;
        const double r = i % 2 ? 900 : 2000;
        p.push_back({2048 + r * std::cos(a), 2048 + r * std::sin(a)});
    }
    return p;
}

std::vector<CVector2<double>> Freehand2000()
{
    // A wandering closed outline of 2000 points, as a hand would draw it.
    std::vector<CVector2<double>> p;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 22695477u + 1u;
        return double((seed >> 16) & 0x7FFF) / 32767.0;
    };
    for (int i = 0; i < 2000; ++i) {
        const double a = i * 2 * M_PI / 2000;
        const double r = 1200 + 600 * std::sin(a * 7) + 150 * next();
        p.push_back({2048 + r * std::cos(a), 2048 + r * std::sin(a * 2) * 0.9});
    }
    return p;
}

void BM_PolygonNonZero(benchmark::State& state)
{
    const auto points = state.range(0) == 0 ? Star64() : Freehand2000();
    const bool subLines = state.range(1) != 0;
    CImageTile8 mask;
    mask.Resize(kSide, kSide);
    for (auto _ : state) {
        mask.Clear();
        CFillPolygonInfo info;
        info.quality = 1;
        info.multiSample = subLines ? 1 : 0;
        info.exactEnds = subLines ? 1 : 0;
        benchmark::DoNotOptimize(FillPolygonNonZero(mask, points, 255, 255, info));
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "star 64" : "freehand 2000") +
                   (subLines ? " sub-scan-lines" : " whole pixels"));
}
BENCHMARK(BM_PolygonNonZero)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

} // namespace
