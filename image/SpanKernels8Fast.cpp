#include <algorithm>

#include "image/SpanKernels8.h"
#include "image/VectorBlocks.h"

// Fast paths of BltLine8 for the modes grey layers and brush masks use most:
// normal, add, paint value through coverage and keep larger. Each byte is
// worked out by one formula without branches (the plain kernel's skipped
// cases are the formula at weight 0 or 255), so the loops vectorise over
// whole registers of bytes.

namespace reru {

namespace {

TV_INLINE uint32_t Mix8(uint32_t d, uint32_t s, uint32_t o)
{
    return vector_blocks::DivBy255(s * o + (255 - o) * d);
}

template <int Mode>
TV_CLONES void Row8(const uint8_t* s, uint8_t* d, int n, uint32_t o, uint32_t value)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t dv = d[i], sv = s[i];
        uint32_t v;
        if constexpr (Mode == 6)
            v = Mix8(dv, sv, o);
        else if constexpr (Mode == 7)
            v = std::min<uint32_t>(255, dv + vector_blocks::DivBy255(o * sv));
        else if constexpr (Mode == 25)
            v = Mix8(dv, value, vector_blocks::DivBy255(sv * o));
        else
            v = std::max(dv, Mix8(dv, sv, o));
        d[i] = uint8_t(v);
    }
}

} // namespace

void BltLine8(const TDrawMode8& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint8_t* s = src + sx;
    uint8_t* d = dst + dx;
    switch (m.mode) {
    case 6: Row8<6>(s, d, count, m.opacity, 0); return;
    case 7: Row8<7>(s, d, count, m.opacity, 0); return;
    case 25: Row8<25>(s, d, count, m.opacity, m.value); return;
    case 34: Row8<34>(s, d, count, m.opacity, 0); return;
    default: BltLine8Plain(m, src, sx, dst, dx, count); return;
    }
}

} // namespace reru
