#include <benchmark/benchmark.h>

#include <cmath>

#include "brush/StrokeMaterial.h"

namespace {

// A soft round tip of the given side with a coloured, partly transparent rim: every pixel goes
// through the white compositing of the mask.
reru::CImage32 RoundTip(int side)
{
    reru::CImage32 tip(side, side);
    const double c = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - c, y - c) / (c + 1);
            const uint32_t a = d >= 1.0 ? 0 : static_cast<uint32_t>(255 * (1.0 - d * d));
            tip.SetPixel(x, y, a << 24 | 0x00306090u);
        }
    return tip;
}

// Preparing a tip when an image brush is chosen: copy, ink mask and both sets of levels.
void BM_TipSetImage(benchmark::State& state)
{
    const reru::CImage32 tip = RoundTip(static_cast<int>(state.range(0)));
    reru::CStrokeMaterial material;
    for (auto _ : state)
        benchmark::DoNotOptimize(material.SetImage(tip));
    state.counters["MP/s"] = benchmark::Counter(double(state.range(0)) * double(state.range(0)) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TipSetImage)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace
