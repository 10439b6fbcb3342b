// The pattern paste: building the tiled source and its mipmap from a picture, and the fill of a
// 4096 x 4096 layer with the pattern workers of the filters, at full size and from a mipmap level
// with a hue shift.

#include <benchmark/benchmark.h>

#include "filters/TextureFillWorkers.h"
#include "panels/brush/PatternPaste.h"
#include "panels/brush/PatternPasteSource.h"
#include "tests/edit/EditTestSupport.h"

namespace {

void BM_BuildPasteSource(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  reru::CPatternPasteSource source;
  source.picture32.Resize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) source.picture32.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x ^ y));
  for (auto _ : state) benchmark::DoNotOptimize(source.BuildTiled(32));
  state.SetLabel(std::to_string(source.tiled32.Width()) + " tiled");
}
BENCHMARK(BM_BuildPasteSource)->Arg(20)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// zoom percent, hue degrees
void BM_FillLayer4096(benchmark::State& state) {
  reru::InstallFilterTextureWorkers();
  et::EditFixture f(4096, 4096);
  f.AddLayer(reru::CMangaLayer::k32bpp);
  reru::CPatternPasteSource source;
  source.picture32.Resize(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) source.picture32.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
  source.BuildTiled(32);
  reru::TPasteSettings settings;
  settings.zoom = static_cast<int>(state.range(0));
  settings.hue = static_cast<double>(state.range(1));
  for (auto _ : state) {
    reru::FillWithPattern(&f.input, source, settings, 0, 0, nullptr);
    state.PauseTiming();
    f.Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillLayer4096)->Args({100, 0})->Args({30, 0})->Args({100, 30})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
