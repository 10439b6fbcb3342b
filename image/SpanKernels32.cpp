/*
 * Paints a run of 32-bit pixels from a 32-bit, 8-bit, 1-bit, 16-bit or 64-bit source row, under a
 * draw mode that is chosen once per call and then applied pixel by pixel. A 32-bit or 64-bit
 * source brings its own colours, while the others serve as coverage, as a rule for the record's
 * colour. Several modes have loops of their own; in the unmasked, unstretched 32-bit, 8-bit and
 * 1-bit functions the rest go to WithOpaqueKernel and, when that declines, to WithAlphaKernel. No
 * function is told a row's length, so callers must pass spans that fit.
 */
#include "image/SpanKernels32.h"

#include <cstring>

#include "image/BlendModes.h"

namespace reru {

namespace {

using Kernel = void (*)(uint8_t*, const uint8_t*, uint8_t);

// A kernel as a type, so that each row loop is compiled with its kernel inlined.
template <Kernel K>
struct Tag {
    static void Apply(uint8_t* d, const uint8_t* s, uint8_t o) { K(d, s, o); }
};

// Runs body with the opaque-destination kernel of draw modes 7 to 24 (but 12,
// which every row kernel inverts inline); false for any other mode.
template <class Body>
bool WithOpaqueKernel(int mode, Body&& body)
{
    // body is a generic lambda that receives a different Tag type in each case, so the switch runs
    // once per row and each mode gets its own loop. A true result tells the caller that the row is
    // finished.
    switch (mode) {
    case 7: body(Tag<BlendAdd>{}); return true;
    case 8: body(Tag<BlendMul>{}); return true;
    case 9: body(Tag<BlendDiv>{}); return true;
    case 10: body(Tag<BlendOverlay>{}); return true;
    case 11: body(Tag<BlendScreen>{}); return true;
    case 13: body(Tag<BlendLight>{}); return true;
    case 14: body(Tag<BlendDark>{}); return true;
    case 15: body(Tag<BlendDiff>{}); return true;
    case 16: body(Tag<BlendExclusion>{}); return true;
    case 17: body(Tag<BlendDodge>{}); return true;
    case 18: body(Tag<BlendBurn>{}); return true;
    case 19: body(Tag<BlendSoftLight>{}); return true;
    case 20: body(Tag<BlendHardLight>{}); return true;
    case 21: body(Tag<BlendHue>{}); return true;
    case 22: body(Tag<BlendSaturation>{}); return true;
    case 23: body(Tag<BlendColor>{}); return true;
    case 24: body(Tag<BlendLuminosity>{}); return true;
    default: return false;
    }
}

// The same for the alpha-destination kernels of draw modes 40 to 57.
template <class Body>
bool WithAlphaKernel(int mode, Body&& body)
{
    // The callers ignore this result, so a mode unknown to both switches leaves the row unchanged.
    switch (mode) {
    case 40: body(Tag<BlendMulAlpha>{}); return true;
    case 41: body(Tag<BlendDivAlpha>{}); return true;
    case 42: body(Tag<BlendAddAlpha>{}); return true;
    case 43: body(Tag<BlendOverlayAlpha>{}); return true;
    case 44: body(Tag<BlendScreenAlpha>{}); return true;
    case 45: body(Tag<BlendInverseAlpha>{}); return true;
    case 46: body(Tag<BlendLightAlpha>{}); return true;
    case 47: body(Tag<BlendDarkAlpha>{}); return true;
    case 48: body(Tag<BlendDiffAlpha>{}); return true;
    case 49: body(Tag<BlendExclusionAlpha>{}); return true;
    case 50: body(Tag<BlendDodgeAlpha>{}); return true;
    case 51: body(Tag<BlendBurnAlpha>{}); return true;
    case 52: body(Tag<BlendSoftLightAlpha>{}); return true;
    case 53: body(Tag<BlendHardLightAlpha>{}); return true;
    case 54: body(Tag<BlendHueAlpha>{}); return true;
    case 55: body(Tag<BlendSaturationAlpha>{}); return true;
    case 56: body(Tag<BlendColorAlpha>{}); return true;
    case 57: body(Tag<BlendLuminosityAlpha>{}); return true;
    default: return false;
    }
}

uint8_t* Bytes(uint32_t* p) { return reinterpret_cast<uint8_t*>(p); }
const uint8_t* Bytes(const uint32_t* p) { return reinterpret_cast<const uint8_t*>(p); }

uint32_t Alpha(uint32_t p) { return p >> 24; }
// alpha must lie in 0 to 255: higher bits are shifted out, so 256 would turn into 0.
uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | alpha << 24; }
// Keeps the destination's alpha, for paths that recolour a pixel without changing how opaque it
// is.
void CopyColour(uint32_t* d, uint32_t s) { *d = (*d & 0xFF000000u) | (s & 0x00FFFFFFu); }

// A colour both as a value and as the B, G, R, A bytes the kernels read.
struct Colour {
    explicit Colour(uint32_t value) : v(value)
    {
        // The byte order relies on a little-endian machine: 0x80112233 gives 0x33, 0x22, 0x11,
        // 0x80, which puts alpha in b[3].
        std::memcpy(b, &value, 4);
    }
    uint32_t v;
    uint8_t b[4];
};

bool Bit(const uint8_t* row, int64_t i)
{
    // The least significant bit comes first, so index 10 reads bit 2 of byte 1.
    return (row[i >> 3] >> (i & 7)) & 1;
}

// kc holds one inversion strength per colour channel, worked out by the caller from colour,
// coverage and opacity. The loop stops before byte 3, so alpha stays as it is.
void Invert(uint32_t* d, const int* kc)
{
    uint8_t* p = Bytes(d);
    for (int c = 0; c < 3; ++c)
        p[c] = InverseChannel(p[c], kc[c]);
}

// Lowers the alpha by k, keeping the colour bytes (k = 255 clears it).
void EraseKeepColour(uint32_t* d, uint32_t k)
{
    // The subtraction stops at 0, since the unsigned difference would wrap: alpha 200 less 50
    // leaves 150, and alpha 30 less 50 leaves 0.
    const uint32_t da = Alpha(*d);
    const uint32_t a = k == 255 ? 0 : (da > k ? da - k : 0);
    *d = WithAlpha(*d, a);
}

// Source-over of one 32-bit source pixel (draw mode 39).
void NormalOntoAlpha(uint32_t* d, uint32_t s, uint8_t o)
{
    const uint32_t sa = Alpha(s);
    if (sa == 0)
        return;
    const uint32_t da = Alpha(*d);
    // A transparent destination has no colour worth mixing, so it takes the source colour
    // outright, with the source alpha scaled by the opacity.
    if (da == 0) {
        *d = o == 255 ? s : WithAlpha(s, Div255(sa * o));
        return;
    }
    if (sa == 255 && o == 255) {
        *d = s;
        return;
    }
    // Alpha 0 was dealt with above, so from here the alpha kernel is reached only for a partly
    // transparent destination.
    if (da == 255)
        BlendNormal(Bytes(d), Bytes(&s), o);
    else
        BlendNormalAlpha(Bytes(d), Bytes(&s), o);
}

uint32_t R8(uint32_t x)
{
    // Divides by 255 without a division, rounding down, for x up to 255 x 255: 254 gives 0, 255
    // gives 1, and 65025 + 254 + 1 = 65280 gives 255.
    return (x + (x >> 8) + 1) >> 8;
}

uint32_t Reduce64(uint64_t s)
{
    // Keeps the high byte of each 16-bit channel without rounding, so 0x80FF becomes 0x80. Channel
    // 0 lands in the lowest byte and channel 3 in the alpha byte.
    return (Channel64(s, 0) >> 8) | (Channel64(s, 1) >> 8) << 8 | (Channel64(s, 2) >> 8) << 16 |
           (Channel64(s, 3) >> 8) << 24;
}

} // namespace

