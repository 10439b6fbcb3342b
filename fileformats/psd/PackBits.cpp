/*
 * Codes rows as PackBits chunks, each a count byte followed by one repeated byte or by literal
 * bytes. The channel coder calls the encoder for picture rows and the fill for constant ones;
 * neither keeps state between calls, so several bands can be coded at once.
 */
#include "fileformats/psd/PackBits.h"

#include <cstring>

namespace reru {
namespace {

constexpr size_t kLongestChunk = 125;
constexpr size_t kFillRun = 120;

} // namespace

size_t PackBitsEncode(const uint8_t* row, size_t n, uint8_t* out)
{
    size_t i = 0;
    size_t o = 0;
    while (i < n) {
        const uint8_t v = row[i];
        size_t j = 1;
        if (i + 1 < n && row[i + 1] == v) {
            while (j < kLongestChunk && i + j < n && row[i + j] == v)
                ++j;
            // Three equal bytes give 1 - 3 = -2, stored as 0xFE, and then the byte once.
            out[o++] = uint8_t(1 - int(j));
            out[o++] = v;
        } else {
            // A byte equal to the one before it opens the next chunk, its predecessor stays here.
            while (j < kLongestChunk && i + j < n && row[i + j] != row[i + j - 1])
                ++j;
            out[o++] = uint8_t(j - 1);
            std::memcpy(out + o, row + i, j);
            o += j;
        }
        i += j;
    }
    return o;
}

size_t PackBitsFill(uint8_t value, size_t n, uint8_t* out)
{
    size_t o = 0;
    for (; n >= kFillRun; n -= kFillRun) {
        out[o++] = uint8_t(1 - int(kFillRun));
        out[o++] = value;
    }
    if (n > 0) {
        out[o++] = uint8_t(1 - int(n));
        out[o++] = value;
    }
    return o;
}

} // namespace reru
