#pragma once
// The tile stream, the payload of a raster layer's pixel chunk (binType 2). Unsigned 32-bit
// little-endian integers: the count N of tiles that hold pixels or a non-zero fill value, then
// (only when N > 0) the tile side 128, then N records in row-major order: column, row, method
// (1 snappy raw block, 0 zlib stream), compressed size S, the S bytes, and zero bytes up to the
// next multiple of 4 from the start of the payload. A record always holds a whole 128 x 128
// tile in the tile's own memory layout; a tile held only as a fill value is written as a whole
// tile of that value, and reads back as a fill value again.
//
// With multithreading on, the tiles are coded on the worker pool; the bytes written and the
// image read are the same as those of the serial run.

#include <cstdint>

#include "foundation/FileSeek.h"
#include "image/ImageTile.h"

namespace reru {

constexpr std::uint32_t kTileStreamSide = 128;
constexpr std::uint32_t kTileMethodZlib = 0;
constexpr std::uint32_t kTileMethodSnappy = 1;

// Writes at the stream's position. Compression byte 0 codes every tile with snappy, any other
// value with zlib. False, with nothing written, when a buffer cannot be had; false when a tile
// fails to compress (its record then has size 0). Short writes show in the stream's
// write-error flag.
bool WriteTiles32(const CImageTile32& image, CFileSeek& stream, std::uint8_t compression);
bool WriteTiles8(const CImageTile8& image, CFileSeek& stream, std::uint8_t compression);
bool WriteTiles1(const CImageTile1& image, CFileSeek& stream, std::uint8_t compression);

// Decodes a payload into an image sized to the layer; tiles the payload does not name stay as
// they are. False for a damaged payload: a count beyond the image's tiles or the bytes present,
// a tile side other than 128, a record running past the payload, a tile outside the grid, a
// tile that does not decode to exactly one whole tile. Tiles decoded before the fault keep their
// pixels. Each decoded tile whose pixels all hold one value keeps only that value.
bool ReadTiles32(CImageTile32& image, const std::uint8_t* payload, std::uint64_t size);
bool ReadTiles8(CImageTile8& image, const std::uint8_t* payload, std::uint64_t size);
bool ReadTiles1(CImageTile1& image, const std::uint8_t* payload, std::uint64_t size);

}  // namespace reru