// A mode with a loop in the switch returns from it, so the entries for 7 and 45 here take
// precedence over those of the same number in the kernel switches.
void BltLine32Plain(const TDrawMode& m, const uint32_t* src, int sx, uint32_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint32_t* s = src + sx;
    uint32_t* d = dst + dx;
    const uint8_t o = m.opacity;
    switch (m.mode) {
    case 0:
        // memmove, unlike a forward loop, stays correct when both runs overlap in one row, as when
        // pixels are shifted sideways.
        std::memmove(d, s, size_t(count) * 4);
        return;
    case 1:
        // Works on the whole 32-bit value, so alpha is combined along with the colour bytes; mode
        // 2 does the same.
        for (int i = 0; i < count; ++i)
            d[i] &= s[i];
        return;
    case 2:
        for (int i = 0; i < count; ++i)
            d[i] |= s[i];
        return;
    case 6:
        for (int i = 0; i < count; ++i)
            BlendNormal(Bytes(d + i), Bytes(s + i), o);
        return;
    case 7:
        // The test is on the whole pixel, so a source with alpha 0 but a non-zero colour still
        // reaches the kernel.
        for (int i = 0; i < count; ++i)
            if (s[i] != 0)
                BlendAdd(Bytes(d + i), Bytes(s + i), o);
        return;
    case 12:
        for (int i = 0; i < count; ++i) {
            const uint32_t sa = Alpha(s[i]);
            if (sa == 0)
                continue;
            const uint8_t* sp = Bytes(s + i);
            int kc[3];
            if (sa == 255 && o == 255) {
                // The strength is the source channel's distance from 255: a black source gives
                // 255, a white one 0.
                for (int c = 0; c < 3; ++c)
                    kc[c] = 255 - sp[c];
            } else {
                // a runs from 1 to 256, so the shift by 8 can stand in for a division. With sa =
                // 255 and o = 128 it is 129, which turns a strength of 200 into 100; with o = 0 it
                // is 1, which shifts every strength down to 0.
                const int a = int((o * (sa + 1)) >> 8) + 1;
                for (int c = 0; c < 3; ++c)
                    kc[c] = ((255 - sp[c]) * a) >> 8;
            }
            Invert(d + i, kc);
        }
        return;
    case 30:
        // Only the source's alpha counts here: it says how much alpha to take from the
        // destination.
        for (int i = 0; i < count; ++i) {
            const uint32_t sa = Alpha(s[i]);
            if (sa != 0)
                EraseKeepColour(d + i, o == 255 ? sa : Div255(sa * o));
        }
        return;
    case 31:
        for (int i = 0; i < count; ++i) {
            const uint32_t sa = Alpha(s[i]);
            if (sa == 255)
                continue;
            // The erasing is reversed: source alpha 255 protects the pixel, and alpha 0 removes as
            // much as the opacity allows.
            uint32_t k = 255 - sa;
            if (o != 255)
                k = Div255(k * o);
            EraseKeepColour(d + i, k);
        }
        return;
    case 33:
        // The key is compared with all four bytes, so a pixel with the key's colour but another
        // alpha is painted.
        for (int i = 0; i < count; ++i)
            if (s[i] != m.keyColor)
                BlendNormal(Bytes(d + i), Bytes(s + i), o);
        return;
    case 36: {
        // The source is only a stencil: its alpha becomes the opacity at which the record's colour
        // is painted, and the record's own opacity is not read.
        const Colour c(m.color);
        for (int i = 0; i < count; ++i) {
            const uint32_t sa = Alpha(s[i]);
            if (sa != 0)
                BlendNormalAlpha(Bytes(d + i), c.b, uint8_t(sa));
        }
        return;
    }
    case 39:
        for (int i = 0; i < count; ++i)
            NormalOntoAlpha(d + i, s[i], o);
        return;
    case 45:
        // The kernel runs even on a transparent destination, where the shared alpha loop below
        // would lay down the source instead.
        for (int i = 0; i < count; ++i)
            if (Alpha(s[i]) != 0)
                BlendInverseAlpha(Bytes(d + i), Bytes(s + i), o);
        return;
    default:
        break;
    }
    if (WithOpaqueKernel(m.mode, [&](auto k) {
            for (int i = 0; i < count; ++i)
                if (Alpha(s[i]) != 0)
                    decltype(k)::Apply(Bytes(d + i), Bytes(s + i), o);
        }))
        return;
    WithAlphaKernel(m.mode, [&](auto k) {
        for (int i = 0; i < count; ++i) {
            if (Alpha(s[i]) == 0)
                continue;
            // With alpha 0 there is no backdrop to mix with, so the source is laid down as in mode
            // 39.
            if (Alpha(d[i]) == 0)
                NormalOntoAlpha(d + i, s[i], o);
            else
                decltype(k)::Apply(Bytes(d + i), Bytes(s + i), o);
        }
    });
}

