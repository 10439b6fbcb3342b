// Saving and opening the comic page as a real document: 9 layers of a CMangaEngine (the tones with
// circle screens) through SaveTvp and LoadTvpFile. Arguments: compression (0 snappy, 1 zlib) and
// tiles coded on the worker pool (1) or serially (0). Counters: raw pixel MB/s, the .tvp's size,
// and the parts of one save or open in milliseconds: the thumbnail, the description (building
// and printing, or reading and parsing, the XML) and the pixels (tile streams written; read from
// the file, decoded, and the layers' derived images rebuilt).

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/fileformats/ComicPageDocument.h"
#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "fileformats/native/DescriptionXml.h"
#include "fileformats/native/DocumentSteps.h"
#include "fileformats/native/LayerPixels.h"
#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/ChunkPack.h"
#include "foundation/MultiThread.h"
#include "image/Image32.h"

namespace {

using namespace reru;
using tvbench::ScratchFolder;

// Benchmark slots of the reader: pixel decoding, the rebuild of derived images and the reading
// of pixel chunks. Each read starts them from zero.
constexpr int kBenchDecode = 50;
constexpr int kBenchRefresh = 51;
constexpr int kBenchRead = 52;

std::unique_ptr<CMangaEngine> PageDocument() { return tvbench::PageDocument(true); }

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void CommonCounters(benchmark::State& state, const ScratchFolder& dir) {
  state.counters["raw_MB/s"] = benchmark::Counter(tvbench::ThePage().rawBytes / 1e6 *
                                                      double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.counters["tvp_MB"] = double(std::filesystem::file_size(dir.P("page.tvp"))) / 1e6;
}

void BM_SaveDocument(benchmark::State& state) {
  static std::unique_ptr<CMangaEngine> engine = PageDocument();
  CTVRSaveOption options;
  options.compression = static_cast<std::uint8_t>(state.range(0));
  SetMultiThread(state.range(1) != 0);
  ScratchFolder dir;
  for (auto _ : state) {
    if (!SaveTvp(*engine, dir.W("page.tvp"), options)) state.SkipWithError("save failed");
  }
  CommonCounters(state, dir);

  // The parts, once more each, apart from the timed saves.
  auto start = std::chrono::steady_clock::now();
  CImage32 thumb;
  thumb.Resize(181, 256);
  RenderThumbnail(*engine, thumb);
  CPackerEncode scratch;
  scratch.Open(dir.W("parts.tvrbin"));
  scratch.AddChunk(thumb.GetLine(0, 0), std::size_t(181) * 256 * 4, "thumb", kPackMethodZlib);
  const double thumbnailMs = MsSince(start);
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < engine->GetLayers().Count(); ++i) {
    WriteLayerPixels(scratch, kBinTypeTiles, "layer" + std::to_string(i) + "img", *engine->GetLayer(i), options);
  }
  const double pixelMs = MsSince(start);
  scratch.Close();
  CTVRSaveOption noPixels = options;
  noPixels.writePixels = 0;
  start = std::chrono::steady_clock::now();
  SaveTvr(*engine, dir.W("parts.tvr"), noPixels);
  state.counters["thumb_ms"] = thumbnailMs;
  state.counters["xml_ms"] = MsSince(start) - thumbnailMs;
  state.counters["pixels_ms"] = pixelMs;
}

void BM_OpenDocument(benchmark::State& state) {
  ScratchFolder dir;
  {
    std::unique_ptr<CMangaEngine> engine = PageDocument();
    CTVRSaveOption options;
    options.compression = static_cast<std::uint8_t>(state.range(0));
    SetMultiThread(true);
    if (!SaveTvp(*engine, dir.W("page.tvp"), options)) {
      state.SkipWithError("save failed");
      return;
    }
  }
  SetMultiThread(state.range(1) != 0);
  const CMangaBench& bench = CMangaBench::GetInstance();
  double readMs = 0, decodeMs = 0, refreshMs = 0;
  for (auto _ : state) {
    auto engine = std::make_unique<CMangaEngine>(nullptr, nullptr);
    CTVROpenInfo info;
    if (!LoadTvpFile(*engine, dir.W("page.tvp"), nullptr, info, nullptr)) state.SkipWithError("open failed");
    state.PauseTiming();  // freeing the document is not part of opening it
    readMs += bench.Elapsed(kBenchRead);
    decodeMs += bench.Elapsed(kBenchDecode);
    refreshMs += bench.Elapsed(kBenchRefresh);
    engine.reset();
    state.ResumeTiming();
  }
  CommonCounters(state, dir);
  const double n = double(state.iterations());
  state.counters["read_ms"] = readMs / n;
  state.counters["decode_ms"] = decodeMs / n;
  state.counters["refresh_ms"] = refreshMs / n;

  auto start = std::chrono::steady_clock::now();
  std::string text;
  std::uint64_t offset = 0, end = 0;
  ReadTvpXmlText(dir.W("page.tvp"), text, offset, end);
  TiXmlDocument doc;
  ParseDescription(doc, text);
  state.counters["xml_ms"] = MsSince(start);
  start = std::chrono::steady_clock::now();
  CImage32 thumb;
  int w = 0, h = 0;
  LoadTvpThumbnail(thumb, dir.W("page.tvp"), w, h);
  state.counters["thumb_ms"] = MsSince(start);
}

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"zlib", "pooled"});
  for (int compression : {0, 1})
    for (int pooled : {0, 1}) b->Args({compression, pooled});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

BENCHMARK(BM_SaveDocument)->Apply(Args);
BENCHMARK(BM_OpenDocument)->Apply(Args);

}  // namespace
