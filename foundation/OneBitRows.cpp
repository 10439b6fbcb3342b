/*
 * Copies, combines and fills runs of bits in byte rows. The row functions cut a run into a partial
 * first byte, whole bytes and a remainder, and pass each piece through CombineInByte, which masks
 * it and lets ApplyOp change the destination. The masks come from a table built at compile time,
 * which GetBitTable also hands out.
 */
#include "foundation/OneBitRows.h"

#include <array>

namespace reru {
namespace {

constexpr std::array<uint32_t, kBitTableSize> BuildBitTable()
{
    std::array<uint32_t, kBitTableSize> t{};
    for (int i = 0; i < 8; ++i)
        t[kBitTableSingle + i] = 1u << i;
    for (int n = 0; n <= 8; ++n)
        t[kBitTableLow + n] = (1u << n) - 1u;
    for (int k = 0; k < 8; ++k)
        t[kBitTableUpTo + k] = (1u << (k + 1)) - 1u;
    // Reads the UpTo section, so that must be filled first: j = 3 takes 0x1F, shifted to 0xF8.
    // Entry 16 belongs to both the Low and High sections, and both write 0xFF there.
    for (int j = 0; j < 8; ++j)
        t[kBitTableHigh + j] = (t[kBitTableUpTo + 7 - j] << j) & 0xFFu;
    for (int v = 0; v < 256; ++v) {
        uint32_t n = 0;
        for (int i = 0; i < 8; ++i)
            if (v & t[kBitTableSingle + i])
                ++n;
        t[kBitTableCount8 + v] = n;
        if (v < 16)
            t[kBitTableCount4 + v] = n;
        if (v < 4)
            t[kBitTableCount2 + v] = n;
    }
    return t;
}

constexpr std::array<uint32_t, kBitTableSize> kBitTable = BuildBitTable();

// Applies the operation to one destination byte under mask; bits are already
// shifted into place and lie inside the mask.
inline void ApplyOp(uint8_t* d, unsigned mask, unsigned bits, int op)
{
    unsigned v = *d;
    switch (op) {
    case BitOpCopy: v = (v & ~mask) | bits; break;
    // Ones outside the mask keep the neighbouring bits. Or, erase and xor need no mask, because
    // zeros in bits already leave the destination alone.
    case BitOpAnd: v = v & (bits | ~mask); break;
    case BitOpOr: v = v | bits; break;
    case BitOpErase: v = v & ~bits; break;
    case BitOpXor: v = v ^ bits; break;
    default: return;
    }
    *d = static_cast<uint8_t>(v);
}

// The common part of the byte blit and the byte fill: `bits` are the source
// bits already taken from bit 0 on.
inline void CombineInByte(unsigned srcByte, int a, int count, uint8_t* dst, int c, int op)
{
    if (count <= 0)
        return;
    a &= 7;
    c &= 7;
    if (count > 8)
        count = 8;
    // The run ends with the source byte: a = 5 and count = 6 leaves 3 bits.
    if (count > 8 - a)
        count = 8 - a;
    const unsigned mask = kBitTable[kBitTableLow + count];
    const unsigned bits = (srcByte >> a) & mask;
    if (c + count <= 8) {
        ApplyOp(dst, mask << c, bits << c, op);
    } else {
        // The run straddles two bytes: c = 6 and count = 5 gives mask 0xC0 here and 0x07 in the
        // next byte. dst[1] is touched only in this case, so a run ending inside a row's last byte
        // does not reach past it.
        ApplyOp(dst, (mask << c) & 0xFFu, (bits << c) & 0xFFu, op);
        ApplyOp(dst + 1, mask >> (8 - c), bits >> (8 - c), op);
    }
}

} // namespace

const uint32_t* GetBitTable()
{
    return kBitTable.data();
}

bool GetBit(const uint8_t* row, int x)
{
    // x & 7 can index the table directly because the single-bit section starts at 0.
    return (row[x >> 3] & kBitTable[x & 7]) != 0;
}

void SetBit(uint8_t* row, int x, bool value)
{
    uint8_t& b = row[x >> 3];
    b = static_cast<uint8_t>(b & ~kBitTable[x & 7]);
    if (value)
        b = static_cast<uint8_t>(b | kBitTable[x & 7]);
}

void ReverseBits(uint8_t* byte)
{
    unsigned v = *byte, r = 0;
    for (int i = 0; i < 8; ++i)
        if (v & (1u << i))
            r |= 0x80u >> i;
    *byte = static_cast<uint8_t>(r);
}

void BlitBitsInByte(const uint8_t* src, int a, int count, uint8_t* dst, int c, int op)
{
    if (count <= 0)
        return;
    CombineInByte(*src, a, count, dst, c, op);
}

void BlitBitRow(const uint8_t* src, int srcBit, int count, uint8_t* dst, int dstBit, int op)
{
    if (count <= 0)
        return;
    src += srcBit >> 3;
    const int a = srcBit & 7;
    dst += dstBit >> 3;
    int c = dstBit & 7;
    // This first piece brings the source to a byte boundary. With srcBit 5, dstBit 2 and count 20
    // it moves 3 bits, leaving two whole bytes and 1 bit, all placed at destination bit 5.
    const int first = 8 - a;
    if (count < first) {
        BlitBitsInByte(src, a, count, dst, c, op);
        return;
    }
    BlitBitsInByte(src, a, first, dst, c, op);
    ++src;
    c += first;
    if (c >= 8) {
        ++dst;
        c -= 8;
    }
    count -= first;
    // c stays the same from here on, and when it is not 0 each source byte spreads over two
    // destination bytes. The row is walked upwards, so a destination overlapping later source
    // bytes would change them before they are read.
    for (int n = count >> 3; n > 0; --n) {
        BlitBitsInByte(src, 0, 8, dst, c, op);
        ++src;
        ++dst;
        count -= 8;
    }
    if (count > 0)
        BlitBitsInByte(src, 0, count, dst, c, op);
}

void FillBitsInByte(uint8_t* dst, int a, int count, bool value, int op)
{
    // A fill is a blit from a source byte of all ones or all zeros, placed at
    // the same bit as the destination.
    CombineInByte(value ? 0xFFu : 0x00u, a, count, dst, a, op);
}

void FillBitRow(uint8_t* row, int bit, int count, bool value, int op)
{
    if (count <= 0)
        return;
    row += bit >> 3;
    const int a = bit & 7;
    if (count < 8 - a) {
        FillBitsInByte(row, a, count, value, op);
        return;
    }
    // Fills align to the destination, so no piece spills: bit 6 with count 13 becomes 2 bits, one
    // whole byte and 3 bits.
    FillBitsInByte(row, a, 8 - a, value, op);
    ++row;
    count -= 8 - a;
    for (int n = count >> 3; n > 0; --n) {
        FillBitsInByte(row, 0, 8, value, op);
        ++row;
    }
    // The loop above leaves count alone, so the whole bytes are taken off here.
    count &= 7;
    if (count > 0)
        FillBitsInByte(row, 0, count, value, op);
}

} // namespace reru
