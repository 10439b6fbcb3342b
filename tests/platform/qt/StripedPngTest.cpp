// The clipboard's PNG files made in strips on several threads: libpng (and ImageMagick where it is
// installed) reads each back as the bitmap it was made from, pixel for pixel, at sizes that cut
// strips anywhere, and the bytes do not depend on how many threads made them.

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>

#include "platform/qt/StripedPng.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// A packed bitmap as the program's copies make them: 32-bit pixels (blue, green, red, straight
// alpha) or 1- and 8-bit rows through a table of `entries` colours; rows bottom first, or top
// first with `topDown`. Smooth runs, noise and every alpha from 0 to 255 in turn, so that every
// filter wins somewhere.
struct Bitmap {
  int bits = 32;
  int width = 0;
  int height = 0;
  bool topDown = false;
  int entries = 0;
  Bytes dib;

  std::size_t Stride() const { return ((std::size_t(width) * std::size_t(bits) + 31) / 32) * 4; }
  std::size_t PixelsAt() const { return 40 + 4 * std::size_t(entries); }
  const std::uint8_t* Row(int y) const {
    return dib.data() + PixelsAt() + std::size_t(topDown ? y : height - 1 - y) * Stride();
  }
  // What the picture shows at (x, y) as red, green, blue and alpha; a table entry the bitmap
  // lacks is transparent with `tableAlpha`, else opaque black; the table's alpha is ignored
  // without it.
  std::uint32_t Rgba(int x, int y, bool tableAlpha) const {
    const std::uint8_t* row = Row(y);
    if (bits == 32) {
      const std::uint8_t* p = row + 4 * x;
      return std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[3]) << 24;
    }
    const int index = bits == 8 ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1;
    if (index >= entries) return tableAlpha ? 0u : 0xFF000000u;
    const std::uint8_t* e = dib.data() + 40 + 4 * std::size_t(index);
    return std::uint32_t(e[2]) | std::uint32_t(e[1]) << 8 | std::uint32_t(e[0]) << 16 |
           std::uint32_t(tableAlpha ? e[3] : 255) << 24;
  }
};

Bitmap MakeBitmap(int bits, int width, int height, bool topDown, std::uint32_t seed) {
  Bitmap b;
  b.bits = bits;
  b.width = width;
  b.height = height;
  b.topDown = topDown;
  b.entries = bits == 8 ? 200 : bits == 1 ? 2 : 0;
  b.dib.assign(b.PixelsAt() + b.Stride() * std::size_t(height), 0);
  Put32(b.dib, 0, 40);
  Put32(b.dib, 4, std::uint32_t(width));
  Put32(b.dib, 8, std::uint32_t(topDown ? -height : height));
  b.dib[12] = 1;
  b.dib[14] = std::uint8_t(bits);
  Put32(b.dib, 32, std::uint32_t(b.entries));
  std::mt19937 rng(seed);
  for (int i = 0; i < b.entries; ++i) {
    // Blue, green, red, alpha; entry 0 transparent, as a layer's empty value.
    const std::uint32_t alpha = i == 0 ? 0 : i == 1 ? 255 : rng() & 0xFF;
    Put32(b.dib, 40 + 4 * std::size_t(i), (rng() & 0xFFFFFF) | alpha << 24);
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = b.dib.data() + b.PixelsAt() + std::size_t(y) * b.Stride();
    for (int x = 0; x < width; ++x) {
      const bool noise = (x / 16 + y / 8) % 3 == 0;
      if (bits == 32) {
        std::uint8_t* p = row + 4 * x;
        p[0] = std::uint8_t(noise ? rng() : std::uint32_t(x * 3 + y));
        p[1] = std::uint8_t(noise ? rng() : std::uint32_t(x + y * 5));
        p[2] = std::uint8_t(noise ? rng() : std::uint32_t(200 - x));
        p[3] = std::uint8_t((x + 7 * y) & 0xFF);
      } else if (bits == 8) {
        // Values past the table's entries too.
        row[x] = std::uint8_t(noise ? rng() : std::uint32_t(x / 4));
      } else if ((noise ? rng() & 1 : std::uint32_t((x / 3 + y) & 1)) != 0) {
        row[x / 8] = std::uint8_t(row[x / 8] | (0x80 >> (x % 8)));
      }
    }
    // Padding past the last pixel of a row is never shown.
    for (std::size_t i = (std::size_t(width) * std::size_t(bits) + 7) / 8; i < b.Stride(); ++i) row[i] = 0xA5;
    if (bits == 1 && width % 8 != 0) row[width / 8] = std::uint8_t(row[width / 8] | (0xFF >> (width % 8)));
  }
  return b;
}

