/*
 * Two operations on the 16-bit image: a fill with one value, and a test that compares against
 * pixel (0, 0) and hands that value back.
 */
#include "image/Image16.h"
#include "image/FillWords.h"

#include <algorithm>

namespace reru {

void CImage16::Fill(uint16_t value)
{
    if (pixels_)
        FillWords(pixels_, static_cast<size_t>(width_) * static_cast<size_t>(height_), value);
}

bool CImage16::IsUniform(uint16_t& value) const
{
    value = *pixels_;
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    return std::all_of(pixels_, pixels_ + count, [value](uint16_t p) { return p == value; });
}

} // namespace reru
