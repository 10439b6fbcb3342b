/*
 * Reads packed device-independent bitmaps. The CDIB constructor checks header, colour table and
 * pixel extent against the byte count and marks the object valid only at the end; the decoders
 * refuse an invalid one, an unsuitable depth or a target of another size. Pixels are not copied,
 * so the caller's bytes must outlive the object. Row hides the storage order, letting each decoder
 * work from the top down.
 */
#include "imaging/Dib.h"

#include <cstring>
#include <limits>

#include "foundation/OneBitRows.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/PixelValues.h"

namespace reru {
namespace {

uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
// Wider than any image the program could hold; keeps every product below in 64 bits.
constexpr int64_t kMaxDibSide = 1 << 20;

uint8_t Reversed(uint8_t b)
{
    ReverseBits(&b);
    return b;
}

} // namespace

// Rows are padded to whole 32-bit units: 33 bits take 8 bytes with 31 bits of padding. A negative
// or oversized count fails with both results zeroed.
bool DibStride(int64_t bits, int64_t& stride, int& paddingBits)
{
    if (bits < 0 || bits > std::numeric_limits<int32_t>::max() * int64_t(8)) {
        stride = 0;
        paddingBits = 0;
        return false;
    }
    stride = ((bits + 31) / 32) * 4;
    paddingBits = (bits % 32) == 0 ? 0 : int(32 - bits % 32);
    return true;
}

// A negative count yields 0, from the zeroed stride.
int DibStride(int bits)
{
    int64_t stride = 0;
    int padding = 0;
    DibStride(bits, stride, padding);
    return static_cast<int>(stride);
}

// Returns 0 both for a header cut short and for a bitmap without a table. A zero used-colour field
// means the full table, 256 entries at 8 bits; counts over 256 pass through 257 and come back as
// 0.
int DibColorCount(const uint8_t* header, size_t size)
{
    if (!header || size < 4)
        return 0;
    const uint32_t headerSize = U32(header);
    int count = 0;
    if (headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize)
            return 0;
        const int bitCount = U16(header + 10);
        count = bitCount <= 8 ? 1 << bitCount : 257;
    } else {
        if (size < size_t(kDibInfoHeaderSize))
            return 0;
        const uint32_t used = U32(header + 32);
        const int bitCount = U16(header + 14);
        if (used != 0)
            count = used > 256 ? 257 : int(used);
        else
            count = bitCount <= 8 ? 1 << bitCount : 0;
    }
    return count > 256 ? 0 : count;
}

// Gives the offset of the rows right after header, masks and table, or 0 on failure; the caller
// still has to compare it with the size. `is565` is written only for 16-bit data with masks, so it
// must be initialised beforehand.
size_t DibBits(const uint8_t* header, size_t size, bool& is565)
{
    if (!header || size < size_t(kDibInfoHeaderSize))
        return 0;
    const uint32_t headerSize = U32(header);
    size_t offset = size_t(headerSize) + 4 * size_t(DibColorCount(header, size));
    const int bitCount = U16(header + 14);
    if (U32(header + 16) == kCompressionBitFields && (bitCount == 16 || bitCount == 32)) {
        // The masks follow a 40-byte header; later header versions hold them inside, green at
        // the same place either way.
        if (headerSize == uint32_t(kDibInfoHeaderSize))
            offset += 12;
        // The green mask occupies bytes 44 to 47, so 48 bytes must be present before it is read.
        if (size < 48)
            return 0;
        if (bitCount == 16)
            is565 = U32(header + 44) == 0x07E0;
    }
    return offset;
}

CDIB::CDIB(const uint8_t* data, size_t size) : CDIB(data, size, 0) {}

// A `bitsOffset` of 0 means the rows directly follow the header data; any other value gives their
// position from the start of `data`.
CDIB::CDIB(const uint8_t* data, size_t size, size_t bitsOffset)
{
    // The grey ramp remains for entries a short table does not fill, so every 8-bit index has a
    // defined colour.
    for (int i = 0; i < 256; ++i)
        palette_[i] = uint32_t(i) * 0x010101u;
    colorCount_ = 256;
    header_ = data;
    if (!data || size < size_t(kDibInfoHeaderSize))
        return;
    const uint32_t headerSize = U32(data);
    if (headerSize < uint32_t(kDibInfoHeaderSize) || headerSize > size)
        return;
    const int32_t width = static_cast<int32_t>(U32(data + 4));
    const int32_t height = static_cast<int32_t>(U32(data + 8));
    const int bitCount = U16(data + 14);
    const uint32_t compression = U32(data + 16);
    // A negative height marks rows stored top first, so only zero and excessive magnitudes are
    // refused.
    if (width < 1 || width > kMaxDibSide || height == 0 || height < -kMaxDibSide || height > kMaxDibSide)
        return;
    switch (bitCount) {
    case 1: case 4: case 8: case 24:
        if (compression != kCompressionNone)
            return;
        break;
    case 16: case 32:
        if (compression != kCompressionNone && compression != kCompressionBitFields)
            return;
        break;
    default:
        return;
    }
    // A used-colour count above 256 would put the rows where the fixed table cannot follow.
    if (U32(data + 32) > 256)
        return;
    const int count = DibColorCount(data, size);
    const size_t tableEnd = size_t(headerSize) + 4 * size_t(count);
    if (tableEnd > size)
        return;
    // With a 40-byte header the bit-field masks come before the table.
    const size_t tableAt = (compression == kCompressionBitFields && headerSize == uint32_t(kDibInfoHeaderSize))
                               ? headerSize + 12 : headerSize;
    if (tableAt + 4 * size_t(count) > size)
        return;
    bool is565 = false;
    size_t bitsAt = DibBits(data, size, is565);
    if (bitsOffset != 0) {
        // A given offset may leave a gap after the table but may not point into it.
        if (bitsOffset < tableAt + 4 * size_t(count))
            return;
        bitsAt = bitsOffset;
    }
    if (bitsAt == 0 || bitsAt > size)
        return;
    int64_t stride = 0;
    int padding = 0;
    if (!DibStride(int64_t(width) * bitCount, stride, padding))
        return;
    const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
    // The division of work matters here: `bitsAt` was already held to `size`, so the subtraction
    // cannot wrap. Every row, the last included, must be there with its padding.
    if (stride * rows > int64_t(size - bitsAt))
        return;

    // Members describing the pixels are filled only after the last check, with the valid flag set
    // at the very end.
    for (int i = 0; i < count; ++i)
        palette_[i] = U32(data + tableAt + 4 * size_t(i));
    colorCount_ = count;
    width_ = width;
    height_ = static_cast<int32_t>(rows);
    bitCount_ = bitCount;
    is565_ = is565 ? 1 : 0;
    bits_ = data + bitsAt;
    stride_ = stride;
    topDown_ = height < 0;
    valid_ = true;
}

