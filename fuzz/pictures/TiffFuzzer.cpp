#include "fuzz/pictures/PictureInputs.h"
#include "image/ImageBase.h"

// Damaged sizes must meet the allocation limit, not the fuzzer's memory limit (see SetFuzzImageLimit).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvpicfuzz::SetFuzzImageLimit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tvpicfuzz::FeedTiff(data, size);
    return 0;
}
