/*
 * Copies, fills, tests and samples one-bit images packed eight pixels to a byte, where pixel x is
 * bit x & 7 counted from the lowest. ByteAt returns null and SetBit and ClearBit do nothing
 * outside the image, while the Unchecked methods leave the bounds to the caller.
 */
#include "image/Image1.h"

#include "foundation/OneBitRows.h"
#include "image/AnglesAndDistances.h"
#include "image/ByteScan.h"

#include <cstring>

namespace reru {

bool CImage1::Copy(const CImage1& src)
{
    if (&src == this)
        return pixels_ != nullptr;
    if (!src.pixels_)
        return false;
    // If Resize fails, only pixel (0, 0) is carried over. After success both images have the same
    // size, and the memcpy relies on their strides being equal too.
    if (!Resize(src.Width(), src.Height())) {
        SetPixelUnchecked(0, 0, src.GetPixelUnchecked(0, 0));
        return false;
    }
    std::memcpy(pixels_, src.pixels_, static_cast<size_t>(stride_) * static_cast<size_t>(height_));
    return true;
}

uint8_t* CImage1::ByteAt(int x, int y, int* bit)
{
    if (!Contains(x, y))
        return nullptr;
    if (bit)
        *bit = x & 7;
    return Byte(x, y);
}

const uint8_t* CImage1::ByteAt(int x, int y, int* bit) const
{
    if (!Contains(x, y))
        return nullptr;
    if (bit)
        *bit = x & 7;
    return Byte(x, y);
}

uint8_t CImage1::GetPixelWrap(int x, int y) const
{
    return GetPixelUnchecked(PositiveMod(x, width_), PositiveMod(y, height_));
}

// Only turns pixels on; an even value changes nothing. ClearBit is the opposite.
void CImage1::SetBit(int x, int y, uint8_t value)
{
    if ((value & 1) && Contains(x, y))
        *Byte(x, y) = static_cast<uint8_t>(*Byte(x, y) | (1u << (x & 7)));
}

void CImage1::ClearBit(int x, int y, uint8_t value)
{
    if (!(value & 1) && Contains(x, y))
        *Byte(x, y) = static_cast<uint8_t>(*Byte(x, y) & ~(1u << (x & 7)));
}

uint8_t CImage1::Coverage(uint8_t b0, uint8_t b1, int x) const
{
    if (b0 == 0x00 && b1 == 0x00)
        return 0;
    if (b0 == 0xFF && b1 == 0xFF)
        return 255;
    // The two bits of the pair: bit x mod 8 and the next one, which does not
    // exist past bit 7 and then counts as clear.
    const unsigned pair = 3u << (x & 7);
    const uint32_t* t = GetBitTable();
    const unsigned n = t[kBitTableCount8 + (b0 & pair & 0xFFu)] + t[kBitTableCount8 + (b1 & pair & 0xFFu)];
    // One to four set pixels give 64, 128, 192 and 256, the last held to 255.
    const unsigned c = n * 64;
    return static_cast<uint8_t>(c > 255 ? 255 : c);
}

uint8_t CImage1::Coverage2x2(int x, int y) const
{
    return Coverage(GetByte(x, y), GetByte(x, y + 1), x);
}

uint8_t CImage1::Coverage2x2Unchecked(int x, int y) const
{
    // Row y + 1 is read as well, so it too must lie in the image.
    return Coverage(*Byte(x, y), *Byte(x, y + 1), x);
}

void CImage1::Fill(uint8_t value)
{
    const size_t count = static_cast<size_t>(stride_) * static_cast<size_t>(height_);
    if (pixels_ && count)
        std::memset(pixels_, (value & 1) ? 0xFF : 0x00, count);
}

bool CImage1::IsUniform(uint8_t& value) const
{
    // Needs allocated pixels. Whole rows are compared, so any spare bits after the width must
    // match as well, as they do after Fill.
    value = *pixels_ & 1;
    const size_t count = static_cast<size_t>(stride_) * static_cast<size_t>(height_);
    return AllBytesEqual(pixels_, count, value ? 0xFF : 0x00);
}

} // namespace reru
