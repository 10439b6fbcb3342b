#pragma once
// Builds packed bitmaps byte by byte, the way other programs may hand them over.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dibtest {

inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = uint8_t(x >> (8 * i));
}

struct DibSpec {
    int32_t width = 1;
    int32_t height = 1;
    int bitCount = 32;
    uint32_t compression = 0;
    uint32_t usedColours = 0;
    uint32_t headerSize = 40;
    int tableEntries = 0;  // entries actually written after the header (and masks)
    bool masksAfterHeader = false;
    uint32_t greenMask = 0;
};

// Header, optional masks, a zeroed table and zeroed rows of the claimed size.
inline std::vector<uint8_t> MakeDib(const DibSpec& s, size_t& tableAt, size_t& bitsAt)
{
    const int64_t stride = ((int64_t(s.width) * s.bitCount + 31) / 32) * 4;
    const int64_t rows = s.height < 0 ? -int64_t(s.height) : s.height;
    tableAt = s.headerSize + (s.masksAfterHeader ? 12 : 0);
    bitsAt = tableAt + 4 * size_t(s.tableEntries);
    // A negative width claims a negative row size; the header itself must still fit.
    const size_t rowBytes = stride * rows > 0 ? size_t(stride * rows) : 0;
    std::vector<uint8_t> v(std::max<size_t>(bitsAt + rowBytes, 48), 0);
    Put32(v, 0, s.headerSize);
    Put32(v, 4, uint32_t(s.width));
    Put32(v, 8, uint32_t(s.height));
    v[12] = 1;
    v[14] = uint8_t(s.bitCount);
    Put32(v, 16, s.compression);
    Put32(v, 32, s.usedColours);
    if (s.greenMask != 0)
        Put32(v, 44, s.greenMask);
    return v;
}

} // namespace dibtest
