// The pattern paste: building the tiled source and its mipmap from a picture, the fill of a
// 4096 x 4096 layer with the pattern workers of the filters, at full size and from a mipmap level
// with a hue shift, and the live canvas preview of a 4000 x 3000 layer in a 1200 x 900 view.

#include <benchmark/benchmark.h>

#include "filters/TextureFillWorkers.h"
#include "imaging/MangaSystem.h"
#include "panels/brush/PatternPaste.h"
#include "panels/brush/PatternPasteSource.h"
#include "panels/brush/PatternPreview.h"
#include "tests/edit/EditTestSupport.h"
#include "view/MangaViewInfo.h"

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

// view zoom percent, hue degrees, fast (1) or full (0): one preview as a setting changes, the
// filter preview's copy of the visible layer included.
void BM_PreviewPatternPaste(benchmark::State& state) {
  et::EditFixture f(4000, 3000);
  reru::CMangaLayer* layer = f.AddLayer(reru::CMangaLayer::k32bpp);
  layer->GetTile32().Fill(0xFFFFFFFFu);
  f.view.Resize(1200, 900);
  f.view.GetInfo()->SetZoom(static_cast<double>(state.range(0)) / 100.0);
  f.view.CenterCanvas();
  reru::CPatternPasteSource source;
  source.picture32.Resize(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) source.picture32.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
  source.BuildTiled(32);
  reru::TPasteSettings settings;
  settings.hue = static_cast<double>(state.range(1));
  settings.angle = 15;
  const bool fast = state.range(2) != 0;
  reru::CMangaSystem system;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        reru::DrawPatternPastePreview(f.view, source, settings, 2000, 1500, true, fast, system.GetDither()));
}
BENCHMARK(BM_PreviewPatternPaste)
    ->ArgNames({"zoom", "hue", "fast"})
    ->ArgsProduct({{100, 50}, {0, 30}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
