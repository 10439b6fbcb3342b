/*
 * Reverses two- or four-byte values in place and wraps memset and memcpy for signed counts.
 */
#include "image/ByteOrder.h"

#include <cstring>
#include <utility>

namespace reru {

void SwapBytes(void* p, int size)
{
    uint8_t* b = static_cast<uint8_t*>(p);
    if (size == 2) {
        std::swap(b[0], b[1]);
    } else if (size == 4) {
        std::swap(b[0], b[3]);
        std::swap(b[1], b[2]);
    }
}

void FillBytes(void* dst, uint8_t value, ptrdiff_t count)
{
    // A negative count would become a huge size_t in the cast.
    if (count > 0)
        std::memset(dst, value, static_cast<size_t>(count));
}

void CopyBytes(void* dst, const void* src, ptrdiff_t count)
{
    // The blocks must not overlap, as memcpy requires.
    if (count > 0)
        std::memcpy(dst, src, static_cast<size_t>(count));
}

} // namespace reru
