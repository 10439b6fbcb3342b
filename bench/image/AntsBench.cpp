#include "image/Ants.h"
#include "image/Image32.h"

#include <benchmark/benchmark.h>

namespace {

// A page-sized selection: an ellipse filling most of an A4 page at 350 dpi.
void PaintEllipse(reru::CImageTile8& mask)
{
    const int w = mask.Width();
    const int h = mask.Height();
    const double cx = w / 2.0, cy = h / 2.0, rx = w * 0.45, ry = h * 0.45;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                mask.SetPixel(x, y, 255);
        }
}

// Rebuilt after every change of the selection.
void BM_AntsBuildPageEllipse(benchmark::State& state)
{
    reru::CImageTile8 mask;
    mask.Resize(2894, 4093);
    PaintEllipse(mask);
    reru::CMangaAnts ants;
    for (auto _ : state) {
        ants.Build(mask);
        benchmark::DoNotOptimize(ants.Edges().data());
    }
    state.counters["edges"] = double(ants.Edges().size());
}
BENCHMARK(BM_AntsBuildPageEllipse)->Unit(benchmark::kMillisecond);

// Drawn on every tick of the ants timer; the timer slows down once a frame
// takes more than 100 ms.
void BM_AntsDrawPageEllipse(benchmark::State& state)
{
    reru::CImageTile8 mask;
    mask.Resize(2894, 4093);
    PaintEllipse(mask);
    reru::CMangaAnts ants;
    ants.Build(mask);
    const double scale = state.range(0) / 100.0;
    const double angle = state.range(1) / 100.0;
    ants.SetTransform(0, 0, angle, scale, false);
    ants.SetClip(0, 0, 1920, 1080);
    reru::CImage32 screen(1920, 1080);
    int phase = 0;
    for (auto _ : state)
        ants.DrawImage(screen, phase++, 0xFFFFFFFF, 0xFF000000, 0, 0);
}
BENCHMARK(BM_AntsDrawPageEllipse)->Args({25, 0})->Args({100, 0})->Args({400, 0})->Args({25, 50})->Unit(benchmark::kMillisecond);

} // namespace