// Each source byte is a coverage value. Most loops skip 0 as outside the shape; modes 27 and 31
// work on the complement and skip 255 instead.
void BltLine8To32Plain(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint8_t* s = src + sx;
    uint32_t* d = dst + dx;
    const uint32_t o = m.opacity;
    // A colour of 0 would paint nothing visible; it stands for opaque black.
    const Colour col(m.color ? m.color : 0xFF000000u);
    const uint8_t* cb = col.b;
    // Coverage times opacity on a 0 to 255 scale; full opacity returns the coverage without the
    // division.
    auto effective = [o](uint32_t c) { return o == 255 ? c : Div255(c * o); };
    switch (m.mode) {
    case 6:
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 0)
                continue;
            const uint32_t k = effective(c);
            // At full weight only the colour bytes are written, so the destination's alpha
            // survives.
            if (k == 255)
                CopyColour(d + i, col.v);
            else
                BlendNormal(Bytes(d + i), cb, uint8_t(k));
        }
        return;
    case 12: {
        // The colour is the same for the whole run, so the base strengths are computed once and
        // only scaled per pixel.
        int kc0[3];
        for (int c = 0; c < 3; ++c)
            kc0[c] = int(Div255(o * (255 - cb[c])));
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 0)
                continue;
            if (c == 255 && o == 255) {
                Invert(d + i, kc0);
                continue;
            }
            // The added 1 makes the range 1 to 256, so that full weight passes the strengths
            // through the shift by 8 undiminished.
            const int a = int(Div255(o * c)) + 1;
            const int kc[3] = {(a * kc0[0]) >> 8, (a * kc0[1]) >> 8, (a * kc0[2]) >> 8};
            Invert(d + i, kc);
        }
        return;
    }
    case 27:
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 255)
                continue;
            // The weight grows as coverage falls: coverage 55 at full opacity gives 200, and
            // coverage 0 gives 255, which stores the colour with its alpha.
            const uint32_t k = Div255(o * (255 - c));
            if (k == 255)
                d[i] = col.v;
            else
                BlendNormal(Bytes(d + i), cb, uint8_t(k));
        }
        return;
    case 30:
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 0)
                continue;
            const uint32_t k = effective(c);
            const uint32_t da = Alpha(d[i]);
            // A weight equal to the pixel's alpha also yields 0 and counts as fully erased.
            const uint32_t a = k == 255 ? 0 : (k < da ? da - k : 0);
            // An erased pixel becomes transparent black, not a hidden colour.
            d[i] = a == 0 ? 0 : WithAlpha(d[i], a);
        }
        return;
    case 31:
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 255)
                continue;
            uint32_t k = 255 - c;
            if (o != 255)
                k = Div255(k * o);
            // Signed arithmetic lets an overshoot show as a negative number: alpha 40 less 100 is
            // -60, which is then stored as 0 rather than wrapping to a high alpha.
            const int a = int(Alpha(d[i])) - int(k);
            d[i] = (k == 255 || a < 1) ? 0 : WithAlpha(d[i], uint32_t(a));
        }
        return;
    case 32:
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 0)
                continue;
            // e is at most 127, and bytes from 128 up move down by it while lower ones move up, so
            // no byte can wrap: at full strength 128 becomes 1, 255 becomes 128 and 0 becomes 127.
            // The loop covers all four bytes, so alpha shifts too.
            const uint32_t e = Div255(Div255(o * c) * 127);
            uint8_t* p = Bytes(d + i);
            for (int b = 0; b < 4; ++b)
                p[b] = uint8_t(p[b] >= 128 ? p[b] - e : p[b] + e);
        }
        return;
    case 39:
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 0)
                continue;
            const uint32_t da = Alpha(d[i]);
            // Using o + 1 makes full opacity return c exactly, as c x 256 >> 8; c = 255 at o = 128
            // gives 128. On a transparent pixel this weight becomes the new alpha.
            const uint32_t w = (c * (o + 1)) >> 8;
            if (da == 0) {
                d[i] = WithAlpha(col.v, o == 255 ? c : w);
            } else if (cb[3] == 255 && o == 255 && c == 255) {
                d[i] = col.v;
            } else if (da == 255) {
                uint8_t* p = Bytes(d + i);
                // The weights add up to 256, matching the shift, so the result stays within a
                // byte: colour 200 over 100 at w = 128 gives (25600 + 12800) >> 8 = 150. Alpha is
                // already 255 and is not touched.
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = uint8_t((cb[ch] * w + p[ch] * (256 - w)) >> 8);
            } else {
                BlendNormalAlpha(Bytes(d + i), cb, uint8_t(w));
            }
        }
        return;
    default:
        break;
    }
    // The colour is fixed for the run, so only the opacity argument changes from pixel to pixel,
    // carrying the coverage.
    if (WithOpaqueKernel(m.mode, [&](auto k) {
            for (int i = 0; i < count; ++i)
                if (s[i] != 0)
                    decltype(k)::Apply(Bytes(d + i), cb, uint8_t(effective(s[i])));
        }))
        return;
    WithAlphaKernel(m.mode, [&](auto k) {
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s[i];
            if (c == 0)
                continue;
            const uint32_t w = (c * (o + 1)) >> 8;
            // A transparent pixel has no backdrop for the blend, so it takes the plain colour with
            // the weight as its alpha, as in mode 39.
            if (Alpha(d[i]) == 0)
                d[i] = WithAlpha(col.v, o == 255 ? c : w);
            else
                decltype(k)::Apply(Bytes(d + i), cb, uint8_t(w));
        }
    });
}

