// Auto-save over the comic page (4299 x 6071, 9 layers): one whole pass of Steps as the main
// window's timer runs them, then the join into the container. Each Step runs on the UI thread in
// a tick of the ants timer, so the longest Step is how long the program can keep input waiting.
// Counters in milliseconds: longest_step (wall time of the slowest Step of any pass) with its
// thread CPU time longest_step_cpu (which a loaded machine does not inflate), longest_layer (the
// slowest layer Step), and per pass description (the last Step), pass (all Steps) and merge
// (PackAutoSave).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>

#include "bench/fileformats/ComicPage.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "fileformats/native/AutoSave.h"
#include "platform/Clock.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The page as a document: the two inks at the bottom, then the tones, then the colours.
void FillDocument(reru::CMangaEngine& engine) {
  const tvbench::Page& page = tvbench::ThePage();
  engine.NewDocument(tvbench::kWidth, tvbench::kHeight, reru::CMangaLayer::k1bpp);
  engine.GetLayer(0)->GetTile1().Copy(*page.inks[0]);
  int index = 0;
  for (std::size_t i = 1; i < page.inks.size(); ++i) engine.AddLayer1(index, false)->GetTile1().Copy(*page.inks[i]);
  for (const auto& tone : page.tones) engine.AddLayer8(index, false, 0)->GetTile8().Copy(*tone);
  for (const auto& colour : page.colours) engine.AddLayer32(index, false)->GetTile32().Copy(*colour);
  engine.SetModified();
}

void BM_AutoSavePass(benchmark::State& state) {
  tvbench::ScratchFolder dir;
  reru::CMangaEngine engine(nullptr, nullptr);
  FillDocument(engine);
  reru::CMangaUndo undo;
  // The program's clock, moved past the quiet minute before every pass.
  std::uint32_t shift = 0;
  const Clock::time_point start = Clock::now();
  plat::InstallTickSource([&] {
    return static_cast<std::uint32_t>(Ms(Clock::now() - start)) + shift;
  });
  reru::CMangaAutoSave autoSave;
  double longest = 0, longestCpu = 0, longestLayer = 0, description = 0, pass = 0, merge = 0;
  bool ok = true;
  for (auto _ : state) {
    undo.PushResolution(350, 350, "dpi");
    autoSave.IsDue(engine, undo);  // the change is noticed here
    shift += 70000;
    double total = 0;
    for (;;) {
      const Clock::time_point t0 = Clock::now();
      const double c0 = ThreadCpuMs();
      const int s = autoSave.Step(engine, undo, dir.W("auto_save.tvr"), dir.W("auto_save.tvrbin"), 0);
      const double d = Ms(Clock::now() - t0);
      const double cpu = ThreadCpuMs() - c0;
      total += d;
      if (d > longest) {
        longest = d;
        longestCpu = cpu;
      }
      if (s == reru::CMangaAutoSave::kLayerWritten) longestLayer = std::max(longestLayer, d);
      if (s == reru::CMangaAutoSave::kPassComplete) description += d;
      if (s != reru::CMangaAutoSave::kPassBegun && s != reru::CMangaAutoSave::kLayerWritten) {
        ok = ok && s == reru::CMangaAutoSave::kPassComplete;
        break;
      }
    }
    const Clock::time_point t = Clock::now();
    ok = reru::PackAutoSave(dir.W("auto_save.tvr"), dir.W("auto_save.tvrbin"), dir.W("auto_save.tvp")) && ok;
    merge += Ms(Clock::now() - t);
    pass += total;
  }
  plat::InstallTickSource(nullptr);
  if (!ok) state.SkipWithError("a pass did not complete");
  const double n = static_cast<double>(state.iterations());
  state.counters["longest_step"] = longest;
  state.counters["longest_step_cpu"] = longestCpu;
  state.counters["longest_layer"] = longestLayer;
  state.counters["description"] = description / n;
  state.counters["pass"] = pass / n;
  state.counters["merge"] = merge / n;
}
BENCHMARK(BM_AutoSavePass)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
