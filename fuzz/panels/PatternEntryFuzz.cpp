// One entry of a pattern folder over arbitrary bytes: the source picture (its kind picked by the
// first byte) and, when the input asks, its thumbnail and loop cache files. However damaged they
// are, the entry comes out with pictures of the sizes the list draws, and a cache is only written
// when the source could be read.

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
#include "panels/brush/PatternFiles.h"

TV_FUZZ_TARGET(PatternEntry) {
  // A damaged size meets this limit before the fuzzer's memory bound; the limit is put back after.
  const std::uint64_t limit = reru::ImageAllocLimit();
  reru::SetImageAllocLimit(std::min<std::uint64_t>(limit, std::uint64_t(256) << 20));
  tvfuzz::FuzzInput in(data, size);
  const auto& kinds = reru::PatternExtensions();
  const std::wstring extension = kinds[in.Byte() % kinds.size()];
  const bool withThumb = in.Flag();
  const bool withLoop = in.Flag();
  const std::string source = in.Bytes(in.U16());
  const std::string thumb = in.Bytes(in.U16());
  const std::string loop = in.Rest();

  const std::filesystem::path folder = tvfuzz::ScratchPath("entry");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder / "thumb", ec);
  std::filesystem::create_directories(folder / "loop", ec);
  const std::wstring name = L"p" + extension;
  const std::wstring cache = reru::PatternCacheName(name);
  const std::string cacheName = reru::WideToUtf8(cache);
  tvfuzz::WriteFileBytes(folder / reru::WideToUtf8(name), source);
  if (withThumb) tvfuzz::WriteFileBytes(folder / "thumb" / cacheName, thumb);
  if (withLoop) tvfuzz::WriteFileBytes(folder / "loop" / cacheName, loop);

  reru::CTextureInfo entry;
  reru::LoadPatternEntry(reru::Utf8ToWide(folder.string()) + L"/", name, entry);
  reru::SetImageAllocLimit(limit);

  TV_FUZZ_CHECK(entry.Name == name);
  const bool thumbMade = entry.Thumbnail.Width() == 50 && entry.Thumbnail.Height() == 50;
  const bool loopMade = entry.LoopImage.Width() == 256 && entry.LoopImage.Height() == 128;
  TV_FUZZ_CHECK(thumbMade || (entry.Thumbnail.Width() == 1 && entry.Thumbnail.Height() == 1));
  TV_FUZZ_CHECK(loopMade || (entry.LoopImage.Width() == 1 && entry.LoopImage.Height() == 1));
  TV_FUZZ_CHECK(entry.SmallThumbnail.Width() == 25 && entry.SmallThumbnail.Height() == 25);
  TV_FUZZ_CHECK(entry.SmallLoop.Width() == 25 && entry.SmallLoop.Height() == 25);
  // No cache appears for a picture that shows nothing.
  if (!thumbMade) TV_FUZZ_CHECK(withThumb || !std::filesystem::exists(folder / "thumb" / cacheName));
  if (!loopMade) TV_FUZZ_CHECK(withLoop || !std::filesystem::exists(folder / "loop" / cacheName));
  // A cache that was not given is written beside a picture that shows.
  if (thumbMade && !withThumb) TV_FUZZ_CHECK(std::filesystem::exists(folder / "thumb" / cacheName));
  if (loopMade && !withLoop) TV_FUZZ_CHECK(std::filesystem::exists(folder / "loop" / cacheName));
}
