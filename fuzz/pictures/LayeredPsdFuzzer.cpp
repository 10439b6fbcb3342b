#include "fuzz/pictures/LayeredPsdInput.h"
#include "image/ImageBase.h"

// Damaged sizes must meet the allocation limit, not the fuzzer's memory limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    reru::SetImageAllocLimit(uint64_t(256) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tvpicfuzz::FeedLayeredPsd(data, size);
    return 0;
}
