#include "filters/engine/WorkBlock.h"

#include <sys/mman.h>

#include <mutex>

#include "image/ImageBase.h"

namespace reru {

namespace {
// The huge page size: the block starts on such a boundary, so that every
// whole 2 MB of it can be one page.
constexpr uint64_t kHugePage = uint64_t(2) << 20;

// The block last given back, kept for the next request it can serve.
struct TSpareBlock {
    std::mutex lock;
    void* map = nullptr;
    size_t mapBytes = 0;
    void* data = nullptr;
    uint64_t size = 0;
};

// Never destroyed: a block may be given back after the end of main.
TSpareBlock& Spare()
{
    static auto* spare = new TSpareBlock;
    return *spare;
}

// While the allocation limit is lowered (to drive the out-of-memory paths)
// every block is mapped afresh, so that a refusal shows where it would.
bool SparesServe() { return ImageAllocLimit() >= kImageMaxBytes; }
} // namespace

bool CWorkBlock::Allocate(uint64_t bytes)
{
    Release();
    if (bytes == 0 || bytes > ImageAllocLimit())
        return false;
    if (bytes >= kHugePage && SparesServe()) {
        TSpareBlock& spare = Spare();
        const std::lock_guard<std::mutex> hold(spare.lock);
        if (spare.map && spare.size >= bytes) {
            map_ = spare.map;
            mapBytes_ = spare.mapBytes;
            data_ = spare.data;
            size_ = bytes;
            spare.map = nullptr;
            spare.mapBytes = 0;
            spare.data = nullptr;
            spare.size = 0;
            return true;
        }
    }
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
    if (!map_)
        return;
    void* unmap = map_;
    size_t unmapBytes = mapBytes_;
    // A block of 2 MB or more is kept for the next request (only the larger
    // of it and the one kept already): its pages are in place, while every
    // fresh page costs a fault and clearing, which on some machines takes
    // longer than the blur done in it. Its memory is marked free, so the
    // kernel takes the pages back when it runs short and a later user finds
    // zeros there instead.
    if (mapBytes_ >= 2 * kHugePage && SparesServe()) {
        TSpareBlock& spare = Spare();
        const std::lock_guard<std::mutex> hold(spare.lock);
        // What was first asked of the mapping: the slack before the aligned
        // start and after the end make up one huge page.
        const uint64_t capacity = mapBytes_ - kHugePage;
        if (capacity > spare.size) {
            madvise(data_, size_t(capacity), MADV_FREE);
            unmap = spare.map;
            unmapBytes = spare.mapBytes;
            spare.map = map_;
            spare.mapBytes = mapBytes_;
            spare.data = data_;
            spare.size = capacity;
        }
    }
    if (unmap)
        munmap(unmap, unmapBytes);
    map_ = nullptr;
    mapBytes_ = 0;
    data_ = nullptr;
    size_ = 0;
}

} // namespace reru
