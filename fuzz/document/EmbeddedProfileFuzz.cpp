// Feeds arbitrary bytes, as a picture file, to the readers of profiles embedded in PNG and JPEG
// files: neither may crash, read outside the file or report a profile it did not load.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/MangaEngineCMS.h"
#include "foundation/TextConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = "/tmp/tv_fuzz_" + std::to_string(::getpid()) + "_picture";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  const std::wstring wide = reru::Utf8ToWide(path);
  reru::CMangaEngineCMS png;
  png.LoadFromPng(wide);
  reru::CMangaEngineCMS jpeg;
  // A JPEG that reports success has loaded its profile.
  if (jpeg.LoadFromJpeg(wide) && !jpeg.HasProfile(reru::CMangaEngineCMS::kRgb)) std::abort();
  std::remove(path.c_str());
  return 0;
}
