/*
 * Computes MD5 digests of byte blocks held in memory and prints them as hexadecimal text. Compute
 * loads the initial state, feeds the data through m_block in 64-byte pieces, and closes with the
 * padding and the bit length; Transform mixes the current m_block into m_state each time. MD5HexOf
 * reads the finished state through GetState and turns it into digest byte order, and MD5Hex wraps
 * these steps for a string. A digest cannot be continued: each accepted Compute call starts
 * afresh.
 */
#include "foundation/Md5.h"

#include <cstdio>
#include <cstring>

namespace reru {

namespace {

// Loaded by the constructor and again by Compute, so both start from the same four words.
constexpr std::uint32_t kInit[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation counts for the 64 steps, one row for each round of 16. They lie between 4 and 23, which
// keeps both shifts in Rotl within range.
constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

std::uint32_t Rotl(std::uint32_t x, int n)
{
    // n must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit
    // value.
    return (x << n) | (x >> (32 - n));
}

std::uint32_t ByteSwap(std::uint32_t x)
{
    // Reverses the four bytes: 0x01020304 gives 0x01, 0x0200, 0x030000 and 0x04000000, which
    // combine to 0x04030201.
    return (x >> 24) | ((x >> 8) & 0xFF00u) | ((x << 8) & 0xFF0000u) | (x << 24);
}

} // namespace

CMD5Hash::CMD5Hash()
{
    // Until Compute succeeds, GetState returns these starting words, which are not the digest of
    // empty input.
    std::memcpy(m_state, kInit, sizeof m_state);
    std::memset(m_block, 0, sizeof m_block);
}

void CMD5Hash::Transform()
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // Words are assembled low byte first by shifts, so the result does not depend on the byte
        // order of the machine: bytes 01 02 03 04 become 0x04030201. The casts widen before
        // shifting, which keeps the top byte out of a sign bit.
        x[i] = std::uint32_t(m_block[i * 4]) | (std::uint32_t(m_block[i * 4 + 1]) << 8) |
               (std::uint32_t(m_block[i * 4 + 2]) << 16) | (std::uint32_t(m_block[i * 4 + 3]) << 24);
    }
    std::uint32_t a = m_state[0];
    std::uint32_t b = m_state[1];
    std::uint32_t c = m_state[2];
    std::uint32_t d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f = 0;
        int g = 0;
        // Each round of 16 steps has its own mixing function f and its own order g of reading the
        // block. The mask 15 is a remainder by 16, so every word is used once per round: step 16
        // reads word 81 & 15 = 1, step 32 word 101 & 15 = 5, step 48 word 336 & 15 = 0.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        // Computed before the four variables move along, because it needs the old a and b. The
        // unsigned sums wrap at 2^32, as the algorithm requires.
        const std::uint32_t next = b + Rotl(a + f + kSine[i] + x[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the state it started from, which chains each block to those
    // before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

bool CMD5Hash::Compute(const void* data, std::int32_t length)
{
    // Tested before the state is touched. A null pointer with length 0 passes and gives the digest
    // of empty input.
    if (length < 0 || (length > 0 && !data)) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Drops the result of an earlier call, so one object can digest several inputs in turn.
    std::memcpy(m_state, kInit, sizeof m_state);

    std::int32_t pos = 0;
    // The remaining length is compared, not pos + 64, which could overflow for lengths close to
    // the 32-bit maximum.
    for (; length - pos >= 64; pos += 64) {
        std::memcpy(m_block, bytes + pos, 64);
        Transform();
    }
    const std::int32_t rest = length - pos;
    // Clears what the last full block left behind, since the padding between marker and length
    // must be zero.
    std::memset(m_block, 0, sizeof m_block);
    // With nothing left the copy is skipped, so a null data pointer is not passed to memcpy.
    if (rest > 0) {
        std::memcpy(m_block, bytes + pos, static_cast<std::size_t>(rest));
    }
    // rest is at most 63, so the marker byte still fits in the block.
    m_block[rest] = 0x80;
    // The length needs bytes 56 to 63. With rest 55 the marker sits at 55 and everything fits in
    // one block; with rest 56 the marker takes the first length byte, so a second block is needed.
    if (rest >= 56) {
        // No room left for the length field: it goes into one more block.
        Transform();
        std::memset(m_block, 0, sizeof m_block);
    }
    // Widened before multiplying, because the bit count of a long input exceeds 32 bits. It is
    // stored low byte first: 3 bytes make 24 bits, so m_block[56] becomes 0x18 and the other seven
    // bytes 0.
    const std::uint64_t bits = static_cast<std::uint64_t>(length) * 8u;
    for (int i = 0; i < 8; ++i) {
        m_block[56 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    Transform();
    return true;
}

void CMD5Hash::GetState(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d) const
{
    a = m_state[0];
    b = m_state[1];
    c = m_state[2];
    d = m_state[3];
}

std::string MD5HexOf(const CMD5Hash& hash)
{
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t d = 0;
    hash.GetState(a, b, c, d);
    char text[33];
    // The state words hold the digest low byte first, so each is swapped to print byte 0 first:
    // 0x67452301 prints as 01234567. The width 8 with zero fill keeps leading zeros, making the
    // text 32 characters plus the terminator.
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", ByteSwap(a), ByteSwap(b), ByteSwap(c), ByteSwap(d));
    return std::string(text, 32);
}

std::string MD5Hex(const std::string& bytes)
{
    CMD5Hash hash;
    // Longer texts than a 32-bit length can name are not digested here;
    // the time tags that use this are a few dozen bytes.
    if (bytes.size() > 0x7FFFFFFFu) {
        // An empty result marks the refused length; an empty input still yields 32 digits.
        return std::string();
    }
    // The result needs no test: the length was just checked to fit, and data() of a string is not
    // null.
    hash.Compute(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return MD5HexOf(hash);
}

} // namespace reru
