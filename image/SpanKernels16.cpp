/*
 * Fills a run of a 16-bit row by copying or widening, and returns without writing for other modes.
 */
#include "image/SpanKernels16.h"

#include <cstring>

namespace reru {

void BltLine16(const TDrawMode16& m, const uint16_t* src, int sx, uint16_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0 || m.mode != 0)
        return;
    // memmove lets the two runs overlap within one row.
    std::memmove(dst + dx, src + sx, size_t(count) * sizeof(uint16_t));
}

void BltLine8To16(const TDrawMode16& m, const uint8_t* src, int sx, uint16_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0 || m.mode != 0)
        return;
    const uint8_t* s = src + sx;
    uint16_t* d = dst + dx;
    // 255 becomes 65280, not 65535.
    for (int i = 0; i < count; ++i)
        d[i] = uint16_t(s[i] << 8);
}

} // namespace reru