void BltLine1To32(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    uint32_t* d = dst + dx;
    const uint8_t o = m.opacity;
    const Colour col(m.color);
    const uint8_t* cb = col.b;
    // The sum is made in 64 bits, so a large bit offset plus i cannot overflow an int.
    auto bit = [&](int i) { return Bit(src, int64_t(sx) + i); };
    switch (m.mode) {
    // Mode 0 does not read the record's colour or opacity: set bits become opaque black, clear
    // ones opaque white. Mode 2 writes the same black but leaves the pixels under clear bits
    // alone.
    case 0:
        for (int i = 0; i < count; ++i)
            d[i] = bit(i) ? 0xFF000000u : 0xFFFFFFFFu;
        return;
    case 2:
        for (int i = 0; i < count; ++i)
            if (bit(i))
                d[i] = 0xFF000000u;
        return;
    case 3:
        for (int i = 0; i < count; ++i) {
            if (!bit(i))
                continue;
            if (o == 255) {
                d[i] = ~d[i];
            } else {
                // The inverted colour is blended as an opaque source; taken with the
                // inverted alpha it would vanish on every opaque pixel.
                const uint32_t inv = WithAlpha(~d[i], 255);
                BlendNormal(Bytes(d + i), Bytes(&inv), o);
            }
        }
        return;
    case 6: {
        // The colour's alpha scaled by the opacity, computed once for the run: alpha 128 at o =
        // 127 gives 128 x 128 >> 8 = 64.
        const uint32_t w = (uint32_t(cb[3]) * (o + 1u)) >> 8;
        for (int i = 0; i < count; ++i) {
            // Transparent pixels are skipped, as this mode changes only colour bytes and the
            // change would stay invisible there.
            if (!bit(i) || Alpha(d[i]) == 0)
                continue;
            if (cb[3] == 255 && o == 255) {
                CopyColour(d + i, col.v);
                continue;
            }
            uint8_t* p = Bytes(d + i);
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t((p[c] * (256 - w) + cb[c] * w) >> 8);
        }
        return;
    }
    case 12: {
        int kc[3];
        // A bit has no partial coverage, so one set of strengths, opacity included, serves the
        // whole run.
        for (int c = 0; c < 3; ++c)
            kc[c] = int(Div255(uint32_t(o) * (255 - cb[c])));
        for (int i = 0; i < count; ++i)
            if (bit(i))
                Invert(d + i, kc);
        return;
    }
    case 39: {
        const uint32_t w = (uint32_t(cb[3]) * (o + 1u)) >> 8;
        for (int i = 0; i < count; ++i) {
            if (!bit(i))
                continue;
            const uint32_t da = Alpha(d[i]);
            if (da == 0) {
                // At full opacity the colour brings its own alpha; otherwise w, the same alpha
                // scaled by the opacity, replaces it.
                d[i] = o == 255 ? col.v : WithAlpha(col.v, w);
            } else if (cb[3] == 255 && o == 255) {
                d[i] = col.v;
            } else if (da == 255) {
                uint8_t* p = Bytes(d + i);
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t((p[c] * (256 - w) + cb[c] * w) >> 8);
            } else {
                // w already includes the colour's alpha, whereas this call hands over the colour's
                // four bytes and the unscaled opacity.
                BlendNormalAlpha(Bytes(d + i), cb, o);
            }
        }
        return;
    }
    case 30:
    case 31: {
        // Both modes share one loop: 30 erases under set bits, 31 under clear ones. Alpha drops by
        // the opacity, stopping at 0, and full opacity removes it altogether; the colour bytes
        // stay.
        const bool where = m.mode == 30;
        for (int i = 0; i < count; ++i) {
            if (bit(i) != where)
                continue;
            const uint32_t da = Alpha(d[i]);
            d[i] = WithAlpha(d[i], o == 255 ? 0 : (da > o ? da - o : 0));
        }
        return;
    }
    default:
        break;
    }
    if (WithOpaqueKernel(m.mode, [&](auto k) {
            for (int i = 0; i < count; ++i)
                if (bit(i))
                    decltype(k)::Apply(Bytes(d + i), cb, o);
        }))
        return;
    // Hue, saturation, color and luminosity have nothing to take their hue or
    // luma from on a transparent pixel, so they paint the colour there.
    const bool paintsTransparent = m.mode >= 54;
    // Modes 40 to 53 call their kernel even on a transparent pixel, unlike the matching loop for
    // 8-bit sources, which paints the colour there in every mode.
    WithAlphaKernel(m.mode, [&](auto k) {
        for (int i = 0; i < count; ++i) {
            if (!bit(i))
                continue;
            if (paintsTransparent && Alpha(d[i]) == 0)
                d[i] = WithAlpha(col.v, o);
            else
                decltype(k)::Apply(Bytes(d + i), cb, o);
        }
    });
}

