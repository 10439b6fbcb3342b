// libFuzzer entry for the document description readers: a .tvp loaded into a new document and
// appended to an open one, its quick information and its thumbnail.
#include <cstddef>
#include <cstdint>

#include "fuzz/native/NativeInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvfuzz::FeedDescription(data, size);
  return 0;
}
