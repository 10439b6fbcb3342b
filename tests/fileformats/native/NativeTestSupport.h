#pragma once
// Small fixtures for the native-format tests: byte files, tile streams written through a real
// file stream, and tiled images painted with patterns that make every tile distinct.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fileformats/native/TileStream.h"
#include "foundation/FileSeek.h"
#include "foundation/LittleEndian.h"
#include "foundation/MultiThread.h"
#include "image/ImageTile.h"
#include "tests/foundation/TempFolder.h"

namespace tvtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline void Append(Bytes& to, const Bytes& b) { to.insert(to.end(), b.begin(), b.end()); }

inline void AppendLE32(Bytes& to, std::uint32_t v) {
  std::uint8_t b[4];
  reru::StoreLE32(b, v);
  to.insert(to.end(), b, b + 4);
}

// Sets the process-wide multithreading switch for one scope.
class MultiThreadScope {
 public:
  explicit MultiThreadScope(bool on) : old_(reru::IsMultiThread()) { reru::SetMultiThread(on); }
  ~MultiThreadScope() { reru::SetMultiThread(old_); }

 private:
  bool old_;
};

template <class TTile>
constexpr int kBitsOf = std::is_same_v<TTile, reru::CImageTile32>  ? 32
                        : std::is_same_v<TTile, reru::CImageTile8> ? 8
                                                                   : 1;

template <class TTile>
constexpr std::size_t kTileBytesOf = 128 * 128 * kBitsOf<TTile> / 8;

inline bool WriteTiles(const reru::CImageTile32& i, reru::CFileSeek& s, std::uint8_t c) {
  return reru::WriteTiles32(i, s, c);
}
inline bool WriteTiles(const reru::CImageTile8& i, reru::CFileSeek& s, std::uint8_t c) {
  return reru::WriteTiles8(i, s, c);
}
inline bool WriteTiles(const reru::CImageTile1& i, reru::CFileSeek& s, std::uint8_t c) {
  return reru::WriteTiles1(i, s, c);
}
inline bool ReadTiles(reru::CImageTile32& i, const Bytes& b) {
  return reru::ReadTiles32(i, b.data(), b.size());
}
inline bool ReadTiles(reru::CImageTile8& i, const Bytes& b) {
  return reru::ReadTiles8(i, b.data(), b.size());
}
inline bool ReadTiles(reru::CImageTile1& i, const Bytes& b) {
  return reru::ReadTiles1(i, b.data(), b.size());
}

// The tile stream of an image, as written into a file behind some leading bytes (so that the
// padding is seen to count from the payload's start, not from the file's).
template <class TTile>
Bytes TileStreamOf(const TTile& image, std::uint8_t compression, bool* ok = nullptr) {
  TempFolder dir;
  reru::CFileSeek f;
  EXPECT_TRUE(f.OpenWrite(dir.W("t.bin")));
  const std::uint8_t lead[3] = {0xAA, 0xBB, 0xCC};
  f.Write(lead, 3);
  const bool written = WriteTiles(image, f, compression);
  if (ok != nullptr) *ok = written;
  EXPECT_TRUE(f.Close());
  Bytes all = ReadAll(dir.P("t.bin"));
  return Bytes(all.begin() + 3, all.end());
}

struct TileRecord {
  std::uint32_t col, row, method, size;
  std::size_t data;     // offset of the compressed bytes in the payload
  std::size_t padding;  // zero bytes after them
};

// Walks a well-formed tile stream; fails the test where it is not.
inline std::vector<TileRecord> ParseTileStream(const Bytes& b) {
  std::vector<TileRecord> records;
  if (b.size() < 4) {
    ADD_FAILURE() << "stream shorter than its count";
    return records;
  }
  const std::uint32_t n = reru::LoadLE32(b.data());
  std::size_t pos = n == 0 ? 4 : 8;
  for (std::uint32_t k = 0; k < n && pos + 16 <= b.size(); ++k) {
    TileRecord r{reru::LoadLE32(&b[pos]), reru::LoadLE32(&b[pos + 4]), reru::LoadLE32(&b[pos + 8]),
                 reru::LoadLE32(&b[pos + 12]), pos + 16, 0};
    pos = r.data + r.size;
    while (pos < b.size() && pos % 4 != 0) {
      EXPECT_EQ(b[pos], 0) << "padding byte at " << pos;
      ++pos;
      ++r.padding;
    }
    records.push_back(r);
  }
  EXPECT_EQ(records.size(), n);
  EXPECT_EQ(pos, b.size()) << "bytes after the last record";
  return records;
}

// A pixel value that differs from tile to tile and inside each tile; never a flat tile.
template <class TTile>
typename TTile::Pixel PatternPixel(int x, int y, unsigned seed) {
  const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u) ^
                     (seed * 83492791u);
  if constexpr (kBitsOf<TTile> == 32) return 0xFF000000u | (h & 0x00FFFFFFu) | ((h >> 3) & 0x7F000000u);
  else if constexpr (kBitsOf<TTile> == 8) return static_cast<std::uint8_t>(h >> 7);
  else return static_cast<std::uint8_t>((h >> 11) & 1);
}

// Pattern pixels in the rectangle.
template <class TTile>
void Paint(TTile& image, int x0, int y0, int w, int h, unsigned seed) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) image.SetPixel(x, y, PatternPixel<TTile>(x, y, seed));
}

// Same size, same pixel everywhere, and the same tiles held as fill values only.
template <class TTile>
void ExpectSameImage(const TTile& a, const TTile& b, const std::string& what) {
  ASSERT_EQ(a.Width(), b.Width()) << what;
  ASSERT_EQ(a.Height(), b.Height()) << what;
  for (int row = 0; row < a.TileCountY(); ++row) {
    for (int col = 0; col < a.TileCountX(); ++col) {
      EXPECT_EQ(a.HasTileImage(col, row), b.HasTileImage(col, row)) << what << " tile " << col << "," << row;
    }
  }
  int wrong = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y) && ++wrong <= 3)
        ADD_FAILURE() << what << ": pixel " << x << "," << y;
}

}  // namespace tvtest