void BltLine16To32(const TDrawMode& m, const uint16_t* src, int sx, uint32_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint16_t* s = src + sx;
    uint32_t* d = dst + dx;
    const uint32_t o = m.opacity;
    const Colour col(m.color);
    const uint8_t* cb = col.b;
    switch (m.mode) {
    case 0:
        // The high byte of the coverage becomes the alpha, so 0x8000 and 0x80FF both give 128.
        for (int i = 0; i < count; ++i)
            d[i] = WithAlpha(col.v, s[i] >> 8);
        return;
    case 6:
        for (int i = 0; i < count; ++i) {
            const uint32_t v = s[i];
            if (v == 0)
                continue;
            uint32_t c = v >> 8;
            if (o != 255)
                c = Div255(c * o);
            if (c == 255)
                CopyColour(d + i, col.v);
            else
                BlendNormal(Bytes(d + i), cb, uint8_t(c));
        }
        return;
    case 39:
        for (int i = 0; i < count; ++i) {
            const uint32_t v = s[i];
            if (v == 0)
                continue;
            const uint32_t da = Alpha(d[i]);
            uint8_t* p = Bytes(d + i);
            if (da == 0) {
                // The product is at most 65535 x 255 and fits in 32 bits; coverage 32768 at
                // opacity 128 gives an alpha of 64.
                d[i] = WithAlpha(col.v, o == 255 ? v >> 8 : (v * o) >> 16);
            } else if (v == 65535 && o == 255) {
                d[i] = WithAlpha(col.v, 255);
            } else if (da == 255) {
                // f and 255 - f add up to 255, which keeps the argument of R8 within 65025.
                // Coverage 0x8000 at full opacity gives f = 128, and colour 200 over 100 then
                // gives 38300 / 255, stored as 150.
                const uint32_t f = R8((v >> 8) * o);
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(R8(f * cb[c] + p[c] * (255 - f)));
            } else {
                // Source-over with alphas scaled by 255. Coverage 0x8000 at full opacity over
                // alpha 128 gives x = y = 32640 and h = l = 128, so mm = 65280 - 16384 = 48896 and
                // the new alpha is 191. The colour weights l x (255 - h) = 16256 and x = 32640 add
                // up to mm, so colour 200 over 100 gives 166 and cannot leave the byte range.
                const uint32_t x = (v >> 8) * o;
                const uint32_t y = 255 * da;
                const uint32_t h = R8(x), l = R8(y);
                const uint32_t mm = y + x - h * l;
                if (mm == 0)
                    continue;
                // Since the weights add up to mm, equal channels would come out unchanged, and
                // their division is skipped.
                for (int c = 0; c < 3; ++c)
                    if (p[c] != cb[c])
                        p[c] = uint8_t((p[c] * l * (255 - h) + cb[c] * x) / mm);
                p[3] = uint8_t(R8(mm));
            }
        }
        return;
    case 30:
        for (int i = 0; i < count; ++i) {
            const uint32_t v = s[i];
            // Below 256 the high byte is 0, so there would be nothing to subtract.
            if (v < 256)
                continue;
            uint32_t c = v >> 8;
            if (o != 255)
                c = Div255(c * o);
            const int a = int(Alpha(d[i])) - int(c);
            // An alpha that reaches 0 clears the whole pixel, colour bytes included, unlike
            // EraseKeepColour.
            d[i] = (c == 255 || a <= 0) ? 0 : WithAlpha(d[i], uint32_t(a));
        }
        return;
    default:
        return;
    }
}

