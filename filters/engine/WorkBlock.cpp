#include "filters/engine/WorkBlock.h"

#include <sys/mman.h>

#include "image/ImageBase.h"

namespace reru {

namespace {
// The huge page size: the block starts on such a boundary, so that every
// whole 2 MB of it can be one page.
constexpr uint64_t kHugePage = uint64_t(2) << 20;
} // namespace

bool CWorkBlock::Allocate(uint64_t bytes)
{
    Release();
    if (bytes == 0 || bytes > ImageAllocLimit())
        return false;
    // Blocks smaller than a huge page gain nothing from the alignment.
    const uint64_t slack = bytes >= kHugePage ? kHugePage : 0;
    const uint64_t total = bytes + slack;
    if (total > uint64_t(SIZE_MAX))
        return false;
    void* map = mmap(nullptr, size_t(total), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(map);
    const uintptr_t aligned = slack ? (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1) : start;
    if (slack) {
        // Only advice: where the kernel grants no huge pages, 4 KB pages serve.
        const uint64_t whole = bytes & ~(kHugePage - 1);
        if (whole)
            madvise(reinterpret_cast<void*>(aligned), size_t(whole), MADV_HUGEPAGE);
    }
    map_ = map;
    mapBytes_ = size_t(total);
    data_ = reinterpret_cast<void*>(aligned);
    size_ = bytes;
    return true;
}

void CWorkBlock::Release()
{
    if (map_)
        munmap(map_, mapBytes_);
    map_ = nullptr;
    mapBytes_ = 0;
    data_ = nullptr;
    size_ = 0;
}

} // namespace reru
