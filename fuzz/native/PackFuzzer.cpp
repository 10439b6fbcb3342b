// libFuzzer entry for the chunk pack reader (all lookups, reads and a copy).
#include <cstddef>
#include <cstdint>

#include "fuzz/native/NativeInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::FeedPack(data, size);
  return 0;
}
