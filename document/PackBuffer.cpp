#include "document/PackBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace reru {

namespace {

constexpr size_t kHeapStep = 1024;
constexpr size_t kPage = 4096;
constexpr size_t kHugePage = size_t(2) << 20;

size_t RoundUp(size_t n, size_t step) { return (n + step - 1) / step * step; }

// A mapping of `bytes` (a multiple of kPage) starting on a huge page
// boundary, the slack around it given back; null when refused.
uint8_t* MapAligned(size_t bytes)
{
    if (bytes > SIZE_MAX - kHugePage)
        return nullptr;
    const size_t total = bytes + kHugePage;
    void* map = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(map);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(map, aligned - start);
    const uintptr_t end = start + total;
    if (end > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    // Only advice: where no huge pages are granted, 4 KB pages serve.
    const size_t whole = bytes & ~(kHugePage - 1);
    if (whole)
        madvise(reinterpret_cast<void*>(aligned), whole, MADV_HUGEPAGE);
    return reinterpret_cast<uint8_t*>(aligned);
}

} // namespace

bool CPackBuffer::Reserve(size_t bytes, size_t keep)
{
    if (bytes <= capacity_)
        return true;
    if (bytes < kHugePage) {
        // Smaller than any mapped buffer, so the present one is a heap block
        // (or none), which the heap may grow where it lies.
        const size_t capacity = RoundUp(bytes, kHeapStep);
        auto* data = static_cast<uint8_t*>(std::realloc(data_, capacity));
        if (!data)
            return false;
        data_ = data;
        capacity_ = capacity;
        return true;
    }
    const size_t capacity = RoundUp(bytes, kPage);
    uint8_t* data = capacity >= bytes ? MapAligned(capacity) : nullptr;
    if (!data)
        return false;
    keep = std::min(keep, capacity_);
    if (keep)
        std::memcpy(data, data_, keep);
    Release();
    data_ = data;
    capacity_ = capacity;
    mapped_ = true;
    return true;
}

void CPackBuffer::Release()
{
    if (mapped_)
        munmap(data_, capacity_);
    else
        std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
}

} // namespace reru
