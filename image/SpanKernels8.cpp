/*
 * Writes one row of 8-bit values from 8-bit, 1-bit, 16-bit or 32-bit sources, with the arithmetic
 * chosen by the record's mode. Depending on the kernel and mode, the source is either the value to
 * blend or the coverage through which the record's value is painted. Small helpers turn the
 * in-place blends into functions that return a value, so that a kernel can still compare the
 * result with the old destination. No state is kept between calls, and the 8-bit kernel here also
 * serves the fast path as its fallback.
 */
#include "image/SpanKernels8.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image/BlendModes.h"
#include "image/ColorDiffers.h"
#include "image/PixelValues.h"

namespace reru {

namespace {

// Reads the lowest bit of a byte first: index 10 is bit 2 of byte 1. The index is 64-bit so that a
// start index plus an offset cannot overflow an int.
bool Bit(const uint8_t* row, int64_t i)
{
    return (row[i >> 3] >> (i & 7)) & 1;
}

// Works on its own copy of d, so the caller's destination still holds the old value when modes 34
// and 35 compare against it.
uint8_t Normal8(uint8_t d, uint8_t s, uint8_t o)
{
    BlendNormal8(&d, &s, o);
    return d;
}

uint8_t Sub8(uint8_t d, uint8_t s, uint8_t o)
{
    BlendSub8(&d, &s, o);
    return d;
}

// Mixes the value v into d with weight g (0 .. 255) rounding as the 16-bit
// coverage kernels do.
uint8_t MixRounded(uint32_t d, uint32_t v, uint32_t g)
{
    // The shifts divide by 255 and keep the ends exact: v 255 over d 0 gives 255 at weight 255
    // (65025 + 254 + 1 = 65280) and 128 at weight 128.
    const uint32_t h = v * g + d * (255 - g);
    return uint8_t((h + (h >> 8) + 1) >> 8);
}

// The differs-from-reference test of draw mode 37.
uint8_t DiffersFromReference(uint32_t s, uint32_t ref, int tolerance)
{
    return ColorDiffers(s, ref, tolerance) ? 255 : 0;
}

} // namespace

void BltLine8Plain(const TDrawMode8& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint8_t* s = src + sx;
    uint8_t* d = dst + dx;
    const uint8_t o = m.opacity;
    switch (m.mode) {
    case 0:
        std::memmove(d, s, size_t(count));
        break;
    case 1:
        for (int i = 0; i < count; ++i)
            d[i] &= s[i];
        break;
    case 2:
        for (int i = 0; i < count; ++i)
            d[i] |= s[i];
        break;
    case 4:
        for (int i = 0; i < count; ++i)
            BlendSub8(d + i, s + i, o);
        break;
    case 5:
        // The source is inverted first, so a source of 255 passes 0 to the subtraction and a
        // source of 0 passes 255.
        for (int i = 0; i < count; ++i)
            d[i] = Sub8(d[i], uint8_t(255 - s[i]), o);
        break;
    case 6:
        for (int i = 0; i < count; ++i)
            BlendNormal8(d + i, s + i, o);
        break;
    case 7:
        for (int i = 0; i < count; ++i)
            BlendAdd8(d + i, s + i, o);
        break;
    case 8:
        // Multiply ignores the opacity.
        for (int i = 0; i < count; ++i)
            d[i] = uint8_t(Div255(uint32_t(s[i]) * d[i]));
        break;
    case 25: {
        const uint32_t v = m.value;
        for (int i = 0; i < count; ++i) {
            uint32_t c = s[i];
            if (c == 0)
                continue;
            // This shortcut and the skip of coverage 0 must agree with the formula below at
            // weights 255 and 0, because the fast path runs the formula alone and has to give the
            // same bytes.
            if (c == 255 && o == 255) {
                d[i] = uint8_t(v);
                continue;
            }
            if (o != 255)
                c = Div255(c * o);
            d[i] = uint8_t(Div255((255 - c) * d[i] + v * c));
        }
        break;
    }
    case 33:
        // Source pixels equal to the key value are holes and leave the destination alone.
        for (int i = 0; i < count; ++i)
            if (s[i] != m.keyValue)
                BlendNormal8(d + i, s + i, o);
        break;
    case 34:
        // The blend comes first and the comparison second, so at partial opacity a pixel may rise
        // part of the way but cannot fall.
        for (int i = 0; i < count; ++i)
            d[i] = std::max(d[i], Normal8(d[i], s[i], o));
        break;
    case 35:
        // The mirror of mode 34: a pixel may fall towards the source but cannot rise.
        for (int i = 0; i < count; ++i)
            d[i] = std::min(d[i], Normal8(d[i], s[i], o));
        break;
    default:
        break;
    }
}

void BltLine1To8(const TDrawMode8& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    uint8_t* d = dst + dx;
    // Mode 0 writes clear bits as 0, while mode 2 only adds set bits and keeps what is already
    // there.
    if (m.mode == 0) {
        for (int i = 0; i < count; ++i)
            d[i] = Bit(src, int64_t(sx) + i) ? 255 : 0;
    } else if (m.mode == 2) {
        for (int i = 0; i < count; ++i)
            if (Bit(src, int64_t(sx) + i))
                d[i] = 255;
    }
}

void BltLine16To8(const TDrawMode8& m, const uint16_t* src, int sx, uint8_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint16_t* s = src + sx;
    uint8_t* d = dst + dx;
    const uint32_t o = m.opacity;
    switch (m.mode) {
    case 0:
        for (int i = 0; i < count; ++i)
            d[i] = uint8_t(s[i] >> 8);
        break;
    case 25:
    case 39:
        for (int i = 0; i < count; ++i) {
            const uint32_t v = s[i];
            if (v == 0)
                continue;
            if (v == 65535 && o == 255) {
                d[i] = m.value;
                continue;
            }
            // At opacity 255 the high byte is the weight, because the product would come out
            // lower: coverage 65280 gives 255 this way but 254 through the shift by 16.
            const uint32_t g = o == 255 ? v >> 8 : (o * v) >> 16;
            d[i] = MixRounded(d[i], m.value, g);
        }
        break;
    case 4:
        // The opacity scales the coverage and then the subtraction.
        for (int i = 0; i < count; ++i) {
            // Opacity 51 with coverage 65535 gives g 50 and then k 10, so a value of 200 falls to
            // 190.
            const uint32_t g = (o * s[i]) >> 16;
            const uint32_t k = Div255(o * g);
            d[i] = uint8_t(d[i] > k ? d[i] - k : 0);
        }
        break;
    default:
        break;
    }
}

void BltLine32To8(const TDrawMode8& m, const uint32_t* src, int sx, uint8_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint32_t* s = src + sx;
    uint8_t* d = dst + dx;
    const uint32_t o = m.opacity;
    // The ink of a pixel: its darkness, 255 for black.
    auto ink = [](const uint32_t* p) { return uint8_t(255 - PixelLuma(p)); };
    // The pixel's own alpha scaled by the opacity; modes 6, 39 and 4 pass it as the blend weight.
    auto alpha = [o](uint32_t p) { return uint8_t(o == 255 ? p >> 24 : Div255((p >> 24) * o)); };
    switch (m.mode) {
    case 0:
    case 28:
        // A transparent pixel gives 0 whatever its colour, and opaque black gives 255. The opacity
        // plays no part in these modes.
        for (int i = 0; i < count; ++i)
            d[i] = uint8_t(Div255((s[i] >> 24) * ink(s + i)));
        break;
    case 6:
    case 39:
        for (int i = 0; i < count; ++i)
            d[i] = Normal8(d[i], ink(s + i), alpha(s[i]));
        break;
    case 4:
        for (int i = 0; i < count; ++i)
            d[i] = Sub8(d[i], ink(s + i), alpha(s[i]));
        break;
    case 29:
        for (int i = 0; i < count; ++i)
            d[i] = uint8_t(s[i] >> 24);
        break;
    case 37:
        for (int i = 0; i < count; ++i)
            d[i] = DiffersFromReference(s[i], m.refColor, m.tolerance);
        break;
    default:
        break;
    }
}

void BltLine8Masked(const TDrawMode8& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count,
                    const uint8_t* mask)
{
    if (!src || !dst || !mask || count <= 0)
        return;
    // Turning away other modes here lets the last loop serve 25 and 6 alike: in both, the source
    // is coverage and the record's value is the paint.
    if (m.mode != 25 && m.mode != 6 && m.mode != 4)
        return;
    const uint8_t* s = src + sx;
    const uint8_t* mk = mask + sx;
    uint8_t* d = dst + dx;
    const uint32_t o = m.opacity;
    const uint32_t v = m.value;
    if (m.mode == 4) {
        // Erasing: the value drops by the coverage scaled by the opacity and
        // the mask.
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i], mv = mk[i];
            if (c == 0 || mv == 0)
                continue;
            // Coverage 255 at opacity 51 gives 51, and a mask of 85 brings that to 17, so a value
            // of 100 drops to 83. The comparison below stops at 0 instead of wrapping.
            uint32_t g = o == 255 ? c : Div255(c * o);
            if (mv != 255)
                g = Div255(g * mv);
            d[i] = uint8_t(d[i] > g ? d[i] - g : 0);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t c = s[i], mv = mk[i];
        if (c == 0 || mv == 0)
            continue;
        uint32_t g = o == 255 ? c : Div255(c * o);
        if (mv != 255)
            g = Div255(g * mv);
        if (c == 255 && g == 255)
            d[i] = uint8_t(v);
        else
            d[i] = uint8_t(Div255(g * v + (255 - g) * d[i]));
    }
}

} // namespace reru
