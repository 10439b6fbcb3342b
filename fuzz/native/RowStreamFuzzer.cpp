// libFuzzer entry for the row-stream readers of the three depths.
#include <cstddef>
#include <cstdint>

#include "fuzz/native/NativeInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::FeedRows(data, size);
  return 0;
}
