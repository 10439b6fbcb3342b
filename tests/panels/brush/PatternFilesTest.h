#pragma once
// Pictures and PNG read-back for the pattern browser's tests.

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileformats/export/PngWriter.h"
#include "image/Image32.h"
#include "tests/foundation/ZeroStream.h"

namespace pt {

// A picture whose pixel (x, y) is opaque with red x, green y and blue 7.
inline void Gradient(reru::CImage32& image, int width, int height) {
  image.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | 7));
    }
  }
}

inline bool WritePicture(const std::filesystem::path& path, int width, int height) {
  reru::CImage32 image;
  Gradient(image, width, height);
  return reru::WritePngImage(path.wstring(), image, true, nullptr);
}

// A 2 x 2 grey TIFF file, uncompressed: the smallest picture the TIFF reader takes.
inline std::string TinyTiff() {
  std::string b("II*\0\x08\0\0\0", 8);
  auto u16 = [&b](unsigned v) { b.push_back(char(v & 0xFF)); b.push_back(char(v >> 8)); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
  const unsigned tags[][3] = {{256, 3, 2}, {257, 3, 2}, {258, 3, 8},   {259, 3, 1}, {262, 3, 1},
                              {273, 4, 122}, {277, 3, 1}, {278, 3, 2}, {279, 4, 4}};
  u16(9);
  for (const auto& t : tags) {
    u16(t[0]);
    u16(t[1]);
    u32(1);
    if (t[1] == 3) {
      u16(t[2]);
      u16(0);
    } else {
      u32(t[2]);
    }
  }
  u32(0);
  b += std::string("\x20\x60\xA0\xE0", 4);
  return b;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A valid grey PNG of width x height black pixels, as small as deflate makes it (a 30000 x 30000
// picture is under a megabyte).
inline std::string BlankGreyPng(std::uint32_t width, std::uint32_t height) {
  const std::string stream = tvtest::ZlibZeros(std::uint64_t(width + 1) * height);  // a filter byte a row
  const auto be32 = [](std::string& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char(v >> shift & 0xFF));
  };
  std::string png("\x89PNG\r\n\x1a\n", 8);
  const auto chunk = [&](const char* type, const std::string& data) {
    be32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    be32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  };
  std::string header;
  be32(header, width);
  be32(header, height);
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, not interlaced
  chunk("IHDR", header);
  chunk("IDAT", stream);
  chunk("IEND", "");
  return png;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG file as libpng reads it: header, significant bits and rows of bytes.
struct Png {
  bool ok = false;
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  bool hasSbit = false;
  png_color_8 sbit{};
  std::vector<std::vector<std::uint8_t>> rows;
  // 0xAARRGGBB of an RGBA file's pixel.
  std::uint32_t Pixel(int x, int y) const {
    const std::uint8_t* p = &rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x) * 4];
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  }
};

// Everything libpng does happens here, so that its errors jump back to this one frame.
inline bool DecodePng(std::FILE* f, Png& d) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_get_IHDR(png, info, &d.width, &d.height, &d.depth, &d.colourType, nullptr, nullptr, nullptr);
  png_color_8p sbit = nullptr;
  d.hasSbit = png_get_sBIT(png, info, &sbit) != 0;
  if (sbit != nullptr) d.sbit = *sbit;
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  d.rows.assign(d.height, std::vector<std::uint8_t>(rowBytes));
  for (auto& row : d.rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

inline Png ReadPng(const std::filesystem::path& path) {
  Png d;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return d;
  d.ok = DecodePng(f, d);
  std::fclose(f);
  return d.ok ? d : Png{};
}

}  // namespace pt
