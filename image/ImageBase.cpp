/*
 * Works out the size of pixel blocks and grants them under one process-wide limit, with 0 from
 * ImageByteCount standing for a size that ImageAlloc refuses.
 */
#include "image/ImageBase.h"

#include <atomic>
#include <cstdlib>
#include <limits>

namespace reru {

namespace {
std::atomic<uint64_t> g_allocLimit{kImageMaxBytes};
} // namespace

uint64_t ImageAllocLimit()
{
    // Relaxed order is enough, as the limit publishes no other data.
    return g_allocLimit.load(std::memory_order_relaxed);
}

void SetImageAllocLimit(uint64_t bytes)
{
    g_allocLimit.store(bytes < kImageMaxBytes ? bytes : kImageMaxBytes, std::memory_order_relaxed);
}

void* ImageAlloc(uint64_t bytes)
{
    if (bytes == 0 || bytes > ImageAllocLimit())
        return nullptr;
    return std::malloc(static_cast<size_t>(bytes));
}

void ImageFree(void* block)
{
    std::free(block);
}

uint64_t ImageByteCount(int64_t width, int64_t height, int bitsPerPixel)
{
    if (width < 1 || height < 1 || bitsPerPixel < 1)
        return 0;
    const int64_t stride = ImageStride(width, bitsPerPixel);
    // Images keep their stride in 32 bits, so a longer row is refused before anything is narrowed.
    if (stride > std::numeric_limits<int32_t>::max())
        return 0;
    // Both factors are below 2^31, so the product cannot wrap in 64 bits.
    const uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
    return bytes > kImageMaxBytes ? 0 : bytes;
}

} // namespace reru
