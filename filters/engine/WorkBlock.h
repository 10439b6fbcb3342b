#pragma once

// A large temporary block of memory for an engine's intermediate result,
// asked of the kernel directly so that it can back it with 2 MB pages
// where it grants them. The first touch of fresh memory is paid page by
// page, and on some machines (virtual ones above all) each 4 KB page costs
// microseconds of kernel work that does not spread over threads: a
// 140 MB result took longer to fault in than to compute. With 2 MB pages
// the same block takes 70 faults instead of 35 000. Where huge pages are
// not granted the block is plain memory, no slower than the heap's.
//
// A block of 2 MB or more given back is kept for the next request it can
// serve (one at a time, the largest), so that a filter run again (a preview
// as its settings change) touches no fresh memory at all: its pages are
// marked free, so the kernel may still take them back when it runs short.

#include <cstddef>
#include <cstdint>

namespace reru {

class CWorkBlock {
public:
    CWorkBlock() = default;
    ~CWorkBlock() { Release(); }
    CWorkBlock(const CWorkBlock&) = delete;
    CWorkBlock& operator=(const CWorkBlock&) = delete;

    // A block of at least bytes, its contents unspecified (fresh memory
    // reads as 0, a kept one holds what its last user left or zeros);
    // false, with no block, when the request is 0, above the image
    // allocation limit (ImageAllocLimit) or cannot be met. While the limit
    // is lowered no kept block is used, so that refusals show where they
    // would.
    bool Allocate(uint64_t bytes);
    void Release();

    void* Data() const { return data_; }
    uint64_t Size() const { return size_; }

private:
    void* map_ = nullptr; // what was mapped, including the slack before data_
    size_t mapBytes_ = 0;
    void* data_ = nullptr;
    uint64_t size_ = 0;
};

} // namespace reru
