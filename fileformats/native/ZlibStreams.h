#pragma once
// zlib streams kept for a run of blocks: each block is one complete zlib stream at the default
// level (the same bytes as a fresh stream would give), but the stream's state is allocated once
// and only reset between blocks. Allocating it per 64 KB tile costs more than the tile, and
// from many threads at once it stalls every one of them. One object per thread.

#include <cstddef>
#include <cstdint>

#include <zlib.h>

namespace reru {

class CZlibDeflater {
 public:
  CZlibDeflater() = default;
  ~CZlibDeflater();
  CZlibDeflater(const CZlibDeflater&) = delete;
  CZlibDeflater& operator=(const CZlibDeflater&) = delete;

  // Compresses the whole block; false when the stream cannot be set up or the output does not
  // fit the capacity.
  bool Compress(const std::uint8_t* source, std::size_t size, std::uint8_t* out,
                std::size_t capacity, std::uint32_t& outSize);

 private:
  z_stream stream_{};
  bool ready_ = false;
};

class CZlibInflater {
 public:
  CZlibInflater() = default;
  ~CZlibInflater();
  CZlibInflater(const CZlibInflater&) = delete;
  CZlibInflater& operator=(const CZlibInflater&) = delete;

  // True only when the block is one whole zlib stream that decodes to exactly `size` bytes.
  bool Decompress(const std::uint8_t* source, std::uint32_t sourceSize, std::uint8_t* out,
                  std::size_t size);

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace reru
