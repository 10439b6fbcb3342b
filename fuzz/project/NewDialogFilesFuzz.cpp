// Feeds arbitrary bytes, as a template document and as a colour profile, to what the new-image
// dialog reads: neither may crash, and what they give must fit the preview and the two kinds.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/TextConvert.h"
#include "image/Image32.h"
#include "project/NewWinFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = "/tmp/tv_fuzz_" + std::to_string(::getpid()) + "_new.tvp";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  const std::wstring wide = reru::Utf8ToWide(path);
  reru::CImage32 fitted(1, 1);
  int width = -7, height = -7;
  const bool read = ReadTemplatePreview(wide, 121, 153, fitted, width, height);
  if (fitted.Width() < 1 || fitted.Width() > 121 || fitted.Height() < 1 || fitted.Height() > 153)
    std::abort();
  if (!read && (width != -7 || height != -7)) std::abort();
  int kind = -1;
  std::wstring description;
  if (ReadProfileKind(wide, kind, description) && kind != 0 && kind != 1) std::abort();
  std::remove(path.c_str());
  return 0;
}
