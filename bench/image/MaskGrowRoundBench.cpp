// Round grow and shrink of a 4096 x 4096 selection mask holding scattered
// shapes (soft-edged discs, rectangles and a few lone pixels, about a fifth
// of the canvas selected), 8-bit and as 1 bit (the pixels of 128 and more),
// by radii 1 to 300. Each round runs the sliding-disc kernel (…Plain), the
// round form on one thread and the round form on the workers one after
// another on the same mask, so a busy machine slows all three alike; the
// counters give the best of the rounds in seconds (plain_s, serial_s,
// threaded_s) and the benchmark's own time is the serial round form's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>

#include "foundation/MultiThread.h"
#include "image/MaskGrow.h"

namespace {

using namespace reru;

constexpr int kSide = 4096;

void Scatter(CImageTile8& mask)
{
    mask.Resize(kSide, kSide);
    std::mt19937 rng(7);
    for (int i = 0; i < 90; ++i) {
        const int cx = int(rng() % kSide), cy = int(rng() % kSide);
        const int r = 20 + int(rng() % 180);
        for (int y = std::max(0, cy - r); y <= std::min(kSide - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(kSide - 1, cx + r); ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d <= r)
                    mask.SetPixel(x, y, d > r - 2 ? 128 : 255);
            }
    }
    for (int i = 0; i < 40; ++i)
        mask.FillRect(int(rng() % kSide), int(rng() % kSide), 30 + int(rng() % 300), 30 + int(rng() % 300), 255);
    for (int i = 0; i < 200; ++i)
        mask.SetPixel(int(rng() % kSide), int(rng() % kSide), 255);
    mask.Compact();
}

const CImageTile8& Source8()
{
    static CImageTile8 mask;
    static bool made = false;
    if (!made) {
        Scatter(mask);
        made = true;
    }
    return mask;
}

const CImageTile1& Source1()
{
    static CImageTile1 mask;
    static bool made = false;
    if (!made) {
        const CImageTile8& from = Source8();
        mask.Resize(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (from.GetPixel(x, y) >= 128)
                    mask.SetPixel(x, y, 1);
        mask.Compact();
        made = true;
    }
    return mask;
}

template <class TImage>
using TOperation = bool (*)(TImage&, int, TProgressFunc);

template <class TImage>
double Seconds(const TImage& source, TOperation<TImage> op, int r, bool threaded)
{
    SetMultiThread(threaded);
    TImage mask;
    mask.Copy(source);
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(op(mask, r, nullptr));
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

template <class TImage>
void Alternate(benchmark::State& state, const TImage& source, TOperation<TImage> plain, TOperation<TImage> fast,
               const char* name)
{
    const int r = int(state.range(0));
    const bool withPlain = state.range(1) != 0;
    const bool previous = IsMultiThread();
    double bestPlain = 1e9, bestSerial = 1e9, bestThreaded = 1e9;
    for (auto _ : state) {
        if (withPlain)
            bestPlain = std::min(bestPlain, Seconds(source, plain, r, false));
        const double serial = Seconds(source, fast, r, false);
        bestSerial = std::min(bestSerial, serial);
        bestThreaded = std::min(bestThreaded, Seconds(source, fast, r, true));
        state.SetIterationTime(serial);
    }
    SetMultiThread(previous);
    if (withPlain)
        state.counters["plain_s"] = bestPlain;
    state.counters["serial_s"] = bestSerial;
    state.counters["threaded_s"] = bestThreaded;
    state.SetLabel(std::string(name) + " r " + std::to_string(r));
}

void BM_RoundGrow8(benchmark::State& s) { Alternate(s, Source8(), ExtendMaskRoundPlain8, ExtendMaskRound8, "grow 8"); }
void BM_RoundShrink8(benchmark::State& s) { Alternate(s, Source8(), ShrinkMaskRoundPlain8, ShrinkMaskRound8, "shrink 8"); }
void BM_RoundGrow1(benchmark::State& s) { Alternate(s, Source1(), ExtendMaskRoundPlain1, ExtendMaskRound1, "grow 1"); }
void BM_RoundShrink1(benchmark::State& s) { Alternate(s, Source1(), ShrinkMaskRoundPlain1, ShrinkMaskRound1, "shrink 1"); }

// Radius, and whether the sliding-disc kernel runs beside (it takes seconds
// from r 100 on, so the largest radius runs without it; so do the radii in
// between, there to show the threaded run at every size of work).
#define ROUND_ARGS                                                                                                   \
    Args({1, 1})->Args({3, 0})->Args({10, 1})->Args({30, 0})->Args({100, 1})->Args({200, 0})->Args({300, 0})       \
        ->UseManualTime()                                                                                            \
        ->Unit(benchmark::kMillisecond)                                                                              \
        ->Iterations(3)

BENCHMARK(BM_RoundGrow8)->ROUND_ARGS;
BENCHMARK(BM_RoundShrink8)->ROUND_ARGS;
BENCHMARK(BM_RoundGrow1)->ROUND_ARGS;
BENCHMARK(BM_RoundShrink1)->ROUND_ARGS;

} // namespace
