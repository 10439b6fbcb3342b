#pragma once
// PackBits run-length coding of one row, as PSD channels store it.

#include <cstddef>
#include <cstdint>

namespace reru {

// The most a row of n bytes can take when coded. A literal ends before a repeated byte, so a row
// such as a b b c c d d ... codes two bytes in three.
constexpr size_t PackBitsBound(size_t n)
{
    return n + n / 2 + 2;
}

// Codes n bytes into out (room for PackBitsBound(n)); returns the coded length. Chunks of at most
// 125 bytes: a run of j equal bytes becomes 1 - j and the byte, a literal of j bytes j - 1 and the
// bytes. A literal ends before a byte equal to its predecessor, which then starts the next chunk.
size_t PackBitsEncode(const uint8_t* row, size_t n, uint8_t* out);

// Codes a row of n copies of one value as runs of 120 and a last run of the rest (a rest of one
// byte is a one-byte literal); returns the coded length.
size_t PackBitsFill(uint8_t value, size_t n, uint8_t* out);

} // namespace reru
