// The pattern browser's cache pictures over arbitrary bytes: the input is a cache file ("thumb/",
// "loop/" or both, by its first byte) beside a sound source picture, read as the list reads an
// entry it draws, at the program's own image limit. Whatever the cache claims, the entry shows
// pictures of the list's sizes, and a cache that was not taken is written again at its size.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "fileformats/export/PngWriter.h"
#include "fileformats/pictures/PngDecoder.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "image/Image32.h"
#include "panels/brush/PatternFiles.h"

namespace {

namespace fs = std::filesystem;

// The header's size of a PNG file, 0 x 0 when it is none.
void PngSize(const fs::path& path, std::uint32_t& width, std::uint32_t& height)
{
    reru::CPngDecoder png;
    const bool open = png.Open(reru::Utf8ToWide(path.string()));
    width = open ? png.Width() : 0;
    height = open ? png.Height() : 0;
}

} // namespace

TV_FUZZ_TARGET(PatternCache)
{
    tvfuzz::FuzzInput in(data, size);
    const int which = in.Byte() % 3; // 0 thumbnail, 1 loop, 2 both
    const std::string cache = in.Rest();

    const fs::path folder = tvfuzz::ScratchPath("cache");
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "thumb", ec);
    fs::create_directories(folder / "loop", ec);
    reru::CImage32 source(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            source.SetPixel(x, y, 0xFF000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 8));
    TV_FUZZ_CHECK(reru::WritePngImage(reru::Utf8ToWide((folder / "s.png").string()), source, true, nullptr));
    if (which != 1)
        tvfuzz::WriteFileBytes(folder / "thumb" / "s_png.png", cache);
    if (which != 0)
        tvfuzz::WriteFileBytes(folder / "loop" / "s_png.png", cache);

    reru::CTextureInfo entry;
    reru::LoadPatternEntry(reru::Utf8ToWide(folder.string()) + L"/", L"s.png", entry);
    TV_FUZZ_CHECK(entry.Loaded);
    TV_FUZZ_CHECK(entry.Thumbnail.Width() == 50 && entry.Thumbnail.Height() == 50);
    TV_FUZZ_CHECK(entry.LoopImage.Width() == 256 && entry.LoopImage.Height() == 128);
    TV_FUZZ_CHECK(entry.SmallThumbnail.Width() == 25 && entry.SmallLoop.Width() == 25);
    // Taken or made again, each cache file now holds a picture of its size.
    std::uint32_t w = 0, h = 0;
    PngSize(folder / "thumb" / "s_png.png", w, h);
    TV_FUZZ_CHECK(w == 50 && h == 50);
    PngSize(folder / "loop" / "s_png.png", w, h);
    TV_FUZZ_CHECK(w == 256 && h == 128);
}