// The PNG file read by libpng as red, green, blue and alpha bytes; empty when libpng refuses it.
Bytes ReadWithLibpng(const Bytes& png, int& width, int& height, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    error = image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGBA;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return {};
  }
  width = int(image.width);
  height = int(image.height);
  return pixels;
}

std::string Convert() {
  for (const char* name : {"magick", "convert"}) {
    const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return name;
  }
  return {};
}

// The PNG file read by ImageMagick as red, green, blue and alpha bytes; empty when it cannot. In a
// folder of its own: the test runs alone and in the shuffled whole run at the same time.
Bytes ReadWithImageMagick(const std::string& convert, const Bytes& png) {
  std::string pattern = (std::filesystem::temp_directory_path() / "striped-png-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  const std::filesystem::path dir = pattern;
  const std::filesystem::path in = dir / "in.png";
  const std::filesystem::path out = dir / "out.rgba";
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  const std::string command = convert + " '" + in.string() + "' -depth 8 'rgba:" + out.string() + "' 2>/dev/null";
  Bytes pixels;
  if (std::system(command.c_str()) == 0) {
    std::ifstream file(out, std::ios::binary);
    pixels.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove_all(dir);
  return pixels;
}

// The first pixel where the read picture differs from the bitmap, as text; empty when none does.
std::string FirstDifference(const Bitmap& b, bool tableAlpha, const Bytes& rgba) {
  if (rgba.size() != std::size_t(b.width) * std::size_t(b.height) * 4) return "a picture of " + std::to_string(rgba.size()) + " bytes";
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const std::uint8_t* p = rgba.data() + (std::size_t(y) * std::size_t(b.width) + std::size_t(x)) * 4;
      const std::uint32_t got = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                std::uint32_t(p[3]) << 24;
      const std::uint32_t want = b.Rgba(x, y, tableAlpha);
      if (got != want) {
        char text[96];
        std::snprintf(text, sizeof text, "at %d,%d: %08X where the bitmap has %08X", x, y, got, want);
        return text;
      }
    }
  return {};
}

TEST(StripedPng, ReadBackAsTheBitmapWhereverTheStripsEnd) {
  struct Case {
    const char* what;
    int bits, width, height;
    bool topDown;
    bool tableAlpha;
    int rowsPerStrip;
    int level;
  };
  const Case cases[] = {
      {"colour, strips of 3 rows, the last of 1", 32, 37, 7, false, false, 3, -1},
      {"colour, strips of 1 row", 32, 20, 5, false, false, 1, -1},
      {"colour, one strip taller than the picture", 32, 19, 4, false, false, 100, -1},
      {"colour, one row", 32, 33, 1, false, false, 0, -1},
      {"colour, one pixel", 32, 1, 1, false, false, 0, -1},
      {"colour, top row first, strips of 4", 32, 24, 10, true, false, 4, 6},
      {"colour at the fastest level, strips of 5", 32, 64, 23, false, false, 5, 1},
      {"colour without compression, strips of 2", 32, 9, 9, false, false, 2, 0},
      {"colour a page wide, the strips it picks", 32, 6094, 301, false, false, 0, -1},
      {"tone through its table, strips of 2", 8, 50, 9, false, true, 2, -1},
      {"tone, the table's alpha ignored", 8, 50, 9, false, false, 2, -1},
      {"line art 13 wide, strips of 4", 1, 13, 11, false, true, 4, -1},
      {"line art a page wide, the strips it picks", 1, 6094, 700, false, true, 0, -1},
  };
  const std::string convert = Convert();
  if (convert.empty()) std::printf("ImageMagick is not installed: the files are read with libpng alone\n");
  std::uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bitmap b = MakeBitmap(c.bits, c.width, c.height, c.topDown, seed++);
    Bytes first;
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      plat::StripedPngOptions options;
      options.rowsPerStrip = c.rowsPerStrip;
      options.threads = threads;
      options.level = c.level;
      const Bytes png = plat::StripedPngOfDib(b.dib.data(), b.dib.size(), c.tableAlpha, options);
      ASSERT_GT(png.size(), 33u);
      // The header: RGBA for colour, a palette of the bitmap's depth otherwise.
      EXPECT_EQ(int(png[24]), c.bits == 32 ? 8 : c.bits);
      EXPECT_EQ(int(png[25]), c.bits == 32 ? 6 : 3);
      if (threads == 1) {
        first = png;
      } else {
        EXPECT_TRUE(png == first) << "the bytes differ from those of one thread";
      }
      int width = 0, height = 0;
      std::string error;
      const Bytes read = ReadWithLibpng(png, width, height, error);
      ASSERT_FALSE(read.empty()) << "libpng: " << error;
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
      EXPECT_EQ(FirstDifference(b, c.tableAlpha, read), "");
    }
    if (!convert.empty()) {
      EXPECT_EQ(FirstDifference(b, c.tableAlpha, ReadWithImageMagick(convert, first)), "")
          << "ImageMagick";
    }
  }
}

