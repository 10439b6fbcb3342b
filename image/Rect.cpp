/*
 * Integer rectangle arithmetic with exclusive far edges. Tests and intersections add origin and
 * size in 64 bits, so a rectangle near the end of the int range does not wrap, and results are
 * narrowed when stored. Grid expansion builds on the two rounding functions.
 */
#include "image/Rect.h"

#include <algorithm>

namespace reru {

int FloorToMultiple(int a, int b)
{
    // Division truncates toward zero: -5 / 4 gives -1 with a remainder, so q drops to -2 and the
    // result is -8.
    int q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q * b;
}

int CeilToMultiple(int a, int b)
{
    return static_cast<int>((static_cast<int64_t>(a) + b - 1) / b * b);
}

bool NRECT::Contains(int px, int py) const
{
    return x <= px && px < int64_t(x) + width && y <= py && py < int64_t(y) + height;
}

bool NRECT::ContainsRect(const NRECT& r) const
{
    return r.x >= x && r.y >= y && int64_t(r.x) + r.width <= int64_t(x) + width &&
           int64_t(r.y) + r.height <= int64_t(y) + height;
}

bool NRECT::IntersectsArea(int w, int h) const
{
    return int64_t(x) + width > 0 && int64_t(y) + height > 0 && x < w && y < h;
}

namespace {

// One axis of the intersection: start and length, or 0, 0 when the intervals
// do not reach each other. With equal starts, a counts as the later one.
void IntersectAxis(int64_t aStart, int64_t aLen, int64_t bStart, int64_t bLen, int32_t& start, int32_t& len)
{
    const bool aLater = aStart >= bStart;
    const int64_t s1 = aLater ? bStart : aStart, e1 = s1 + (aLater ? bLen : aLen);
    const int64_t s2 = aLater ? aStart : bStart, e2 = s2 + (aLater ? aLen : bLen);
    // Intervals that only touch pass with length 0; SetIntersection then clears the whole
    // rectangle.
    if (e1 >= s2) {
        start = static_cast<int32_t>(s2);
        len = static_cast<int32_t>(std::min(e1, e2) - s2);
    } else {
        start = 0;
        len = 0;
    }
}

} // namespace

void NRECT::SetIntersection(const NRECT& a, const NRECT& b)
{
    // Built in a temporary, so a or b may be this rectangle.
    NRECT r;
    IntersectAxis(a.x, a.width, b.x, b.width, r.x, r.width);
    IntersectAxis(a.y, a.height, b.y, b.height, r.y, r.height);
    if (r.width == 0 || r.height == 0)
        r.Clear();
    *this = r;
}

void NRECT::Union(const NRECT& r)
{
    if (r.IsZero())
        return;
    if (IsZero()) {
        *this = r;
        return;
    }
    // Both far edges are taken before x and y move, since they depend on the old origin.
    const int64_t x2 = std::max(int64_t(x) + width, int64_t(r.x) + r.width);
    const int64_t y2 = std::max(int64_t(y) + height, int64_t(r.y) + r.height);
    x = std::min(x, r.x);
    y = std::min(y, r.y);
    width = static_cast<int32_t>(x2 - x);
    height = static_cast<int32_t>(y2 - y);
}

void NRECT::Inflate(int dx, int dy)
{
    if (IsZero())
        return;
    x -= dx;
    y -= dy;
    width += 2 * dx;
    height += 2 * dy;
}

void NRECT::Divide(int n)
{
    if (n == 0)
        return;
    x /= n;
    y /= n;
    width /= n;
    height /= n;
}

void NRECT::ExpandToGridXY(int pitchX, int pitchY)
{
    if (IsZero() || pitchX <= 0 || pitchY <= 0)
        return;
    const int nx = FloorToMultiple(x, pitchX);
    const int ny = FloorToMultiple(y, pitchY);
    // Measured from the snapped origin: x = 5, width = 6, pitch 4 gives nx = 4, then 11 - 4 = 7
    // rounds to 8, covering 4 .. 11.
    width = CeilToMultiple(static_cast<int>(int64_t(x) + width - nx), pitchX);
    height = CeilToMultiple(static_cast<int>(int64_t(y) + height - ny), pitchY);
    x = nx;
    y = ny;
}

} // namespace reru