void BltLine64To32(const TDrawMode& m, const uint64_t* src, int sx, uint32_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint64_t* s = src + sx;
    uint32_t* d = dst + dx;
    const uint32_t o = m.opacity;
    switch (m.mode) {
    case 0:
        for (int i = 0; i < count; ++i)
            d[i] = Reduce64(s[i]);
        return;
    case 6:
        for (int i = 0; i < count; ++i) {
            const uint32_t sa = Channel64(s[i], 3);
            if (sa == 0)
                continue;
            // Only a source alpha of exactly 65535 takes the direct copy, which keeps the
            // destination's alpha; 65280 has the same high byte but is still blended.
            if (sa == 65535 && o == 255)
                CopyColour(d + i, Reduce64(s[i]));
            else
                BlendNormal64To32(Bytes(d + i), s + i, uint8_t(o));
        }
        return;
    case 39:
        for (int i = 0; i < count; ++i) {
            const uint32_t sa = Channel64(s[i], 3);
            if (sa == 0)
                continue;
            const uint32_t da = Alpha(d[i]);
            // The 8-bit form serves the direct stores and the partly transparent case; over an
            // opaque destination the kernel reads the 16-bit source itself.
            const uint32_t reduced = Reduce64(s[i]);
            if (da == 0) {
                d[i] = WithAlpha(reduced, o == 255 ? sa >> 8 : (o * sa) >> 16);
            } else if (sa == 65535 && o == 255) {
                d[i] = WithAlpha(reduced, 255);
            } else if (da == 255) {
                BlendNormal64To32(Bytes(d + i), s + i, uint8_t(o));
            } else {
                BlendNormalAlpha(Bytes(d + i), Bytes(&reduced), uint8_t(o));
            }
        }
        return;
    case 30:
        for (int i = 0; i < count; ++i) {
            const uint32_t sa = Channel64(s[i], 3);
            if (sa == 0)
                continue;
            uint32_t b = sa;
            if (o != 255) {
                const uint32_t x = o * sa;
                // Approximates x / 255 with shifts, staying on the 16-bit scale: sa = 65535 at o =
                // 128 gives 32895, whose high byte lowers the alpha by 128.
                b = (x + ((x + 1) >> 8) + 1) >> 8;
            }
            EraseKeepColour(d + i, b == 65535 ? 255 : b >> 8);
        }
        return;
    default:
        return;
    }
}

