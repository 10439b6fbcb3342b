// Peak memory of opening a picture of the comic page's size (4299 x 6071, colour) as a new
// document, PNG and JPEG, the way the open path goes now and the way it went before. Each open runs in a child process whose peak
// resident memory is measured from the moment it starts: the counter peak_MB is that growth, the
// document itself (about 104 MB of pixels, less where tiles are blank) included.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/fileformats/ComicPage.h"
#include "document/MangaEngine.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "foundation/MultiThread.h"
#include "image/Image32.h"

namespace {

using namespace reru;
using tvbench::ScratchFolder;

// The page's first colour layer over white, as one picture.
const CImage32& PagePicture() {
  static const CImage32 picture = [] {
    CImage32 image(tvbench::kWidth, tvbench::kHeight);
    const CImageTile32& colour = *tvbench::ThePage().colours[0];
    for (int y = 0; y < tvbench::kHeight; ++y)
      for (int x = 0; x < tvbench::kWidth; ++x) {
        const uint32_t p = colour.GetPixel(x, y);
        const uint32_t a = p >> 24;
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16}) {
          const uint32_t c = (p >> shift) & 0xFF;
          out |= ((c * a + 255 * (255 - a)) / 255) << shift;
        }
        image.SetPixel(x, y, out);
      }
    return image;
  }();
  return picture;
}

// The resident high-water mark in kB (VmHWM), after resetting it to the current size when asked.
long HighWaterKb(bool reset) {
  if (reset) {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);
      std::fclose(f);
    }
  }
  long kb = -1;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
  }
  return kb;
}

// Route 1 is the open path as File > Open runs it: JPEG and PNG rows straight into tiles, which
// move into the new document. Route 0 is the way it went before: a JPEG into one contiguous
// picture, a PNG into tiles, either then copied into the document, so that both were held at
// once.
bool OpenAsDocument(const std::wstring& path, bool jpeg, int route) {
  CMangaEngine engine(nullptr, nullptr);
  if (route == 0 && jpeg) {
    CImage32 image;
    int dpi = 600;
    if (!LoadImageFile(image, path, L".jpg", dpi)) return false;
    return engine.NewFromImage32(image);
  }
  CImageTile32 tiles;
  if (jpeg) {
    if (!LoadJpeg(tiles, path, nullptr)) return false;
  } else {
    CPngDecoder png;
    if (!png.Open(path) || !ReadPngImage(png, tiles, nullptr)) return false;
  }
  return route == 0 ? engine.NewFromTile32(tiles) : engine.NewTakingTiles(tiles);
}

// The growth of peak memory, in MB, of one open in a child process; negative on failure.
double ChildPeakMb(const std::wstring& path, bool jpeg, int route) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // The worker pool's threads are not in the child.
    SetMultiThread(false);
    const long start = HighWaterKb(true);
    const bool ok = OpenAsDocument(path, jpeg, route);
    const long peak = HighWaterKb(false);
    const double mb = ok && start >= 0 && peak >= 0 ? double(peak - start) / 1024.0 : -1;
    (void)!::write(fds[1], &mb, sizeof mb);
    ::_exit(0);
  }
  ::close(fds[1]);
  double mb = -1;
  if (pid < 0 || ::read(fds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return mb;
}

void BM_OpenPicturePeak(benchmark::State& state) {
  const bool jpeg = state.range(0) == 1;
  const int route = int(state.range(1));
  ScratchFolder dir;
  const std::wstring path = dir.W(jpeg ? "page.jpg" : "page.png");
  const bool written = jpeg ? SaveJpeg(&PagePicture(), path, 90) : WritePngImage(path, PagePicture(), nullptr);
  if (!written) {
    state.SkipWithError("could not write the picture");
    return;
  }
  double peak = 0;
  for (auto _ : state) {
    peak = ChildPeakMb(path, jpeg, route);
    if (peak < 0) state.SkipWithError("open failed");
  }
  state.counters["peak_MB"] = peak;
}

}  // namespace

BENCHMARK(BM_OpenPicturePeak)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"jpeg", "route"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
