// The depth a pattern file is pasted at, and the tiled source of what it read, over arbitrary
// bytes as a BMP, a PSD or another picture. However damaged the file is, the depth is 1, 8 or 32, a
// 1- or 8-bit result comes with a picture, and its tiled source is the picture repeated by its
// factor.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "image/ImageBase.h"
#include "panels/brush/PatternPasteSource.h"

TV_FUZZ_TARGET(PatternSource) {
  const std::uint64_t limit = reru::ImageAllocLimit();
  reru::SetImageAllocLimit(std::min<std::uint64_t>(limit, std::uint64_t(256) << 20));
  tvfuzz::FuzzInput in(data, size);
  static const char* const kNames[] = {"p.bmp", "p.psd", "p.PSD", "p.png"};
  const std::string name = kNames[in.Byte() % 4];
  const std::string bytes = in.Rest();
  const std::filesystem::path folder = tvfuzz::ScratchPath("source");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  tvfuzz::WriteFileBytes(folder / name, bytes);

  reru::CImage1 one;
  reru::CImage8 eight;
  const int depth = reru::PatternSourceDepth(reru::Utf8ToWide((folder / name).string()), one, eight);
  TV_FUZZ_CHECK(depth == 1 || depth == 8 || depth == 32);
  if (depth == 1) {
    TV_FUZZ_CHECK(one.Width() > 0 && one.Height() > 0);
    reru::CImageTile1 tiled;
    if (reru::BuildTiledSource(tiled, one)) {
      const int a = reru::TiledSourceFactor(one.Width(), one.Height());
      TV_FUZZ_CHECK(tiled.Width() == one.Width() * a && tiled.Height() == one.Height() * a);
    }
  }
  if (depth == 8) {
    TV_FUZZ_CHECK(eight.Width() > 0 && eight.Height() > 0);
    reru::CImageTile8 tiled;
    if (reru::BuildTiledSource(tiled, eight)) {
      const int a = reru::TiledSourceFactor(eight.Width(), eight.Height());
      TV_FUZZ_CHECK(tiled.Width() == eight.Width() * a && tiled.Height() == eight.Height() * a);
    }
  }
  reru::SetImageAllocLimit(limit);
}
