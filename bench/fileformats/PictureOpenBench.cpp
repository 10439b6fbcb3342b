// Peak memory of opening a picture of the comic page's size (4299 x 6071, colour) as a new
// document, PNG, JPEG and interlaced PNG, the way the open path goes now and the way it went
// before. Each open runs in a child process whose peak
// resident memory is measured from the moment it starts: the counter peak_MB is that growth, the
// document itself (about 104 MB of pixels, less where tiles are blank) included.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/fileformats/ComicPage.h"
#include "document/MangaEngine.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "foundation/TextConvert.h"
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

// The picture as an interlaced RGB PNG, written by libpng itself.
bool WriteInterlacedPng(const std::wstring& path, const CImage32& image) {
  std::FILE* f = std::fopen(WideToUtf8(path).c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png != nullptr && info != nullptr;
  std::vector<uint8_t> rows;
  if (ok && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(image.Width()), png_uint_32(image.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    std::vector<uint8_t> row(size_t(image.Width()) * 3);
    for (int pass = 0; pass < passes; ++pass)
      for (int y = 0; y < image.Height(); ++y) {
        const uint32_t* in = image.PixelAtUnchecked(0, y);
        for (int x = 0; x < image.Width(); ++x) {
          row[size_t(x) * 3] = uint8_t(in[x] >> 16);
          row[size_t(x) * 3 + 1] = uint8_t(in[x] >> 8);
          row[size_t(x) * 3 + 2] = uint8_t(in[x]);
        }
        png_write_row(png, row.data());
      }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return std::fclose(f) == 0 && ok;
}

// The way an interlaced PNG was read before: libpng's interlace handling into one whole decoded
// picture, then row by row into the tiles.
bool ReadInterlacedWhole(const std::wstring& path, CImageTile32& tiles) {
  std::FILE* f = std::fopen(WideToUtf8(path).c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png != nullptr && info != nullptr;
  std::vector<uint8_t> whole;
  std::vector<uint8_t*> pointers;
  if (ok && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int w = int(png_get_image_width(png, info));
    const int h = int(png_get_image_height(png, info));
    const size_t rowBytes = png_get_rowbytes(png, info);
    whole.resize(rowBytes * size_t(h));
    for (int y = 0; y < h; ++y) pointers.push_back(whole.data() + rowBytes * size_t(y));
    png_read_image(png, pointers.data());
    ok = tiles.Resize(w, h);
    std::vector<uint32_t> row(size_t(tiles.LineBytes()) / 4);
    for (int y = 0; ok && y < h; ++y) {
      const uint8_t* in = pointers[size_t(y)];
      for (int x = 0; x < w; ++x, in += 3)
        row[size_t(x)] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
      tiles.WriteLineFrom(row.data(), 0, y, w);
    }
  } else {
    ok = false;
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(f);
  return ok;
}

// Route 1 is the open path as File > Open runs it: JPEG and PNG rows straight into tiles, which
// move into the new document. Route 0 is the way it went before: a JPEG into one contiguous
// picture, a PNG into tiles, either then copied into the document, so that both were held at
// once; an interlaced PNG was decoded whole first (kind 2).
bool OpenAsDocument(const std::wstring& path, int kind, int route) {
  const bool jpeg = kind == 1;
  CMangaEngine engine(nullptr, nullptr);
  if (route == 0 && kind == 2) {
    CImageTile32 tiles;
    return ReadInterlacedWhole(path, tiles) && engine.NewFromTile32(tiles);
  }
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
double ChildPeakMb(const std::wstring& path, int kind, int route) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // The worker pool's threads are not in the child.
    SetMultiThread(false);
    const long start = HighWaterKb(true);
    const bool ok = OpenAsDocument(path, kind, route);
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
  const int kind = int(state.range(0));
  const int route = int(state.range(1));
  ScratchFolder dir;
  const std::wstring path = dir.W(kind == 1 ? "page.jpg" : "page.png");
  const bool written = kind == 1   ? SaveJpeg(&PagePicture(), path, 90)
                       : kind == 2 ? WriteInterlacedPng(path, PagePicture())
                                   : WritePngImage(path, PagePicture(), nullptr);
  if (!written) {
    state.SkipWithError("could not write the picture");
    return;
  }
  double peak = 0;
  for (auto _ : state) {
    peak = ChildPeakMb(path, kind, route);
    if (peak < 0) state.SkipWithError("open failed");
  }
  state.counters["peak_MB"] = peak;
}

}  // namespace

BENCHMARK(BM_OpenPicturePeak)
    // kind: 0 PNG, 1 JPEG, 2 interlaced PNG.
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"kind", "route"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