const uint8_t* CDIB::Row(int y) const
{
    // For a bottom-up bitmap of height 3, row 0 is stored row 2. `y` is not checked, so callers
    // stay within the height.
    const int64_t stored = topDown_ ? y : int64_t(height_) - 1 - y;
    return bits_ + stored * stride_;
}

bool CDIB::DecodeTo1(CImage1& image) const
{
    if (!valid_ || bitCount_ != 1 || image.Width() != width_ || image.Height() != height_)
        return false;
    const int bytes = (width_ + 7) / 8;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = Row(y);
        // Bit order is mirrored and the values inverted, without consulting the colour table:
        // 0x80, the leftmost pixel set, becomes 0x01 and then 0xFE. A width of 10 passes two whole
        // bytes, padding bits included.
        for (int i = 0; i < bytes; ++i)
            image.SetByte(i * 8, y, static_cast<uint8_t>(~Reversed(row[i])));
    }
    return true;
}

bool CDIB::DecodeTo8(CImage8& image) const
{
    if (!valid_ || bitCount_ != 8 || image.Width() != width_ || image.Height() != height_)
        return false;
    uint8_t level[256];
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = palette_[i] | 0xFF000000u;
        // Levels are inverted luma, so darker table colours give higher values. Working them out
        // per entry leaves one lookup per pixel.
        level[i] = static_cast<uint8_t>(255 - PixelLuma(&c));
    }
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = Row(y);
        uint8_t* out = image.PixelAtUnchecked(0, y);
        for (int x = 0; x < width_; ++x)
            out[x] = level[row[x]];
    }
    return true;
}

bool CDIB::DecodeTo32(CImage32& image) const
{
    if (!valid_ || (bitCount_ != 16 && bitCount_ != 24 && bitCount_ != 32) || image.Width() != width_ ||
        image.Height() != height_)
        return false;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = Row(y);
        uint32_t* out = image.PixelAtUnchecked(0, y);
        for (int x = 0; x < width_; ++x) {
            uint32_t b, g, r, a = 255;
            if (bitCount_ == 16) {
                const uint32_t p = U16(row + 2 * x);
                // Five-bit channels move to the top of the byte with the low bits zero, so full
                // intensity is 248; six-bit green reaches 252.
                b = (p & 0x1F) << 3;
                if (is565_) {
                    g = ((p >> 5) & 0x3F) << 2;
                    r = ((p >> 11) & 0x1F) << 3;
                } else {
                    g = ((p >> 5) & 0x1F) << 3;
                    r = ((p >> 10) & 0x1F) << 3;
                }
            } else if (bitCount_ == 24) {
                const uint8_t* p = row + 3 * x;
                b = p[0];
                g = p[1];
                r = p[2];
            } else {
                const uint8_t* p = row + 4 * x;
                b = p[0];
                g = p[1];
                r = p[2];
                // The stored fourth byte is passed on as alpha even when it is zero; the other
                // depths keep 255.
                a = p[3];
            }
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return true;
}

bool CDIB::DecodeIndexedTo32(CImage32& image) const
{
    if (!valid_ || (bitCount_ != 1 && bitCount_ != 4 && bitCount_ != 8) || image.Width() != width_ ||
        image.Height() != height_)
        return false;
    uint32_t colour[256];
    // The table's fourth byte is overridden, so indexed pixels come out opaque.
    for (int i = 0; i < 256; ++i)
        colour[i] = palette_[i] | 0xFF000000u;
    const int perByte = 8 / bitCount_;
    const unsigned mask = (1u << bitCount_) - 1;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = Row(y);
        uint32_t* out = image.PixelAtUnchecked(0, y);
        for (int x = 0; x < width_; ++x) {
            // The leftmost pixel of a byte sits in its highest bits.
            const int shift = 8 - bitCount_ * (x % perByte + 1);
            out[x] = colour[(row[x / perByte] >> shift) & mask];
        }
    }
    return true;
}

} // namespace reru
