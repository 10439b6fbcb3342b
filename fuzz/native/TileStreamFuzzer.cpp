// libFuzzer entry for the tile-stream readers of the three depths, serial and pooled.
#include <cstddef>
#include <cstdint>

#include "fuzz/native/NativeInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::FeedTiles(data, size);
  return 0;
}
