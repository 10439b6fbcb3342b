/*
 * Turns a run of source pixels into single-bit changes in a packed row, with the mode choosing
 * between setting, clearing and combining. A 1-bit source goes whole to BlitBitRow, while 8-bit
 * and 32-bit sources are thresholded at 128 pixel by pixel and reach the row through SetBitAt and
 * ClearBitAt. No row length is passed, so the caller must keep both runs inside their rows.
 */
#include "image/SpanKernels1.h"

#include "foundation/OneBitRows.h"

namespace reru {

namespace {

void SetBitAt(uint8_t* row, int64_t i)
{
    // Rewrites the whole byte to change one bit, so the seven neighbours keep their values; index
    // 11 is bit 3 of byte 1.
    row[i >> 3] = uint8_t(row[i >> 3] | (1u << (i & 7)));
}

void ClearBitAt(uint8_t* row, int64_t i)
{
    row[i >> 3] = uint8_t(row[i >> 3] & ~(1u << (i & 7)));
}

} // namespace

void BltLine1(const TDrawMode1& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    int op;
    switch (m.mode) {
    case 0: op = BitOpCopy; break;
    case 1:
    case 35: op = BitOpAnd; break;
    case 2:
    case 34: op = BitOpOr; break;
    case 3: op = BitOpXor; break;
    case 4: op = BitOpErase; break;
    default: return;
    }
    BlitBitRow(src, sx, count, dst, dx, op);
}

void BltLine8To1(const TDrawMode1& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    const uint8_t* s = src + sx;
    switch (m.mode) {
    case 2:
        for (int i = 0; i < count; ++i)
            if (s[i] >= 128)
                SetBitAt(dst, int64_t(dx) + i);
        break;
    case 4:
        for (int i = 0; i < count; ++i)
            if (s[i] >= 128)
                ClearBitAt(dst, int64_t(dx) + i);
        break;
    // Mode 5 acts on the unset pixels: a source value of 127 clears its bit, 128 leaves it alone,
    // and nothing is ever set.
    case 5:
        for (int i = 0; i < count; ++i)
            if (s[i] < 128)
                ClearBitAt(dst, int64_t(dx) + i);
        break;
    default:
        break;
    }
}

void BltLine32To1(const TDrawMode1& m, const uint32_t* src, int sx, uint8_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    if (m.mode != 6 && m.mode != 4)
        return;
    const uint32_t* s = src + sx;
    for (int i = 0; i < count; ++i) {
        const uint32_t p = s[i];
        if ((p >> 24) < 128)
            continue;
        // The division truncates: channels of 127, 128 and 128 average to 127 and count as dark,
        // while three of 128 count as light.
        const uint32_t mean = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3;
        const int64_t bit = int64_t(dx) + i;
        if (m.mode == 6) {
            // Dark pixels become ink, light ones clear it.
            if (mean >= 128)
                ClearBitAt(dst, bit);
            else
                SetBitAt(dst, bit);
        } else if (mean < 128) {
            ClearBitAt(dst, bit);
        }
    }
}

void BltLine8To1Masked(const TDrawMode1& m, const uint8_t* src, int sx, uint8_t* dst, int dx, int count,
                       const uint8_t* mask)
{
    if (!src || !dst || !mask || count <= 0)
        return;
    if (m.mode != 2 && m.mode != 4)
        return;
    const uint8_t* s = src + sx;
    const uint8_t* mk = mask + sx;
    for (int i = 0; i < count; ++i) {
        if (s[i] < 128 || mk[i] < 128)
            continue;
        if (m.mode == 2)
            SetBitAt(dst, int64_t(dx) + i);
        else
            ClearBitAt(dst, int64_t(dx) + i);
    }
}

} // namespace reru
