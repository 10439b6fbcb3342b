// Exporting the nine-layer comic page as one picture, as File > Save As does for PNG and TIFF:
// the document composited strip by strip into a tiled image (the export flattening) and then
// written row by row through the picture writers, timed together and as parts. Also the .tvp
// save of the same page, whole and fast (no layer changed since the last save, so every pixel
// chunk is copied from the previous file). Counters: raw canvas MB/s (4 bytes a pixel), the
// file's size and, for the export, the share of the flattening.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/fileformats/ComicPage.h"
#include "document/MangaEngine.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/export/TiffWriter.h"
#include "fileformats/native/DocumentSteps.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvpFastSave.h"

namespace {

using namespace reru;
using tvbench::ScratchFolder;

constexpr double kCanvasBytes = double(tvbench::kWidth) * tvbench::kHeight * 4;

CMangaEngine& PageDocument() {
  static std::unique_ptr<CMangaEngine> engine = [] {
    const tvbench::Page& page = tvbench::ThePage();
    auto e = std::make_unique<CMangaEngine>(nullptr, nullptr);
    e->Reset(tvbench::kWidth, tvbench::kHeight);
    e->SetDpi(350);
    e->SetCheckerBG(false);
    for (const auto& ink : page.inks) AddLayerAbove(*e, CMangaLayer::k1bpp)->GetTile1().Copy(*ink);
    for (const auto& tone : page.tones) {
      CMangaLayer* layer = AddLayerAbove(*e, CMangaLayer::k8bpp);
      layer->GetTile8().Copy(*tone);
      ApplyLayerHalftone(*layer, 1, 60);
    }
    for (const auto& colour : page.colours) AddLayerAbove(*e, CMangaLayer::k32bpp)->GetTile32().Copy(*colour);
    e->SetCurrentLayer(0);
    return e;
  }();
  return *engine;
}

// The options of the export flattening over the document's background.
TRasterInfo ExportInfo(const CMangaEngine& engine) {
  TRasterInfo info;
  info.colorManage = true;
  info.background = engine.BgColor() | 0xFF000000u;
  return info;
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class TWrite>
void RunExport(benchmark::State& state, const char* name, TWrite write) {
  CMangaEngine& engine = PageDocument();
  ScratchFolder dir;
  double flattenMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CImageTile32 picture;
    picture.Resize(engine.GetWidth(), engine.GetHeight());
    engine.GetRaster()->Flatten32(picture, ExportInfo(engine), 0, engine.GetHeight(), nullptr);
    flattenMs += MsSince(start);
    if (!write(picture, dir.W(name))) state.SkipWithError("write failed");
  }
  state.counters["MB/s"] = benchmark::Counter(kCanvasBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["flatten_ms"] = flattenMs / double(state.iterations());
  state.counters["file_MB"] = double(std::filesystem::file_size(dir.P(name))) / 1e6;
}

void BM_ExportPagePng(benchmark::State& state) {
  RunExport(state, "page.png", [](const CImageTile32& p, const std::wstring& path) {
    return WritePngLayer(path, p, false, nullptr);
  });
}
BENCHMARK(BM_ExportPagePng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ExportPageTiff(benchmark::State& state) {
  RunExport(state, "page.tif", [](const CImageTile32& p, const std::wstring& path) {
    return WriteTiffLayer(p, path, 350, nullptr);
  });
}
BENCHMARK(BM_ExportPageTiff)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Whole save (0) and fast save with nothing changed (1).
void BM_SavePageTvp(benchmark::State& state) {
  CMangaEngine& engine = PageDocument();
  ScratchFolder dir;
  if (!SaveTvp(engine, dir.W("prev.tvp"), {})) state.SkipWithError("first save failed");
  engine.ClearLayerModifiedFlags();
  for (auto _ : state) {
    bool ok = false;
    if (state.range(0) == 0) {
      ok = SaveTvp(engine, dir.W("next.tvp"), {});
    } else {
      CTVRSaveFastInfo info;
      ok = SaveTvpFast(engine, info, dir.W("prev.tvp"), dir.W("t.tvr"), dir.W("t.tvrbin"), dir.W("next.tvp"));
    }
    if (!ok) state.SkipWithError("save failed");
  }
  state.counters["MB/s"] = benchmark::Counter(kCanvasBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MB"] = double(std::filesystem::file_size(dir.P("next.tvp"))) / 1e6;
}
BENCHMARK(BM_SavePageTvp)->Arg(0)->Arg(1)->ArgName("fast")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
