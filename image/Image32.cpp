/*
 * Creates, copies, fills and compares 32-bit images. The constructors here first delegate to the
 * default one, so the inline pixel is in place before Resize or Assign runs.
 */
#include "image/Image32.h"

#include "image/AnglesAndDistances.h"
#include "image/FillWords.h"

#include <algorithm>
#include <cstring>

namespace reru {

CImage32::CImage32(int width, int height) : CImage32()
{
    // A derived class's Resize cannot run from here, since that part of the object does not exist
    // yet.
    Resize(width, height);
}

CImage32::CImage32(const CImage32& src) : CImage32()
{
    Assign(src);
}

bool CImage32::Copy(const CImage32& src)
{
    // Copying onto itself must end here, before Resize could replace the pixels still to be read.
    if (&src == this)
        return pixels_ != nullptr;
    if (!src.pixels_ || src.width_ < 1 || src.height_ < 1)
        return false;
    if (!Resize(src.Width(), src.Height())) {
        if (uint32_t* p = PixelAt(0, 0))
            *p = *src.pixels_;
        return false;
    }
    // Same width and format, so both blocks have the same stride.
    std::memcpy(pixels_, src.pixels_, static_cast<size_t>(stride_) * static_cast<size_t>(height_));
    return true;
}

uint32_t CImage32::GetPixelWrap(int x, int y) const
{
    return *Address(pixels_, PositiveMod(x, width_), PositiveMod(y, height_));
}

void CImage32::Fill(uint32_t value)
{
    if (pixels_)
        FillWords(pixels_, static_cast<size_t>(width_) * static_cast<size_t>(height_), value);
}

bool CImage32::IsUniform(uint32_t& value) const
{
    // A window image without pixels (0 x 0 or failed) has no pixel (0, 0).
    if (!pixels_ || width_ < 1 || height_ < 1) {
        value = 0;
        return false;
    }
    value = *pixels_;
    return IsAll(value);
}

bool CImage32::IsAll(uint32_t value) const
{
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // A 0 x 0 image gives true, as all_of does for an empty range; IsUniform returns false for it
    // before calling this.
    return std::all_of(pixels_, pixels_ + count, [value](uint32_t p) { return p == value; });
}

} // namespace reru
