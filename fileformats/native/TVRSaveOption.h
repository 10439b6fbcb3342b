#pragma once
// What a document save is asked to do, passed from the caller through the description writer to
// the pixel chunks.

#include <cstdint>

#include "foundation/Progress.h"

namespace reru {

class CPackerEncode;

struct CTVRSaveOption {
  // Tile compression of pixel chunks: 0 snappy, any other value zlib.
  std::uint8_t compression = 1;
  // 0: no layer pixel chunks are written (another writer supplies them).
  std::uint8_t writePixels = 1;
  // Non-zero: only layers marked modified get pixel chunks.
  std::uint8_t modifiedOnly = 0;
  // An open pack to add every chunk to; the description writer then neither opens nor closes one.
  CPackerEncode* pack = nullptr;
  // Told (layer index, layer count) before each layer.
  TProgressFunc progress = nullptr;
};

}  // namespace reru
