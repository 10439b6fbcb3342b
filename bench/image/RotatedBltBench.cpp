/*
 * Times one rotated and scaled blit in four forms: bilinear or nearest sampling, each through the
 * plain or the threaded entry point. All four share one body with the same source, angle, scale
 * and centre, so their rates differ only by sampling and threading.
 */
#include "image/RotatedBlt.h"

#include <benchmark/benchmark.h>

#include <random>

#include "foundation/MultiThread.h"

namespace {

// A 2048 x 2048 picture turned and scaled onto a 2048 x 2048 view, the canvas
// view's presentation step.
void RotatedBlt(benchmark::State& state, bool bilinear, bool threaded)
{
    reru::CImage32 src(2048, 2048);
    // A fixed seed repeats the same noise on every run; the OR sets the top byte of each pixel to
    // 0xFF.
    std::mt19937 rng(3);
    for (int y = 0; y < 2048; ++y)
        for (int x = 0; x < 2048; ++x)
            src.SetPixel(x, y, rng() | 0xFF000000u);
    reru::CImage32 dst(2048, 2048);
    const bool wasOn = reru::IsMultiThread();
    // Switched on for the plain form too: the function called below picks the form, not this
    // setting. The old value returns after the loop.
    reru::SetMultiThread(true);
    for (auto _ : state) {
        if (threaded)
            reru::BltRot32ThreadedWhole(dst, src, 0.3, 1.1, bilinear, nullptr, 1024, 1024);
        else
            reru::BltRot32Whole(dst, src, 0.3, 1.1, bilinear, nullptr, 1024, 1024);
        benchmark::DoNotOptimize(dst.Pixels());
    }
    reru::SetMultiThread(wasOn);
    // Each pass counts as about 4.19 megapixels; the rate flag multiplies that by the iterations
    // and divides by the elapsed time.
    state.counters["MP/s"] =
        benchmark::Counter(2048.0 * 2048.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RotatedBltBilinear(benchmark::State& state) { RotatedBlt(state, true, false); }
void BM_RotatedBltBilinearThreaded(benchmark::State& state) { RotatedBlt(state, true, true); }
void BM_RotatedBltNearest(benchmark::State& state) { RotatedBlt(state, false, false); }
void BM_RotatedBltNearestThreaded(benchmark::State& state) { RotatedBlt(state, false, true); }

BENCHMARK(BM_RotatedBltBilinear)->Unit(benchmark::kMillisecond);
// Wall-clock time is used because the main thread's CPU time would leave out work done on other
// threads.
BENCHMARK(BM_RotatedBltBilinearThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RotatedBltNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedBltNearestThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