void BltLine8To32MaskedPlain(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count,
                        const uint8_t* mask)
{
    if (!src || !dst || !mask || count <= 0)
        return;
    const uint8_t* s = src + sx;
    // The mask shares the source's offset, so it must cover the same index range as the source
    // run.
    const uint8_t* mk = mask + sx;
    uint32_t* d = dst + dx;
    const uint32_t o = m.opacity;
    const Colour col(m.color);
    const uint8_t* cb = col.b;
    if (m.mode != 6 && m.mode != 39 && m.mode != 30)
        return;
    for (int i = 0; i < count; ++i) {
        const uint32_t c = s[i], mv = mk[i];
        if (c == 0 || mv == 0)
            continue;
        uint32_t v = c;
        // Coverage, opacity and mask are multiplied in turn, each step rounding down: c = 200 at o
        // = 128 gives 100, and a mask of 128 reduces that to 50. The steps for 255 are skipped, as
        // they would change nothing.
        if (o != 255)
            v = o * v / 255;
        if (mv != 255)
            v = mv * v / 255;
        uint8_t* p = Bytes(d + i);
        if (m.mode == 6) {
            if (v == 255) {
                CopyColour(d + i, col.v);
            } else {
                // The colour's alpha scales the weight once more, and g with 255 - g keeps the mix
                // within a byte.
                const uint32_t g = v * cb[3] / 255;
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = uint8_t((p[ch] * (255 - g) + g * cb[ch]) / 255);
            }
        } else if (m.mode == 39) {
            const uint32_t da = Alpha(d[i]);
            // An opaque colour at full weight overwrites any destination, so this test comes
            // before the destination's alpha matters.
            if (cb[3] == 255 && v == 255)
                d[i] = col.v;
            else if (da == 0)
                d[i] = v == 255 ? col.v : WithAlpha(col.v, cb[3] * v / 255);
            else if (da == 255)
                BlendNormal(p, cb, uint8_t(v));
            else
                BlendNormalAlpha(p, cb, uint8_t(v));
        } else {
            const uint32_t da = Alpha(d[i]);
            // The colour bytes survive even when alpha falls to 0, whereas mode 30 of
            // BltLine8To32Plain clears the pixel.
            d[i] = WithAlpha(d[i], da > v ? da - v : 0);
        }
    }
}

