#pragma once

// Filling a whole image with one pixel value: a loop of single 2- or 4-byte stores (what the
// compiler makes of std::fill at our optimisation level) costs several times what the C
// library's block routines do, and new tiles are filled in the middle of a stroke.

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace reru {

// n copies of v from p: a value of one repeated byte by memset, any other as a short run
// doubled by memcpy (the halves never overlap) up to a few kilobytes, then copied on from that
// run, which stays in the first-level cache: doubling all the way would read back megabytes of
// a large image from memory.
template <class T>
inline void FillWords(T* p, size_t n, T v)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    if (std::all_of(bytes, bytes + sizeof(T), [&](unsigned char b) { return b == bytes[0]; })) {
        std::memset(p, bytes[0], n * sizeof(T));
        return;
    }
    constexpr size_t kSeed = 64 / sizeof(T);
    if (n <= 2 * kSeed) {
        std::fill_n(p, n, v);
        return;
    }
    constexpr size_t kRun = 4096 / sizeof(T);
    std::fill_n(p, kSeed, v);
    size_t done = kSeed;
    while (done < n && done < kRun) {
        const size_t k = std::min(done, n - done);
        std::memcpy(p + done, p, k * sizeof(T));
        done += k;
    }
    while (done < n) {
        const size_t k = std::min(kRun, n - done);
        std::memcpy(p + done, p, k * sizeof(T));
        done += k;
    }
}

} // namespace reru
