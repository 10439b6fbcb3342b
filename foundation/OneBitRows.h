#pragma once

#include <cstdint>

// Operations on runs of bits inside byte rows. Bit order for every one-bit
// row in the system: pixel x lies in byte x / 8, bit x mod 8, bit 0 being the
// least significant, so the leftmost pixel of a byte is its lowest bit.

namespace reru {

// Raster operation codes for the bit blits and fills (s = source, d = destination).
enum TBitOp : int {
    BitOpCopy = 0,  // d = s
    BitOpAnd = 1,   // d = d AND s
    BitOpOr = 2,    // d = d OR s
    BitOpErase = 3, // d = d AND NOT s
    BitOpXor = 4,   // d = d XOR s
    // any other code leaves the destination unchanged
};

// Layout of the shared bit-mask table (308 entries).
constexpr int kBitTableSingle = 0;     // 0..7: 1 << i
constexpr int kBitTableLow = 8;        // 8..16: (1 << n) - 1, n = 0..8
constexpr int kBitTableHigh = 16;      // 16..23: bits j..7 set
constexpr int kBitTableUpTo = 24;      // 24..31: (1 << (k + 1)) - 1
constexpr int kBitTableCount8 = 32;    // 32..287: set bits of a byte
constexpr int kBitTableCount4 = 288;   // 288..303: set bits of a nibble
constexpr int kBitTableCount2 = 304;   // 304..307: set bits of a bit pair
constexpr int kBitTableSize = 308;

const uint32_t* GetBitTable();

bool GetBit(const uint8_t* row, int x);
void SetBit(uint8_t* row, int x, bool value);
void ReverseBits(uint8_t* byte);

// Combines up to 8 bits from source bit a of one byte into dst at bit c,
// spilling into dst[1] when c + count > 8.
void BlitBitsInByte(const uint8_t* src, int a, int count, uint8_t* dst, int c, int op);
void BlitBitRow(const uint8_t* src, int srcBit, int count, uint8_t* dst, int dstBit, int op);
void FillBitsInByte(uint8_t* dst, int a, int count, bool value, int op);
void FillBitRow(uint8_t* row, int bit, int count, bool value, int op);

} // namespace reru
