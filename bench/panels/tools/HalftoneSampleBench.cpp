// The halftone sample strip, which the halftone dialog draws again on every change of its
// controls (each key typed into the line box): the plain ramp and the ramp screened by dots and by
// lines, at the dialog's strip size.

#include <benchmark/benchmark.h>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaAlign.h"
#include "imaging/MangaSystem.h"
#include "image/Image32.h"
#include "panels/tools/HalftoneSample.h"

namespace {

void BM_HalftoneSample(benchmark::State& state) {
  reru::CMangaAlign align;
  reru::CMangaSystem system;
  reru::CMangaEngine engine(&align, &system);
  engine.NewDocument(256, 256, 2);
  int index = 0;
  reru::CMangaLayer* layer = engine.AddLayer8(index, false, 0);
  layer->SetHalftone(int(state.range(0)), 60, false);
  reru::CImage32 strip(220, 69);
  for (auto _ : state) {
    DrawHalftoneSample(strip, *layer);
    benchmark::DoNotOptimize(strip.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * 220 * 69);
}
// 0 plain ramp, 1 dots, 2 row lines.
BENCHMARK(BM_HalftoneSample)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
