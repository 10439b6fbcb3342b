// Gaussian blur of a whole painted layer of 4299 x 8100 pixels (34.8
// megapixels), every tile holding pixels, on one thread and on the parallel
// worker runner. Radius 10 runs three box rounds, radius 8 the true Gaussian
// with 49 taps, radius 300 the box rounds at a width where the running sums
// still cost the same per pixel.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "filters/engine/GaussBlur.h"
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

template <class TTile, class TSource, class TBlur>
void Blur(benchmark::State& state, TSource source, TBlur blur)
{
    const double radius = double(state.range(0));
    const bool threaded = state.range(1) != 0;
    reru::SetMultiThread(threaded);
    const TTile& src = source();
    TTile img;
    for (auto _ : state) {
        state.PauseTiming();
        img.Copy(src);
        reru::CFilterInfo info;
        info.rect = reru::NRECT(0, 0, kWidth, kHeight);
        state.ResumeTiming();
        benchmark::DoNotOptimize(blur(info, img, radius));
    }
    reru::SetMultiThread(true);
    state.counters["MP"] = double(kWidth) * kHeight / 1e6;
}

void Gauss32(benchmark::State& state) { Blur<reru::CImageTile32>(state, Source32, reru::FilterGauss32); }
void Gauss8(benchmark::State& state) { Blur<reru::CImageTile8>(state, Source8, reru::FilterGauss8); }

} // namespace

// Arguments: radius, threaded (1) or one thread (0).
BENCHMARK(Gauss32)->ArgsProduct({{10, 8, 300}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Gauss8)->ArgsProduct({{10, 8, 300}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
