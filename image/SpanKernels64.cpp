/*
 * Copies, blends or erases one row of 64-bit pixels from a 64-bit row, a 32-bit row or an 8-bit
 * coverage row, with the arithmetic chosen by the record's mode. The kernels share no state: each
 * turns away null rows and empty counts, offsets both rows by their start indexes and then works
 * pixel by pixel. A mode that a kernel does not list leaves the destination as it was.
 */
#include "image/SpanKernels64.h"

#include <algorithm>
#include <cstring>

#include "image/BlendModes.h"
#include "image/PixelValues.h"

namespace reru {

namespace {

constexpr uint64_t kColourBits = 0x0000FFFFFFFFFFFFull;

uint64_t WithAlpha64(uint64_t p, uint64_t alpha)
{
    return (p & kColourBits) | (alpha << 48);
}

uint64_t Widen(uint32_t p)
{
    uint64_t out;
    Convert32To64(out, p);
    return out;
}

} // namespace

void BltLine64(const TDrawMode64& m, const uint64_t* src, int sx, uint64_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint64_t* s = src + sx;
    uint64_t* d = dst + dx;
    const uint16_t o = m.opacity;
    switch (m.mode) {
    case 0:
        // memmove keeps the copy right when both rows lie in one buffer and overlap.
        std::memmove(d, s, size_t(count) * sizeof(uint64_t));
        break;
    case 6:
        for (int i = 0; i < count; ++i)
            BlendNormal64(d + i, s + i, o);
        break;
    case 39:
        for (int i = 0; i < count; ++i)
            BlendPixelOver64(d + i, s[i], o);
        break;
    default:
        break;
    }
}

void BltLine32To64(const TDrawMode64& m, const uint32_t* src, int sx, uint64_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint32_t* s = src + sx;
    uint64_t* d = dst + dx;
    const uint32_t o = m.opacity;
    if (m.mode == 0) {
        for (int i = 0; i < count; ++i)
            d[i] = Widen(s[i]);
    } else if (m.mode == 39) {
        for (int i = 0; i < count; ++i) {
            const uint32_t sa = s[i] >> 24;
            if (sa == 0)
                continue;
            const uint64_t w = Widen(s[i]);
            // A destination with alpha 0 has no colour to mix, so it takes the source colour
            // whole, with the alpha scaled by the opacity: 255 at opacity 65535 gives 65279.
            if (Channel64(d[i], 3) != 0)
                BlendNormalAlpha64(d + i, &w, uint16_t(o));
            else
                d[i] = WithAlpha64(w, (sa * o) >> 8);
        }
    }
}

void BltLine8To64(const TDrawMode64& m, const uint8_t* src, int sx, uint64_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint8_t* s = src + sx;
    uint64_t* d = dst + dx;
    const uint32_t o = m.opacity;
    const uint64_t colour = m.color;
    switch (m.mode) {
    case 39:
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 0)
                continue;
            const uint32_t co = c * o;
            // Divides by 255 with shifts to bring the product to 16 bits. Coverage 255 at opacity
            // 65535 comes to 65534, so the exact copy below needs its own test.
            const uint16_t e = uint16_t((co + (co >> 8) + 1) >> 8);
            const uint32_t da = Channel64(d[i], 3);
            if (da == 0)
                d[i] = WithAlpha64(colour, e);
            else if (c == 255 && o == 65535)
                d[i] = colour;
            else if (da == 65535)
                BlendNormal64(d + i, &colour, e);
            else
                BlendNormalAlpha64(d + i, &colour, e);
        }
        break;
    case 31:
        // Erase outside the coverage.
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 255)
                continue;
            const uint32_t da = Channel64(d[i], 3);
            const uint32_t cut = (255 - c) * 256;
            // Coverage 0 is tested apart because its cut of 65280 would leave 255 of a full alpha;
            // the comparison stops the unsigned difference from wrapping.
            d[i] = WithAlpha64(d[i], c == 0 || da <= cut ? 0 : da - cut);
        }
        break;
    case 38:
        // Cap the alpha by the coverage.
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            // Full coverage must skip the cap, since 255 * 256 is 65280 and would lower an alpha
            // of 65535.
            if (c == 255)
                continue;
            const uint32_t da = Channel64(d[i], 3);
            d[i] = WithAlpha64(d[i], c == 0 ? 0 : std::min(da, c * 256));
        }
        break;
    default:
        break;
    }
}

} // namespace reru
