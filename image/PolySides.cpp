/*
 * Finds where scan lines cross polygon sides. Sides hold pointers to their end points, so the
 * points must outlive them. Prepare must follow the last AddSide and precede CrossX, which relies
 * on the slope; CopyBand appends sides with whatever slope they have.
 */
#include "image/PolySides.h"

#include <algorithm>
#include <cmath>

namespace reru {

namespace {
// Keeps scan lines at whole and half-pixel heights off the vertices.
constexpr double kScanOffset = 0.00123456789;
} // namespace

bool CPolySides::AddSide(const CVector2<double>* from, const CVector2<double>* to)
{
    TPolySide side;
    side.from = from;
    side.to = to;
    sides_.push_back(side);
    return true;
}

void CPolySides::Prepare()
{
    for (TPolySide& s : sides_) {
        const double dx = s.to->x - s.from->x;
        const double dy = s.to->y - s.from->y;
        s.slope = dy == 0 ? 0.0 : dx / dy;
        s.flat = std::fabs(dx) > std::fabs(dy) ? 1 : 0;
        s.down = s.to->y > s.from->y ? 1 : 0;
    }
}

void CPolySides::CopyBand(CPolySides& dst, double y, double height) const
{
    const double bottom = y + height;
    for (const TPolySide& s : sides_) {
        const double a = s.from->y;
        const double b = s.to->y;
        // Together the tests accept overlap in either direction: for band 10 to 20, a side from 5
        // to 15 passes the second, from 25 to 15 the first.
        if ((y <= a && bottom >= b) || (y <= b && a <= bottom))
            dst.sides_.push_back(s);
    }
}

bool CPolySides::CrossX(int i, double y, double& x) const
{
    const TPolySide& s = sides_[static_cast<size_t>(i)];
    const double a = s.from->y;
    const double b = s.to->y;
    if (a == b)
        return false;
    const double e = y + kScanOffset;
    if (!((a >= e && e >= b) || (a <= e && e <= b)))
        return false;
    // Measures from the end with the smaller y, whichever way the side runs.
    if (b >= a)
        x = s.slope * (e - a) + s.from->x;
    else
        x = s.slope * (e - b) + s.to->x;
    return true;
}

void CFillPolygonInfo::SetQuality(int level)
{
    quality = std::clamp(level, 1, 4);
}

} // namespace reru
