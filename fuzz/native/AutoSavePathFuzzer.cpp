// libFuzzer entry for the auto-save info file reader that recovery runs at start-up.
#include <cstddef>
#include <cstdint>

#include "fuzz/native/NativeInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::FeedAutoSavePath(data, size);
  return 0;
}
