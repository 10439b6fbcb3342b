#pragma once

// The bytes of one pack, held for as long as the undo step or snapshot that
// owns them. A small buffer comes from the heap in steps of 1,024 bytes. A
// buffer of 2 MB or more is mapped from the kernel with 2 MB pages advised:
// a pack is written once into memory nobody touched before, and on some
// machines (virtual ones above all) each fresh 4 KB page costs tens of
// microseconds of kernel work that does not spread over threads, so that
// faulting in a page's undo stream took longer than compressing it. The
// mapping is cut to the 4 KB pages the bytes need, so nothing is held beyond
// them; where the kernel grants no huge pages it is plain memory.

#include <cstddef>
#include <cstdint>

namespace reru {

class CPackBuffer {
public:
    CPackBuffer() = default;
    ~CPackBuffer() { Release(); }
    CPackBuffer(const CPackBuffer&) = delete;
    CPackBuffer& operator=(const CPackBuffer&) = delete;

    // Room for at least `bytes`, the first `keep` bytes (at most the present
    // capacity) carried over. False, with the buffer as it was, when the
    // memory cannot be had.
    bool Reserve(size_t bytes, size_t keep);
    void Release();

    uint8_t* Data() const { return data_; }
    // What is held: the heap block or the mapped pages.
    size_t Capacity() const { return capacity_; }

private:
    uint8_t* data_ = nullptr;
    size_t capacity_ = 0;
    bool mapped_ = false;
};

} // namespace reru
