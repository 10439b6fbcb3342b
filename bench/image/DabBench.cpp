// Circular dabs per second on tiled images: the single-threaded fill of the
// 32-bit brush, the 8-bit brush entry point (bands on threads from radius 100
// up), and for the largest radius both forms side by side. Dabs walk along a
// stroke over a 2048 x 2048 image whose tiles already have their pixels, as
// they do while painting over earlier strokes.

#include <benchmark/benchmark.h>

#include "image/CircleDab.h"
#include "image/CircleDabThread.h"

namespace {

constexpr int kSize = 2048;

// Centre of dab i on a diagonal zig-zag with fractional positions.
void Centre(int64_t i, double r, double& cx, double& cy)
{
    const double span = kSize - 2 * r - 4;
    const double t = double(i % 512) / 512.0;
    cx = r + 2 + span * t + 0.37;
    cy = r + 2 + span * (((i / 512) & 1) ? 1 - t : t) + 0.61;
}

void Dab32(benchmark::State& state, bool threaded)
{
    const double r = double(state.range(0));
    reru::CImageTile32 img;
    img.Resize(kSize, kSize);
    reru::AllocTilesInRect(img, 0, 0, kSize, kSize);
    reru::TCircleInfo32 info;
    info.colour = 0xFF3060A0;
    info.opacity = 200;
    int64_t i = 0;
    for (auto _ : state) {
        double cx, cy;
        Centre(i++, r, cx, cy);
        const bool ok = threaded ? reru::CFillCircle32Thread::Fill(img, nullptr, 0, 0, cx, cy, r, &info)
                                 : reru::FillCircleTileSerial32(img, nullptr, 0, 0, cx, cy, r, &info);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
}

void Dab8(benchmark::State& state, bool entry)
{
    const double r = double(state.range(0));
    reru::CImageTile8 img;
    img.Resize(kSize, kSize);
    reru::AllocTilesInRect(img, 0, 0, kSize, kSize);
    reru::TCircleInfo8 info;
    info.value = 255;
    info.opacity = 180;
    int64_t i = 0;
    for (auto _ : state) {
        double cx, cy;
        Centre(i++, r, cx, cy);
        const bool ok = entry ? reru::FillCircleTile8(img, nullptr, 0, 0, cx, cy, r, &info)
                              : reru::FillCircleTileSerial8(img, nullptr, 0, 0, cx, cy, r, &info);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
}

// The threaded fill on a chosen band count, to show what the threads gain.
void Dab8Bands(benchmark::State& state)
{
    const double r = 300.0;
    reru::CImageTile8 img;
    img.Resize(kSize, kSize);
    reru::AllocTilesInRect(img, 0, 0, kSize, kSize);
    reru::TCircleInfo8 info;
    info.value = 255;
    info.opacity = 180;
    const int threads = int(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        double cx, cy;
        Centre(i++, r, cx, cy);
        benchmark::DoNotOptimize(reru::CFillCircle8Thread::FillBands(threads, img, nullptr, 0, 0, cx, cy, r, &info));
    }
    state.SetItemsProcessed(state.iterations());
}

// Soft dabs (the falloff table) of the 32-bit brush, one thread.
void Dab32Soft(benchmark::State& state)
{
    const double r = double(state.range(0));
    reru::CImageTile32 img;
    img.Resize(kSize, kSize);
    reru::AllocTilesInRect(img, 0, 0, kSize, kSize);
    reru::TCircleInfo32 info;
    info.colour = 0xFF3060A0;
    info.opacity = 200;
    info.softEdge = 1;
    int64_t i = 0;
    for (auto _ : state) {
        double cx, cy;
        Centre(i++, r, cx, cy);
        benchmark::DoNotOptimize(reru::FillCircleTileSerial32(img, nullptr, 0, 0, cx, cy, r, &info));
    }
    state.SetItemsProcessed(state.iterations());
}

void Dab32Serial(benchmark::State& state) { Dab32(state, false); }
void Dab32Threaded(benchmark::State& state) { Dab32(state, true); }
void Dab8Entry(benchmark::State& state) { Dab8(state, true); }
void Dab8Serial(benchmark::State& state) { Dab8(state, false); }

} // namespace

BENCHMARK(Dab32Serial)->Arg(2)->Arg(10)->Arg(50)->Arg(300);
BENCHMARK(Dab32Soft)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(Dab32Threaded)->Arg(300)->UseRealTime();
BENCHMARK(Dab8Entry)->Arg(2)->Arg(10)->Arg(50)->Arg(300)->UseRealTime();
BENCHMARK(Dab8Serial)->Arg(300);
BENCHMARK(Dab8Bands)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();
