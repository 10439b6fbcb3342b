#pragma once
// The row stream (binType 1): for every row y, top to bottom, under which some tile holds pixels
// or a non-zero fill value, the row index as an unsigned 32-bit little-endian integer and then L
// bytes of the row, L = bytes per pixel x the width rounded up to a multiple of 64 (a 1-bit row
// takes one bit per pixel). Bytes past the width carry no meaning. The pack stores the whole
// stream as one zlib chunk; these functions see it uncompressed.

#include <cstdint>

#include "foundation/BitStream.h"
#include "image/ImageTile.h"

namespace reru {

// Appends the stream. False when the bit stream could not grow.
bool WriteRows32(const CImageTile32& image, CBitStream& stream);
bool WriteRows8(const CImageTile8& image, CBitStream& stream);
bool WriteRows1(const CImageTile1& image, CBitStream& stream);

// Stores each record's row into an image sized to it, then keeps uniform tiles as fill values.
// False for a damaged stream: a record cut short or a row outside the image; rows before the
// fault are already stored.
bool ReadRows32(CImageTile32& image, const std::uint8_t* payload, std::uint64_t size);
bool ReadRows8(CImageTile8& image, const std::uint8_t* payload, std::uint64_t size);
bool ReadRows1(CImageTile1& image, const std::uint8_t* payload, std::uint64_t size);

// The L of an image of this width and depth (1, 8 or 32 bits).
std::uint64_t RowStreamLineBytes(int width, int bitsPerPixel);

}  // namespace reru
