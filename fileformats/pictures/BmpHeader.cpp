/*
 * Checks a BMP's headers against the real file size and then moves the stream forward to the first
 * pixel row. ReadBmpHeader must succeed first and leaves the stream at byte 54; after it, call
 * either ReadBmpPalette or SkipToBmpRows, not both, as each counts its way to the rows from that
 * point.
 */
#include "fileformats/pictures/BmpHeader.h"

#include <cstdint>
#include <cstdio>

#include "foundation/FileSeek.h"
#include "imaging/Dib.h"

namespace reru {
namespace {

constexpr uint32_t kFileHeaderSize = 14;

uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Puts the stream back where it was. The failure value -1 is below the header size, so
// ReadBmpHeader refuses such a stream with its length test.
int64_t StreamSize(std::FILE* f)
{
    if (!f)
        return -1;
    const off_t here = ::ftello(f);
    if (here < 0 || ::fseeko(f, 0, SEEK_END) != 0)
        return -1;
    const off_t size = ::ftello(f);
    if (::fseeko(f, here, SEEK_SET) != 0)
        return -1;
    return size;
}

// 1 bit gives 2 entries, 4 bits 16 and 8 bits 256; deeper pixels have no default table.
int DefaultPaletteCount(int bitCount)
{
    return bitCount <= 8 ? 1 << bitCount : 0;
}

// The table starts right after the information header.
uint64_t TableStart(const TBmpHeader& h) { return uint64_t(kFileHeaderSize) + h.infoSize; }

} // namespace

bool ReadBmpHeader(CFileSeek& file, TBmpHeader& h)
{
    h = TBmpHeader{};
    const int64_t fileSize = StreamSize(file.GetFilePointer());
    uint8_t b[kFileHeaderSize + kDibInfoHeaderSize];
    if (fileSize < int64_t(sizeof b) || !file.Read(b, int32_t(sizeof b)))
        return false;
    if (b[0] != 'B' || b[1] != 'M')
        return false;
    const uint8_t* info = b + kFileHeaderSize;
    h.offBits = U32(b + 10);
    h.infoSize = U32(info);
    h.width = static_cast<int32_t>(U32(info + 4));
    const int32_t height = static_cast<int32_t>(U32(info + 8));
    h.bitCount = U16(info + 14);
    h.compression = U32(info + 16);
    h.xPelsPerMeter = static_cast<int32_t>(U32(info + 24));
    h.colorsUsed = U32(info + 32);
    if (h.infoSize < uint32_t(kDibInfoHeaderSize) || TableStart(h) > uint64_t(fileSize))
        return false;
    // The height is limited on both sides before it is negated below, so the lowest 32-bit value
    // never reaches the minus sign.
    if (h.width < 1 || h.width > kBmpMaxSide || height == 0 || height < -kBmpMaxSide || height > kBmpMaxSide)
        return false;
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    // This limit also keeps the table within the 1024-byte buffer of ReadBmpPalette.
    if (h.colorsUsed > 256)
        return false;
    h.paletteCount = h.colorsUsed != 0 ? int(h.colorsUsed) : DefaultPaletteCount(h.bitCount);
    int padding = 0;
    if (!DibStride(int64_t(h.width) * h.bitCount, h.stride, padding) || h.stride == 0)
        return false;
    // For a 40-byte header and 256 colours the table ends at 14 + 40 + 1024 = 1078.
    const uint64_t tableEnd = TableStart(h) + 4 * uint64_t(h.paletteCount);
    // Offsets past 2 GiB do not occur in pictures the program can hold.
    if (h.offBits < tableEnd || h.offBits > uint32_t(INT32_MAX))
        return false;
    const uint64_t rowsEnd = uint64_t(h.offBits) + uint64_t(h.stride) * uint64_t(h.height);
    if (rowsEnd > uint64_t(fileSize))
        return false;
    return true;
}

bool ReadBmpPalette(CFileSeek& file, const TBmpHeader& h, uint32_t palette[256])
{
    for (int i = 0; i < 256; ++i)
        palette[i] = 0;
    // Only the first 40 bytes of the information header were read; a 124-byte header leaves 84 to
    // pass over before the table.
    if (h.infoSize > uint32_t(kDibInfoHeaderSize) && !file.Skip(int32_t(h.infoSize - kDibInfoHeaderSize)))
        return false;
    uint8_t entries[4 * 256];
    if (h.paletteCount > 0) {
        if (!file.Read(entries, 4 * h.paletteCount))
            return false;
        for (int i = 0; i < h.paletteCount; ++i)
            palette[i] = U32(entries + 4 * i);
    }
    const uint64_t at = TableStart(h) + 4 * uint64_t(h.paletteCount);
    // ReadBmpHeader made sure that offBits is not below the table's end, so the difference cannot
    // wrap.
    return h.offBits == at || file.Skip(int32_t(h.offBits - at));
}

bool SkipToBmpRows(CFileSeek& file, const TBmpHeader& h)
{
    const uint64_t at = uint64_t(kFileHeaderSize) + kDibInfoHeaderSize;
    return h.offBits == at || file.Skip(int32_t(h.offBits - at));
}

} // namespace reru