void BltLine32Stretch(const TDrawMode& m, const uint32_t* src, uint32_t* dst, int dx, int count, int start, int step)
{
    if (!src || !dst || count <= 0)
        return;
    uint32_t* d = dst + dx;
    const uint8_t o = m.opacity;
    // start and step are 16.16 fixed-point source positions: start 0 with step 0x8000 reads
    // indexes 0, 0, 1, 1 and doubles the width. There is no separate source offset, so start must
    // carry it. The 64-bit sum keeps long runs from overflowing, but nothing clips the index, so
    // each position must fall inside the source row.
    auto at = [&](int i) { return src[(int64_t(start) + int64_t(i) * step) >> 16]; };
    switch (m.mode) {
    case 0:
        for (int i = 0; i < count; ++i)
            d[i] = at(i);
        return;
    case 6:
        for (int i = 0; i < count; ++i) {
            const uint32_t s = at(i);
            BlendNormal(Bytes(d + i), Bytes(&s), o);
        }
        return;
    case 39:
        for (int i = 0; i < count; ++i) {
            const uint32_t s = at(i);
            const uint32_t sa = Alpha(s);
            if (sa == 0)
                continue;
            const uint32_t da = Alpha(d[i]);
            // The same order of cases as in NormalOntoAlpha, but the opacity is applied as o + 1
            // with a shift: alpha 200 at o = 127 gives 200 x 128 >> 8 = 100.
            if (da == 0)
                d[i] = o == 255 ? s : WithAlpha(s, (sa * (o + 1u)) >> 8);
            else if (sa == 255 && o == 255)
                d[i] = s;
            else if (da == 255)
                BlendNormal(Bytes(d + i), Bytes(&s), o);
            else
                BlendNormalAlpha(Bytes(d + i), Bytes(&s), o);
        }
        return;
    default:
        return;
    }
}

void BltLine8To32Stretch(const TDrawMode& m, const uint8_t* src, uint32_t* dst, int dx, int count, int start, int step)
{
    if (!src || !dst || count <= 0)
        return;
    uint32_t* d = dst + dx;
    const uint32_t o = m.opacity;
    // The record's colour is taken as it is; a colour of 0 is not replaced by opaque black as in
    // BltLine8To32Plain.
    const Colour col(m.color);
    auto at = [&](int i) { return uint32_t(src[(int64_t(start) + int64_t(i) * step) >> 16]); };
    switch (m.mode) {
    case 0:
        // Every pixel is written: the sampled coverage replaces the colour's alpha, and coverage 0
        // leaves the colour with alpha 0.
        for (int i = 0; i < count; ++i)
            d[i] = WithAlpha(col.v, at(i));
        return;
    case 6:
        for (int i = 0; i < count; ++i) {
            const uint32_t c = at(i);
            if (c == 0)
                continue;
            const uint32_t k = Div255(o * c);
            // Full weight stores the whole value, so the pixel takes the colour's alpha as well.
            if (k == 255)
                d[i] = col.v;
            else
                BlendNormal(Bytes(d + i), col.b, uint8_t(k));
        }
        return;
    case 39:
        for (int i = 0; i < count; ++i) {
            const uint32_t c = at(i);
            if (c != 0)
                BlendNormalAlpha(Bytes(d + i), col.b, uint8_t(Div255(c * o)));
        }
        return;
    default:
        return;
    }
}

void BltLine1To32Stretch(const TDrawMode& m, const uint8_t* src, uint32_t* dst, int dx, int count, int start, int step)
{
    if (!src || !dst || count <= 0)
        return;
    uint32_t* d = dst + dx;
    const uint8_t o = m.opacity;
    const Colour col(m.color);
    // The fixed-point position counts bits, not bytes: start 0 with step 0x20000 reads every
    // second bit.
    auto bit = [&](int i) { return Bit(src, (int64_t(start) + int64_t(i) * step) >> 16); };
    switch (m.mode) {
    case 0:
        for (int i = 0; i < count; ++i)
            d[i] = bit(i) ? 0xFF000000u : 0xFFFFFFFFu;
        return;
    // Clear bits leave the pixel alone in modes 6 and 39; only mode 0 writes under them, in opaque
    // white.
    case 6:
        for (int i = 0; i < count; ++i)
            if (bit(i))
                BlendNormal(Bytes(d + i), col.b, o);
        return;
    case 39:
        for (int i = 0; i < count; ++i)
            if (bit(i))
                BlendNormalAlpha(Bytes(d + i), col.b, o);
        return;
    default:
        return;
    }
}

} // namespace reru
