#pragma once

// A bitwise operation on every pixel of an 8-bit tiled image, tiles without
// pixels included: they are made real first, so the result holds pixels
// everywhere until it is compacted again.

#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

// Operations: 0 AND value, 1 OR value, 2 XOR value, 3 NOT (255 - v; the
// value is not used). False when some tile could not be created; those
// tiles keep their old value. An unknown operation changes nothing.
bool InvertTiles8(CImageTile8& image, int operation, uint8_t value);

} // namespace reru
