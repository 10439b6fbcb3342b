// Anti-aliased lines on a plain picture: the pressure curve of the brush dialog is twenty short
// segments, redrawn at every move of a curve drag.

#include <benchmark/benchmark.h>

#include <cmath>

#include "image/Image32.h"
#include "image/TileLines.h"

namespace {

void BM_PressureCurve(benchmark::State& state)
{
    reru::CImage32 image(80, 80);
    for (auto _ : state) {
        image.Fill(0xFFFFFFFFu);
        int previous = 80;
        for (int i = 0; i < 80; i += 4) {
            const int y = static_cast<int>(80 - 80 * std::pow((i + 4) / 80.0, 1.7) + 0.5);
            reru::DrawLineAA(image, i, previous, i + 4, y, 0xFF000000u, 255);
            previous = y;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PressureCurve);

void BM_LongLineAA(benchmark::State& state)
{
    reru::CImage32 image(2000, 2000);
    image.Fill(0xFFFFFFFFu);
    for (auto _ : state) {
        reru::DrawLineAA(image, -100.0, 30.0, 255, 2100.0, 1970.0, 40, 0xFF000000u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LongLineAA);

} // namespace
