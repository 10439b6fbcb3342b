/*
 * Writes one value or colour into a stretch of a single row, for pixels of 1 to 64 bits. The
 * FillRow functions overwrite from the row start and take a size in bytes. The FillLine functions
 * take a start and a count, pick the operation from the mode and do no clipping, so the caller
 * must keep the range inside the row. The FillSpanAA functions take fractional ends and clip them
 * to the width; for 8 and 32 bits PrepareSpanAA also turns the fractions into opacity weights for
 * the end pixels.
 */
#include "image/SpanFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "foundation/OneBitRows.h"
#include "image/BlendModes.h"
#include "image/NormalOverOpaque.h"

namespace reru {

namespace {

// The blend functions work on bytes, and byte 3 is used as the alpha, which matches bits 24 .. 31
// on a little-endian machine.
uint8_t* Bytes(uint32_t* p) { return reinterpret_cast<uint8_t*>(p); }

template <class T>
void StoreRepeated(T* row, int bytes, T value)
{
    if (!row || bytes <= 0)
        return;
    if (value == 0) {
        std::memset(row, 0, size_t(bytes));
        return;
    }
    // Only whole elements are written, so bytes should be a multiple of the element size: 10 bytes
    // of 32-bit pixels set two of them.
    const int n = bytes / int(sizeof(T));
    std::fill(row, row + n, value);
}

// The span [x0, x1] of a row of the given width after ordering and clipping
// the start: first and last pixel and the opacity weights (0 .. 255) of the
// two end pixels. last is the width or more when the span runs off the row.
struct TSpanAA {
    int first = 0;
    int last = 0;
    bool single = false;
    uint32_t coverSingle = 0; // single pixel: covered part
    uint32_t coverFirst = 0;  // first pixel: 255 - start fraction
    uint32_t coverLast = 0;   // last pixel: end fraction

