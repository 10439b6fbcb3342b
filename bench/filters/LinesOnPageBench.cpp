// Concentration, speed and burst lines applied to the nine-layer comic page
// (bench/fileformats/ComicPage.h, 4299 x 6071) as the filter's OK does it:
// the lines drawn at full quality into a coverage image of the canvas, that
// pasted in the foreground colour into the current 32-bit layer with its
// undo record, and the layer's caches and the view refreshed over the pasted
// rectangle. The dialogs' start values and one fixed seed; the lines around
// the middle of the page. Arguments: kind (0 concentration, 1 speed, 2 burst)
// and threaded (1) or one thread (0). The counters split the time: draw,
// paste and refresh, in milliseconds of the last iteration.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "bench/fileformats/ComicPageDocument.h"
#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "edit/EditFrame.h"
#include "filters/engine/ConcentLine.h"
#include "filters/engine/RyusenLine.h"
#include "filters/engine/UniLine.h"
#include "foundation/MultiThread.h"
#include "image/Random.h"
#include "view/MangaView.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

struct TPage {
  std::unique_ptr<reru::CMangaEngine> engine = tvbench::PageDocument(false);
  reru::CMangaView view;
  reru::CMangaUndo undo;
  TPage() {
    view.SetEngine(engine.get());
    // The first colour layer, above the inks and tones.
    engine->SetCurrentLayer(5);
  }
};

TPage& Page() {
  static TPage page;
  return page;
}

template <class T>
void StartValues(T& g, double length) {
  g.length = length;
  g.width = 33 * 0.25;
  g.density = 25 / 100.0;
  g.lengthRandom = 20 / 100.0;
  g.densityRandom = 20 / 100.0;
  g.widthRandom = 0;
  g.SetHighQuality(true);
}

void DrawKind(int kind, reru::CImageTile8& coverage) {
  reru::NRECT area(0, 0, coverage.Width(), coverage.Height());
  const double cx = coverage.Width() / 2, cy = coverage.Height() / 2;
  reru::srand(20261214);
  if (kind == 0) {
    reru::CConcentLine g;
    StartValues(g, 0.5);
    g.Draw8(coverage, area, 1.0, cx, cy, 255);
  } else if (kind == 1) {
    reru::CRyusenLine g;
    StartValues(g, 0.75);
    g.angle = std::numbers::pi / 2;
    g.Draw8(coverage, area, 1.0, 255);
  } else {
    reru::CUniLine g;
    StartValues(g, 0.5);
    g.Draw8(coverage, area, 1.0, cx, cy, 255);
  }
}

void BM_LinesOnPage(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const bool threaded = state.range(1) != 0;
  TPage& page = Page();
  reru::SetMultiThread(threaded);
  double draw = 0, paste = 0, refresh = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    reru::CImageTile8 coverage;
    coverage.Resize(page.engine->GetWidth(), page.engine->GetHeight());
    DrawKind(kind, coverage);
    draw = Ms(t0);
    t0 = Clock::now();
    const reru::NRECT pasted =
        reru::PasteMask32(0xFF000000u, coverage, page.engine.get(), &page.undo, "Filter (Line)");
    paste = Ms(t0);
    t0 = Clock::now();
    reru::RefreshLayerRect(&page.view, page.engine->GetCurrentLayer(), pasted);
    refresh = Ms(t0);
    state.PauseTiming();
    page.undo.Clear();
    state.ResumeTiming();
  }
  reru::SetMultiThread(true);
  state.counters["draw_ms"] = draw;
  state.counters["paste_ms"] = paste;
  state.counters["refresh_ms"] = refresh;
  static const char* const kNames[] = {"concentration", "speed", "burst"};
  state.SetLabel(std::string(kNames[kind]) + (threaded ? ", threaded" : ", one thread"));
}
BENCHMARK(BM_LinesOnPage)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
