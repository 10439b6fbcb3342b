// The pattern browser: loading a folder of large pictures (making every cache, then reading them
// back), and drawing a long list in each view mode at the palette's usual size.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileformats/export/PngWriter.h"
#include "panels/brush/PatternFiles.h"
#include "panels/brush/TextureView.h"
#include "forms/Application.h"
#include "platform/qt/QtServices.h"

// After the program's headers: Qt's keyword macros ("slots") would rename their members.
#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

namespace {

namespace fs = std::filesystem;

// The list mode draws names, which needs the application's fonts.
void EnsureApp() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  new TApplication(argc, argv);
  plat::InstallQtServices();
}

constexpr int kPictures = 50;

// A folder of 50 pictures of 1024 x 768, made once.
const fs::path& PictureFolder() {
  static const fs::path folder = [] {
    const fs::path dir = fs::temp_directory_path() / ("tovrin-patternbench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    reru::CImage32 picture(1024, 768);
    for (int y = 0; y < 768; ++y) {
      for (int x = 0; x < 1024; ++x) picture.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>((x ^ y) * 2654435761u >> 8 & 0xFFFFFF));
    }
    for (int i = 0; i < kPictures; ++i) {
      reru::WritePngImage((dir / ("p" + std::to_string(100 + i) + ".png")).wstring(), picture, nullptr);
    }
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("tovrin-patternbench-" + std::to_string(::getpid()))); });
    return dir;
  }();
  return folder;
}

void LoadFolder(const std::wstring& folder, std::vector<reru::CTextureInfo>& entries) {
  const std::vector<std::wstring> names = reru::ListPatternFiles(folder);
  entries.clear();
  entries.reserve(names.size());
  for (const std::wstring& name : names) {
    entries.emplace_back();
    reru::LoadPatternEntry(folder, name, entries.back());
  }
}

void ClearCaches(const fs::path& dir) {
  fs::remove_all(dir / "thumb");
  fs::remove_all(dir / "loop");
  fs::create_directories(dir / "thumb");
  fs::create_directories(dir / "loop");
}

void BM_LoadPatternFolderMakingCaches(benchmark::State& state) {
  const fs::path& dir = PictureFolder();
  const std::wstring folder = dir.wstring() + L"/";
  std::vector<reru::CTextureInfo> entries;
  for (auto _ : state) {
    state.PauseTiming();
    ClearCaches(dir);
    state.ResumeTiming();
    LoadFolder(folder, entries);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_LoadPatternFolderMakingCaches)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadPatternFolderFromCaches(benchmark::State& state) {
  const fs::path& dir = PictureFolder();
  const std::wstring folder = dir.wstring() + L"/";
  ClearCaches(dir);
  std::vector<reru::CTextureInfo> entries;
  LoadFolder(folder, entries);
  for (auto _ : state) {
    LoadFolder(folder, entries);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_LoadPatternFolderFromCaches)->Unit(benchmark::kMillisecond);

// 300 entries drawn at 158 x 370 (the list area of a palette of its default width, made taller),
// scrolled to the top, with one selected and one hovered.
void BM_DrawPatternList(benchmark::State& state) {
  EnsureApp();
  std::vector<reru::CTextureInfo> entries(300);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    reru::CTextureInfo& e = entries[i];
    e.Name = L"pattern " + std::to_wstring(i) + L".png";
    e.Thumbnail.Resize(50, 50);
    e.Thumbnail.Fill(0xC0336699u + static_cast<std::uint32_t>(i));
    e.LoopImage.Resize(256, 128);
    e.LoopImage.Fill(0xFF996633u);
    e.MakeSmallImages();
  }
  reru::CMangaTextureView view;
  view.Init(nullptr, 90, &entries);
  view.SetMode(static_cast<int>(state.range(0)));
  view.Resize(158, 370, 153, 62);
  view.Select(4);
  view.SetHover(5);
  for (auto _ : state) {
    view.Draw();
    benchmark::DoNotOptimize(view.ListImage().Pixels());
  }
}
BENCHMARK(BM_DrawPatternList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