    // The opacity o of pixel i of a span of several pixels, cut at the ends.
    uint32_t Gain(int i, uint32_t o) const
    {
        // Meant for spans with first below last. An end at the row width matches no pixel, so a
        // span running off the row keeps full opacity up to its edge.
        if (i == first)
            return Div255(o * coverFirst);
        if (i == last)
            return Div255(o * coverLast);
        return o;
    }
};

uint32_t Fraction255(double x)
{
    // Truncated, not rounded: a fraction of 0.5 gives 127.
    return uint32_t((x - std::floor(x)) * 255.0);
}

bool PrepareSpanAA(int width, double x0, double x1, TSpanAA& s)
{
    // NaN must be caught first, because it would pass the comparisons below and then be converted
    // to int, which is undefined.
    if (std::isnan(x0) || std::isnan(x1) || width <= 0)
        return false;
    if (x1 < x0)
        std::swap(x0, x1);
    if (x1 < 0 || x0 >= width)
        return false;
    if (x0 < 0)
        x0 = 0;
    // x0 now lies between 0 and the width, so the conversion is in range and first is a real
    // pixel.
    s.first = int(x0);
    // Beyond the row the end only needs to be known as "past the last pixel".
    s.last = x1 >= width ? width : int(x1);
    if (s.first == s.last) {
        s.single = true;
        // Only the part between the two ends counts: 3.25 to 3.75 covers half of pixel 3, weight
        // 127.
        const double cov = ((x1 - std::floor(x1)) - (x0 - std::floor(x0))) * 255.0;
        s.coverSingle = uint32_t(cov);
        return true;
    }
    // For 2.25 to 5.5 pixel 2 gets 192, pixels 3 and 4 are full and pixel 5 gets 127. A
    // whole-number end such as 5.0 gives pixel 5 a weight of 0, so the end is exclusive.
    s.coverFirst = 255 - Fraction255(x0);
    s.coverLast = s.last < width ? Fraction255(x1) : 255;
    return true;
}

} // namespace

void FillRow1(uint8_t* row, int bytes, uint8_t value)
{
    // Only the lowest bit of value counts, and whole bytes are set, including unused bits after
    // the last pixel.
    if (row && bytes > 0)
        std::memset(row, (value & 1) ? 0xFF : 0x00, size_t(bytes));
}

void FillRow8(uint8_t* row, int bytes, uint8_t value)
{
    if (row && bytes > 0)
        std::memset(row, value, size_t(bytes));
}

void FillRow16(uint16_t* row, int bytes, uint16_t value) { StoreRepeated(row, bytes, value); }
void FillRow32(uint32_t* row, int bytes, uint32_t value) { StoreRepeated(row, bytes, value); }
void FillRow64(uint64_t* row, int bytes, uint64_t value) { StoreRepeated(row, bytes, value); }

void FillLine1(const TFillInfo1& f, uint8_t* row, int firstBit, int count)
{
    if (!row || count <= 0)
        return;
    int op;
    switch (f.mode) {
    case 0:
    case 2: op = BitOpCopy; break;
    case 3: op = BitOpAnd; break;
    case 4: op = BitOpOr; break;
    case 5: op = BitOpXor; break;
    // Other modes leave the row untouched.
    default: return;
    }
    FillBitRow(row, firstBit, count, (f.value & 1) != 0, op);
}

void FillLine8(const TFillInfo8& f, uint8_t* row, int first, int count)
{
    if (!row || count <= 0)
        return;
    uint8_t* d = row + first;
    const uint32_t o = f.opacity, v = f.value;
    switch (f.mode) {
    case 0:
        // Mode 0 stores the value without looking at the opacity.
        std::memset(d, f.value, size_t(count));
        break;
    case 1:
    case 2:
        if (o == 255) {
            std::memset(d, f.value, size_t(count));
            break;
        }
        for (int i = 0; i < count; ++i)
            d[i] = uint8_t(Div255(v * o + (255 - o) * d[i]));
        break;
    case 6: {
        // This mode only raises pixels: value 200 at opacity 128 gives 100, and pixels already
        // above that stay as they are.
        const uint8_t top = uint8_t(o == 255 ? v : Div255(v * o));
        for (int i = 0; i < count; ++i)
            d[i] = std::max(d[i], top);
        break;
    }
    default:
        break;
    }
}

void FillLine16(const TFillInfo16& f, uint16_t* row, int first, int count)
{
    if (!row || count <= 0 || f.mode != 0)
        return;
    std::fill(row + first, row + first + count, f.value);
}

void FillLine32(const TFillInfo32& f, uint32_t* row, int first, int count)
{
    if (!row || count <= 0)
        return;
    uint32_t* d = row + first;
    const uint8_t o = f.opacity;
    const uint32_t c = f.color;
    uint8_t cb[4];
    std::memcpy(cb, &c, 4);
    switch (f.mode) {
    case 0:
        std::fill(d, d + count, c);
        break;
    case 1: {
        // BlendNormal leaves the destination's alpha as it is.
        CNormalOverOpaque(c, o).OverRun(d, count);
        break;
    }
    case 2: {
        // An opaque colour at full opacity replaces whatever lies below, so no pixel has to be
        // read.
        if (cb[3] == 255 && o == 255) {
            std::fill(d, d + count, c);
            break;
        }
        const CNormalOverOpaque over(c, o);
        for (int i = 0; i < count;) {
            // Runs of opaque pixels (all of a row over paper) go together.
            int end = i;
            while (end < count && (d[end] >> 24) == 255)
                ++end;
            if (end > i) {
                over.OverRun(d + i, end - i);
                i = end;
                continue;
            }
            // An empty pixel has no colour worth mixing, so it takes the new colour, with alpha
            // scaled by the opacity: 128 at opacity 128 becomes 64. Partly transparent pixels go
            // through the full alpha blend.
            const uint32_t da = d[i] >> 24;
            if (da == 0)
                d[i] = o == 255 ? c : (c & 0x00FFFFFFu) | Div255(uint32_t(o) * cb[3]) << 24;
            else
                BlendNormalAlpha(Bytes(d + i), cb, o);
            ++i;
        }
        break;
    }
    default:
        break;
    }
}

void FillLine64(const TFillInfo64& f, uint64_t* row, int first, int count)
{
    if (!row || count <= 0)
        return;
    uint64_t* d = row + first;
    switch (f.mode) {
    case 0:
        std::fill(d, d + count, f.color);
        break;
    case 1:
        for (int i = 0; i < count; ++i)
            BlendNormal64(d + i, &f.color, f.opacity);
        break;
    case 2:
        for (int i = 0; i < count; ++i)
            BlendNormalAlpha64(d + i, &f.color, f.opacity);
        break;
    default:
        break;
    }
}

// The mode is not consulted: the colour is always blended over the row, with coverage multiplied
// into the opacity.
void FillSpanAA32(const TFillInfo32& f, uint32_t* row, int width, double x0, double x1)
{
    TSpanAA s;
    if (!row || !PrepareSpanAA(width, x0, x1, s))
        return;
    const uint32_t o = f.opacity;
    uint8_t cb[4];
    std::memcpy(cb, &f.color, 4);
    if (s.single) {
        BlendNormalAlpha(Bytes(row + s.first), cb, uint8_t(Div255(o * s.coverSingle)));
        return;
    }
    // s.last may equal the width, so the loop limit is what keeps the writes inside the row.
    const int end = std::min(s.last, width - 1);
    for (int i = s.first; i <= end; ++i) {
        const uint32_t g = s.Gain(i, o);
        uint8_t* p = Bytes(row + i);
        // An opaque pixel stays opaque, so the blend that leaves alpha alone is enough; other
        // pixels need their alpha recomputed.
        if (p[3] == 255)
            BlendNormal(p, cb, uint8_t(g));
        else
            BlendNormalAlpha(p, cb, uint8_t(g));
    }
}

void FillSpanAA8(const TFillInfo8& f, uint8_t* row, int width, double x0, double x1)
{
    TSpanAA s;
    if (!row || !PrepareSpanAA(width, x0, x1, s))
        return;
    const uint32_t o = f.opacity, v = f.value;
    if (s.single) {
        BlendNormal8(row + s.first, &f.value, uint8_t(Div255(s.coverSingle * o)));
        return;
    }
    const int end = std::min(s.last, width - 1);
    for (int i = s.first; i <= end; ++i) {
        const uint32_t g = s.Gain(i, o);
        row[i] = g == 255 ? uint8_t(v) : uint8_t(Div255((255 - g) * row[i] + g * v));
    }
}

// Gives the result of FillSpanAA8 on a zeroed row as three values, so no row is needed.
// middleValue is for the pixels strictly between first and last, of which there may be none. When
// it returns false, out is not written.
bool SpanValuesAA8(const TFillInfo8& f, int width, double x0, double x1, TSpanValues8& out)
{
    TSpanAA s;
    if (!PrepareSpanAA(width, x0, x1, s))
        return false;
    const uint32_t o = f.opacity, v = f.value;
    if (s.single) {
        uint8_t p = 0;
        BlendNormal8(&p, &f.value, uint8_t(Div255(s.coverSingle * o)));
        out.first = out.last = s.first;
        out.firstValue = out.middleValue = out.lastValue = p;
        return true;
    }
    // FillSpanAA8's pixel over a zero.
    const auto over0 = [v](uint32_t g) { return uint8_t(g == 255 ? v : Div255(g * v)); };
    out.first = s.first;
    out.last = std::min(s.last, width - 1);
    out.firstValue = over0(s.Gain(out.first, o));
    out.middleValue = over0(o);
    // If the span starts in the last pixel and runs off the row, first and last are the same
    // pixel; Gain tests the start first, so both values agree.
    out.lastValue = over0(s.Gain(out.last, o));
    return true;
}

void FillSpanAA1(const TFillInfo1& f, uint8_t* row, int width, double x0, double x1)
{
    if (!row || std::isnan(x0) || std::isnan(x1))
        return;
    if (x1 < x0)
        std::swap(x0, x1);
    // The count comes from the unclipped ends; clipping then keeps the write
    // inside the row, so a careless caller cannot write past it.
    const double count = std::trunc(x1 - x0 + 1);
    double a = std::trunc(x0);
    double b = a + count; // one past the last bit
    // Clipping is done in doubles, so ends far outside the row are cut before the conversion to
    // int. For -2.5 to 3 the range -2 .. 4 becomes 0 .. 4, which sets bits 0 to 3.
    a = std::max(a, 0.0);
    b = std::min(b, double(width));
    if (b <= a)
        return;
    FillBitRow(row, int(a), int(b - a), (f.value & 1) != 0, BitOpCopy);
}

} // namespace reru
