/*
 * Copies, fills and compares whole 8-bit images and changes single pixels. The whole-image
 * operations treat the pixels as one run of bytes, which works because at 8 bits the stride equals
 * the width, with no padding between rows. Blending, maximum and minimum go through PixelAt and do
 * nothing outside the image.
 */
#include "image/Image8.h"

#include "image/AnglesAndDistances.h"
#include "image/ByteScan.h"

#include <algorithm>
#include <cstring>

namespace reru {

CImage8::CImage8(int width, int height) : CImage8()
{
    Resize(width, height);
}

bool CImage8::Copy(const CImage8& src)
{
    if (&src == this)
        return pixels_ != nullptr;
    if (!src.pixels_)
        return false;
    // A failed resize leaves the 1 x 1 inline pixel, so there is room for the source's first pixel
    // only.
    if (!Resize(src.Width(), src.Height())) {
        *pixels_ = *src.pixels_;
        return false;
    }
    std::memcpy(pixels_, src.pixels_, static_cast<size_t>(stride_) * static_cast<size_t>(height_));
    return true;
}

uint8_t CImage8::GetPixelWrap(int x, int y) const
{
    return *Address(pixels_, PositiveMod(x, width_), PositiveMod(y, height_));
}

void CImage8::Fill(uint8_t value)
{
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (pixels_ && count)
        std::memset(pixels_, value, count);
}

bool CImage8::IsUniform(uint8_t& value) const
{
    // Pixel (0, 0) is the candidate and is stored even when the result is false; the image must
    // have pixels.
    value = *pixels_;
    return IsAll(value);
}

bool CImage8::IsAll(uint8_t value) const
{
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    return AllBytesEqual(pixels_, count, value);
}

void CImage8::BlendValue(int x, int y, uint8_t value, int opacity)
{
    uint8_t* p = PixelAt(x, y);
    if (!p)
        return;
    // Value 200 over 100 at opacity 128 gives (25600 + 12700) / 255 = 150, rounded down.
    if (opacity == 255)
        *p = value;
    else
        *p = static_cast<uint8_t>((opacity * value + (255 - opacity) * *p) / 255);
}

void CImage8::BlendValueKernel(int x, int y, uint8_t value, int opacity)
{
    if (opacity == 0)
        return;
    BlendValue(x, y, value, opacity);
}

void CImage8::MaxValue(int x, int y, uint8_t value)
{
    if (uint8_t* p = PixelAt(x, y))
        *p = std::max(*p, value);
}

void CImage8::MinValue(int x, int y, uint8_t value)
{
    if (uint8_t* p = PixelAt(x, y))
        *p = std::min(*p, value);
}

} // namespace reru