// A page's PNG is cut into several strips by itself, each an IDAT chunk of its own.
TEST(StripedPng, APageGoesInSeveralStrips) {
  const Bitmap b = MakeBitmap(32, 2000, 1000, false, 7);
  const Bytes png = plat::StripedPngOfDib(b.dib.data(), b.dib.size(), false);
  int chunks = 0;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::size_t length = std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 |
                               std::size_t(png[at + 2]) << 8 | png[at + 3];
    if (std::string(reinterpret_cast<const char*>(png.data() + at + 4), 4) == "IDAT") ++chunks;
    at += 12 + length;
  }
  // 8001 filtered bytes a row, about 2 MB a strip.
  EXPECT_EQ(chunks, 4);
}

// Bitmaps of other kinds, damaged ones and a cancelled encoding give no file.
TEST(StripedPng, NothingForWhatItCannotWrite) {
  const Bitmap sound = MakeBitmap(32, 8, 4, false, 3);
  struct Case {
    const char* what;
    Bytes dib;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"a header alone, cut", Bytes(sound.dib.begin(), sound.dib.begin() + 30)});
  cases.push_back({"rows cut short", Bytes(sound.dib.begin(), sound.dib.end() - 1)});
  Bytes rle = sound.dib;
  rle[16] = 1;
  cases.push_back({"compressed", rle});
  Bytes four = sound.dib;
  four[14] = 4;
  cases.push_back({"4 bits a pixel", four});
  Bytes wide = sound.dib;
  Put32(wide, 4, 0x7FFFFFFF);
  cases.push_back({"wider than any layer", wide});
  Bytes table = MakeBitmap(8, 8, 4, false, 3).dib;
  Put32(table, 32, 257);
  cases.push_back({"a table of 257 colours", table});
  for (const Case& c : cases) {
    EXPECT_TRUE(plat::StripedPngOfDib(c.dib.data(), c.dib.size(), false).empty()) << c.what;
  }
  const std::atomic<bool> cancel{true};
  plat::StripedPngOptions options;
  options.cancel = &cancel;
  EXPECT_TRUE(plat::StripedPngOfDib(sound.dib.data(), sound.dib.size(), false, options).empty());
  EXPECT_FALSE(plat::StripedPngOfDib(sound.dib.data(), sound.dib.size(), false).empty());
}

}  // namespace
