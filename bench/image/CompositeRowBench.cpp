// Throughput of the layer composite row kernels: one 4096-pixel row of a
// layer with varied alpha onto an opaque destination (draw modes 6 to 24) and
// onto a destination with varied alpha (39 to 57).

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "image/DrawMode.h"
#include "image/SpanKernels32.h"

namespace {

constexpr int kRow = 4096;

std::vector<uint32_t> Row(uint32_t seed, bool opaque)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> row(kRow);
    for (int i = 0; i < kRow; ++i) {
        uint32_t v = rng() & 0x00FFFFFF;
        uint32_t a = rng() & 0xFF;
        // A brush-stroke-like mix: a third solid, a sixth empty, the rest soft edges.
        const uint32_t pick = rng() % 6;
        if (pick < 2)
            a = 255;
        else if (pick == 2)
            a = 0;
        row[i] = v | (opaque ? 255u : a) << 24;
    }
    return row;
}

void CompositeRow(benchmark::State& state, int mode)
{
    const bool ontoAlpha = mode >= 39;
    const std::vector<uint32_t> src = Row(1, false);
    const std::vector<uint32_t> dst0 = Row(2, !ontoAlpha);
    std::vector<uint32_t> dst(kRow);
    reru::TDrawMode m;
    m.mode = mode;
    m.opacity = 230;
    for (auto _ : state) {
        // Fresh destination each pass, so every pass sees the same pixels.
        std::memcpy(dst.data(), dst0.data(), kRow * 4);
        reru::BltLine32(m, src.data(), 0, dst.data(), 0, kRow);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] =
        benchmark::Counter(double(state.iterations()) * kRow / 1e6, benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(CompositeRow, normal_opaque_6, 6);
BENCHMARK_CAPTURE(CompositeRow, multiply_opaque_8, 8);
BENCHMARK_CAPTURE(CompositeRow, screen_opaque_11, 11);
BENCHMARK_CAPTURE(CompositeRow, overlay_opaque_10, 10);
BENCHMARK_CAPTURE(CompositeRow, normal_alpha_39, 39);
BENCHMARK_CAPTURE(CompositeRow, multiply_alpha_40, 40);
BENCHMARK_CAPTURE(CompositeRow, screen_alpha_44, 44);
BENCHMARK_CAPTURE(CompositeRow, overlay_alpha_43, 43);

// The copy of the destination alone, to read the figures above net of it.
void CopyOnly(benchmark::State& state)
{
    const std::vector<uint32_t> dst0 = Row(2, true);
    std::vector<uint32_t> dst(kRow);
    for (auto _ : state) {
        std::memcpy(dst.data(), dst0.data(), kRow * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] =
        benchmark::Counter(double(state.iterations()) * kRow / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(CopyOnly);

} // namespace
