// libFuzzer entry for the .tvp size check, validation, XML text reader and unpacker.
#include <cstddef>
#include <cstdint>

#include "fuzz/native/NativeInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::FeedTvp(data, size);
  return 0;
}
