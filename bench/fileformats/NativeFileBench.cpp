// Saving and opening the pixels of a full comic page in the native container: a 4299 x 6071 page
// (B4 at 350 dpi) with 9 layers (2 one-bit inks, 3 eight-bit tones, 4 colour layers) painted
// with the image core's dabs, fills and gradients along seeded strokes, leaving the margins
// empty. Each iteration writes every layer's tile stream into a pack, joins the pack and a
// description into a .tvp, and (read) takes the description and every pixel chunk back out into
// fresh images. Arguments: compression (0 snappy, 1 zlib) and tiles coded on the worker pool
// (1) or serially (0). Counters: raw pixel MB/s and the .tvp's size.

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/fileformats/ComicPage.h"
#include "fileformats/native/TileStream.h"
#include "fileformats/native/TvpContainer.h"
#include "foundation/ChunkPack.h"
#include "foundation/MultiThread.h"

namespace {

using tvbench::kHeight;
using tvbench::kWidth;
using tvbench::Page;
using tvbench::ScratchFolder;
using tvbench::ThePage;

std::string LayerName(int i) { return "layer" + std::to_string(i) + "img"; }

template <class TTile>
bool StreamLayer(reru::CPackerEncode& pack, const TTile& image, int index, std::uint8_t compression,
                 bool (*write)(const TTile&, reru::CFileSeek&, std::uint8_t)) {
  std::uint64_t at = 0;
  reru::CFileSeek& stream = pack.ReserveHeader(at);
  const std::uint64_t start = stream.GetByteCount();
  const bool ok = write(image, stream, compression);
  return pack.FinishChunk(at, stream.GetByteCount() - start, LayerName(index)) && ok;
}

// The pack, the description and the joined .tvp; false when anything failed.
bool SavePage(const Page& page, const ScratchFolder& dir, std::uint8_t compression) {
  reru::CPackerEncode pack;
  if (!pack.Open(dir.W("page.tvrbin"))) return false;
  TiXmlDocument doc;
  doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
  TiXmlElement root("Tovrin");
  TiXmlElement layers("Layers");
  bool ok = true;
  int index = 0;
  auto add = [&](const char* type) {
    TiXmlElement layer("Layer");
    layer.SetAttribute("type", type);
    layer.SetAttribute("binType", "2");
    layer.SetAttribute("bin", LayerName(index).c_str());
    layers.InsertEndChild(layer);
    ++index;
  };
  for (const auto& ink : page.inks) {
    ok = StreamLayer(pack, *ink, index, compression, reru::WriteTiles1) && ok;
    add("1bpp");
  }
  for (const auto& tone : page.tones) {
    ok = StreamLayer(pack, *tone, index, compression, reru::WriteTiles8) && ok;
    add("8bpp");
  }
  for (const auto& colour : page.colours) {
    ok = StreamLayer(pack, *colour, index, compression, reru::WriteTiles32) && ok;
    add("32bpp");
  }
  ok = pack.Close() && ok;
  root.InsertEndChild(layers);
  doc.InsertEndChild(root);
  ok = doc.SaveFile(dir.P("page.tvr").c_str()) && ok;
  return ok && reru::PackTvp(dir.W("page.tvr"), dir.W("page.tvrbin"), dir.W("page.tvp"));
}

template <class TTile>
bool LoadLayer(reru::CPackerDecode& pack, int index, TTile& image,
               bool (*read)(TTile&, const std::uint8_t*, std::uint64_t)) {
  reru::TPackerHeader header;
  std::uint8_t* data = nullptr;
  bool ok = image.Resize(kWidth, kHeight) && pack.ReadChunk(LayerName(index), header, data);
  ok = ok && read(image, data, header.rawSize);
  std::free(data);
  return ok;
}

bool LoadPage(const ScratchFolder& dir) {
  std::string text;
  std::uint64_t offset = 0, end = 0;
  if (!reru::ReadTvpXmlText(dir.W("page.tvp"), text, offset, end)) return false;
  TiXmlDocument doc;
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (doc.Error()) return false;
  reru::CPackerDecode pack;
  pack.SetOffset(offset);
  if (!pack.Open(dir.W("page.tvp")) || pack.GetFileSize() != end) return false;
  bool ok = true;
  int index = 0;
  for (int i = 0; i < 2; ++i) {
    reru::CImageTile1 ink;
    ok = LoadLayer(pack, index++, ink, reru::ReadTiles1) && ok;
  }
  for (int i = 0; i < 3; ++i) {
    reru::CImageTile8 tone;
    ok = LoadLayer(pack, index++, tone, reru::ReadTiles8) && ok;
  }
  for (int i = 0; i < 4; ++i) {
    reru::CImageTile32 colour;
    ok = LoadLayer(pack, index++, colour, reru::ReadTiles32) && ok;
  }
  return ok;
}

void Counters(benchmark::State& state, const Page& page, const ScratchFolder& dir) {
  state.counters["raw_MB/s"] = benchmark::Counter(page.rawBytes / 1e6 * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.counters["tvp_MB"] = double(std::filesystem::file_size(dir.P("page.tvp"))) / 1e6;
}

void BM_SaveTvpPixels(benchmark::State& state) {
  const Page& page = ThePage();
  const auto compression = static_cast<std::uint8_t>(state.range(0));
  reru::SetMultiThread(state.range(1) != 0);
  ScratchFolder dir;
  for (auto _ : state) {
    if (!SavePage(page, dir, compression)) state.SkipWithError("save failed");
  }
  Counters(state, page, dir);
}

void BM_OpenTvpPixels(benchmark::State& state) {
  const Page& page = ThePage();
  reru::SetMultiThread(state.range(1) != 0);
  ScratchFolder dir;
  if (!SavePage(page, dir, static_cast<std::uint8_t>(state.range(0)))) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!LoadPage(dir)) state.SkipWithError("open failed");
  }
  Counters(state, page, dir);
}

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"zlib", "pooled"});
  for (int compression : {0, 1})
    for (int pooled : {0, 1}) b->Args({compression, pooled});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

BENCHMARK(BM_SaveTvpPixels)->Apply(Args);
BENCHMARK(BM_OpenTvpPixels)->Apply(Args);

}  // namespace
