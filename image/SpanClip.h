#pragma once

#include <algorithm>
#include <utility>

namespace reru {

// Orders the ends of the span a0..a1, which runs along an axis of the given
// length at position `at` of the other axis, and clips it to 0..length - 1.
// False when `at` is outside 0..acrossLength - 1 or the span misses the image.
// Rows: ClipSpan(width, height, x0, x1, y); columns: ClipSpan(height, width, y0, y1, x).
inline bool ClipSpan(int length, int acrossLength, int& a0, int& a1, int at)
{
    if (static_cast<unsigned>(at) >= static_cast<unsigned>(acrossLength))
        return false;
    if (a1 < a0)
        std::swap(a0, a1);
    if (a1 < 0 || a0 >= length)
        return false;
    a0 = std::max(a0, 0);
    a1 = std::min(a1, length - 1);
    return true;
}

} // namespace reru
