// Square and round grow and shrink of a 4096 x 4096 selection mask holding
// scattered shapes (soft-edged discs, rectangles and a few lone pixels, about
// a fifth of the canvas selected), by radii 1, 10 and 100, with the work
// items run one after another and on the worker threads (equal bytes, which
// the tests check).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "foundation/MultiThread.h"
#include "image/MaskGrow.h"

namespace {

using namespace reru;

constexpr int kSide = 4096;

// The seed is fixed, so every run measures the same kind of scene. Shapes are written straight
// over one another, so the rim of a later disc can leave 128 inside an earlier one.
void Scatter(CImageTile8& mask)
{
    mask.Resize(kSide, kSide);
    std::mt19937 rng(7);
    for (int i = 0; i < 90; ++i) {
        const int cx = int(rng() % kSide), cy = int(rng() % kSide);
        const int r = 20 + int(rng() % 180);
        // Centres may lie anywhere on the canvas, so the box around the disc is cut to 0..4095
        // before any pixel is written.
        for (int y = std::max(0, cy - r); y <= std::min(kSide - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(kSide - 1, cx + r); ++x) {
                // The rim is the outer two pixels: with r = 20, distances up to 18 give 255, those
                // above 18 and up to 20 give 128, and the corners of the box stay untouched.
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

// The mask is made on the first call and shared afterwards, so callers copy it rather than change
// it. Run first asks for it while the timer is paused, which keeps the scattering out of the
// results.
const CImageTile8& Source()
{
    static CImageTile8 mask;
    static bool made = false;
    if (!made) {
        Scatter(mask);
        made = true;
    }
    return mask;
}

using TOperation = bool (*)(CImageTile8&, int, TProgressFunc);

// op changes the mask in place, so each iteration starts from a fresh copy, made with the timer
// stopped. The threading switch is global and is put back at the end for whatever runs next.
void Run(benchmark::State& state, TOperation op, const char* name)
{
    const int r = int(state.range(0));
    const bool threaded = state.range(1) != 0;
    const bool previous = IsMultiThread();
    SetMultiThread(threaded);
    CImageTile8 mask;
    for (auto _ : state) {
        state.PauseTiming();
        mask.Copy(Source());
        state.ResumeTiming();
        benchmark::DoNotOptimize(op(mask, r, nullptr));
    }
    SetMultiThread(previous);
    state.SetLabel(std::string(name) + " r " + std::to_string(r) + (threaded ? " threaded" : " serial"));
}

void BM_GrowSquare(benchmark::State& state) { Run(state, ExtendMask8, "grow square"); }
void BM_GrowRound(benchmark::State& state) { Run(state, ExtendMaskRound8, "grow round"); }
void BM_ShrinkSquare(benchmark::State& state) { Run(state, ShrinkMask8, "shrink square"); }
void BM_ShrinkRound(benchmark::State& state) { Run(state, ShrinkMaskRound8, "shrink round"); }

// Three radii times two threading settings give six runs per operation, read in Run as range(0)
// and range(1). Wall time is used because CPU time of the calling thread would miss the work done
// on the workers.
#define MORPHOLOGY_ARGS                                                                                              \
    ArgsProduct({{1, 10, 100}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)

BENCHMARK(BM_GrowSquare)->MORPHOLOGY_ARGS;
BENCHMARK(BM_ShrinkSquare)->MORPHOLOGY_ARGS;
BENCHMARK(BM_GrowRound)->MORPHOLOGY_ARGS;
BENCHMARK(BM_ShrinkRound)->MORPHOLOGY_ARGS;

} // namespace
