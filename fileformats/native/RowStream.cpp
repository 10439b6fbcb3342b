/*
 * Converts between a tiled image and a flat run of row records, with one template per direction
 * shared by the three pixel depths. The writer skips rows without content, so the reader places
 * each row by its stored index and leaves unnamed rows as they were. Both sides take the row
 * length from RowStreamLineBytes, which must stay the same for both or the records no longer line
 * up.
 */
#include "fileformats/native/RowStream.h"

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "foundation/LittleEndian.h"

namespace reru {
namespace {

template <class TTile>
constexpr int kBits = std::is_same_v<TTile, CImageTile32> ? 32
                      : std::is_same_v<TTile, CImageTile8> ? 8
                                                           : 1;

template <class TTile>
bool WriteRowsOf(const TTile& image, CBitStream& stream) {
  if (stream.IsFailed()) return false;
  const int width = image.Width();
  const int height = image.Height();
  if (width <= 0 || height <= 0) return true;
  const std::uint64_t lineBytes = RowStreamLineBytes(width, kBits<TTile>);
  // The image's own row covers whole tiles, at least as much as the stream's rows.
  std::unique_ptr<std::uint8_t[]> row(new (std::nothrow)
                                          std::uint8_t[static_cast<std::size_t>(image.LineBytes())]);
  if (!row) return false;
  auto* line = reinterpret_cast<typename TTile::Pixel*>(row.get());
  for (int y = 0; y < height; ++y) {
    if (!image.HasTileRow(y)) continue;
    image.ReadLine(line, 0, y, width);
    if (!stream.WriteInt32(static_cast<std::uint32_t>(y)) ||
        !stream.WriteBytes(row.get(), static_cast<std::int32_t>(lineBytes))) {
      return false;
    }
  }
  return !stream.IsFailed();
}

template <class TTile>
bool ReadRowsOf(TTile& image, const std::uint8_t* payload, std::uint64_t size) {
  if (size == 0) return true;
  if (payload == nullptr) return false;
  const int width = image.Width();
  const std::uint64_t lineBytes = RowStreamLineBytes(width, kBits<TTile>);
  const std::uint64_t record = 4 + lineBytes;
  auto* line = reinterpret_cast<std::uint8_t*>(image.GetLine());
  // The line buffer spans whole 128-pixel tiles and can be longer than the stream's row. A 32-bit
  // image 130 pixels wide has 192 pixels or 768 bytes per record but a 1024-byte buffer, so 256
  // bytes are cleared below.
  const auto bufferBytes = static_cast<std::uint64_t>(image.LineBytes());
  for (std::uint64_t pos = 0;;) {
    // pos does not pass size, so the subtraction cannot wrap. Leftover bytes shorter than a record
    // also end here and make the stream count as damaged.
    if (size - pos < record) return false;
    const std::uint32_t y = LoadLE32(payload + pos);
    if (line == nullptr || y >= static_cast<std::uint32_t>(image.Height())) return false;
    std::memcpy(line, payload + pos + 4, lineBytes);
    // Pixels past the stream's row read as empty, not as the previous record's.
    std::memset(line + lineBytes, 0, bufferBytes - lineBytes);
    image.WriteLine(0, static_cast<int>(y), width);
    pos += record;
    if (pos == size) break;
  }
  // Reached only when the last record ends exactly at size; a damaged stream returns earlier and
  // its stored rows are not compacted.
  image.Compact();
  return true;
}

}  // namespace

std::uint64_t RowStreamLineBytes(int width, int bitsPerPixel) {
  if (width <= 0) return 0;
  // Width 100 rounds up to 128 pixels: 512 bytes at 32 bits, 128 at 8 bits and 16 at 1 bit. The
  // multiple of 64 keeps even a 1-bit row at whole bytes.
  const std::uint64_t w64 = (static_cast<std::uint64_t>(width) + 63) / 64 * 64;
  return w64 * static_cast<std::uint64_t>(bitsPerPixel) / 8;
}

bool WriteRows32(const CImageTile32& image, CBitStream& stream) { return WriteRowsOf(image, stream); }
bool WriteRows8(const CImageTile8& image, CBitStream& stream) { return WriteRowsOf(image, stream); }
bool WriteRows1(const CImageTile1& image, CBitStream& stream) { return WriteRowsOf(image, stream); }

bool ReadRows32(CImageTile32& image, const std::uint8_t* payload, std::uint64_t size) {
  return ReadRowsOf(image, payload, size);
}
bool ReadRows8(CImageTile8& image, const std::uint8_t* payload, std::uint64_t size) {
  return ReadRowsOf(image, payload, size);
}
bool ReadRows1(CImageTile1& image, const std::uint8_t* payload, std::uint64_t size) {
  return ReadRowsOf(image, payload, size);
}

}  // namespace reru
