/*
 * Geometry on top of NRECT: cutting one rectangle out of another, fitting an aspect ratio into an
 * area, sizing a rotated rectangle and growing a bounding box point by point. The subtraction
 * sorts the cases by which corners of b fall inside a, and each case appends its own set of
 * pieces. The other functions work in double, and the fitted size is truncated back to int.
 */
#include "image/RectGeometry.h"

#include "image/Vector2.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reru {

// Appends what is left of a to the list, which is not cleared first, and puts the case into code.
// False means that nothing of a is left and nothing was appended.
bool SubtractRect(const NRECT& a, const NRECT& b, std::vector<NRECT>& list, int& code)
{
    if (b.IsZero()) {
        list.push_back(a);
        code = SubtractNoCut;
        return true;
    }
    if (a == b) {
        code = SubtractEqual;
        return false;
    }
    // Ends are exclusive, so rectangles that only touch do not meet.
    const int ax2 = a.x + a.width, ay2 = a.y + a.height;
    const int bx2 = b.x + b.width, by2 = b.y + b.height;
    if (b.x >= ax2 || b.y >= ay2 || a.x >= bx2 || a.y >= by2) {
        list.push_back(a);
        code = SubtractDisjoint;
        return true;
    }
    // The far corners are tested at the exclusive ends, so a b flush with a's right or bottom edge
    // has those corners outside: a = (0, 0, 10, 10) and b = (5, 2, 5, 3) give only tl and bl.
    const bool tl = a.Contains(b.x, b.y), tr = a.Contains(bx2, b.y);
    const bool bl = a.Contains(b.x, by2), br = a.Contains(bx2, by2);
    if (tl && tr && bl && br) {
        // a goes in whole, so the list still covers b and only the code tells the caller of the
        // hole.
        list.push_back(a);
        code = SubtractHole;
        return true;
    }
    const NRECT top(a.x, a.y, a.width, b.y - a.y);
    const NRECT bottom(a.x, by2, a.width, ay2 - by2);
    if ((tl && tr) || (bl && br) || (tl && bl) || (tr && br)) {
        // One strip runs the full length of a, and two more lie beside b. With a = (0, 0, 10, 10)
        // and b = (2, 6, 3, 10) they are (0, 0, 10, 6), (0, 6, 2, 4) and (5, 6, 5, 4). A b that
        // starts on a's edge leaves a piece of zero width or height in the list.
        code = SubtractTwoCorners;
        if (tl && tr) {
            list.push_back(top);
            list.push_back(NRECT(a.x, b.y, b.x - a.x, ay2 - b.y));
            list.push_back(NRECT(bx2, b.y, ax2 - bx2, ay2 - b.y));
        } else if (bl && br) {
            list.push_back(bottom);
            list.push_back(NRECT(a.x, a.y, b.x - a.x, by2 - a.y));
            list.push_back(NRECT(bx2, a.y, ax2 - bx2, by2 - a.y));
        } else if (tl && bl) {
            list.push_back(NRECT(a.x, a.y, b.x - a.x, a.height));
            list.push_back(NRECT(b.x, a.y, ax2 - b.x, b.y - a.y));
            list.push_back(NRECT(b.x, by2, ax2 - b.x, ay2 - by2));
        } else {
            list.push_back(NRECT(bx2, a.y, ax2 - bx2, a.height));
            list.push_back(NRECT(a.x, a.y, bx2 - a.x, b.y - a.y));
            list.push_back(NRECT(a.x, by2, bx2 - a.x, ay2 - by2));
        }
        return true;
    }
    if (tl || bl || tr || br) {
        code = SubtractOneCorner;
        if (tl) {
            list.push_back(top);
            list.push_back(NRECT(a.x, b.y, b.x - a.x, ay2 - b.y));
        } else if (bl) {
            list.push_back(bottom);
            list.push_back(NRECT(a.x, a.y, b.x - a.x, by2 - a.y));
        } else if (tr) {
            list.push_back(top);
            list.push_back(NRECT(bx2, b.y, ax2 - bx2, ay2 - b.y));
        } else {
            list.push_back(bottom);
            list.push_back(NRECT(bx2, a.y, ax2 - bx2, by2 - a.y));
        }
        return true;
    }
    // No corner of b inside a although they meet: b spans a along at least
    // one axis, so what is left are the strips beside it on the other axis,
    // one or, when b crosses a as a band, two.
    const size_t before = list.size();
    // A row strip and a column strip cannot both be added, as that would put a corner of b inside
    // a; the pieces therefore never overlap.
    if (a.y < b.y)
        list.push_back(top);
    if (ay2 > by2)
        list.push_back(bottom);
    if (a.x < b.x)
        list.push_back(NRECT(a.x, a.y, b.x - a.x, a.height));
    if (ax2 > bx2)
        list.push_back(NRECT(bx2, a.y, ax2 - bx2, a.height));
    if (list.size() != before) {
        code = SubtractSides;
        return true;
    }
    code = SubtractCovered;
    return false;
}

namespace {

// Truncation that cannot overflow: out-of-range or undefined values become
// the nearest representable int (0 for NaN).
int TruncToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace

void FitAspect(int areaWidth, int areaHeight, double aspectWidth, double aspectHeight, NRECT& out)
{
    const double r = aspectHeight == 0 ? 1.0 : aspectWidth / aspectHeight;
    const double q = areaHeight == 0 ? 1.0 : static_cast<double>(areaWidth) / areaHeight;
    // The area is wider than the aspect, so height is the limit: 200 x 100 at 4:3 has q = 2 above
    // r = 1.33 and gives 133 x 100. A zero height on either side counts as ratio 1.
    if (q > r)
        out.Set(0, 0, TruncToInt(areaHeight * r), areaHeight);
    else
        out.Set(0, 0, areaWidth, TruncToInt(areaWidth / r));
}

void GetRotatedSize(const NRECT& r, double angle, double& width, double& height)
{
    // The rectangle is centred on the origin and its position ignored, so each extent is twice the
    // farthest corner's distance from the axis.
    const double hw = r.width / 2.0, hh = r.height / 2.0;
    const CVector2<double> corners[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    width = 0;
    height = 0;
    for (CVector2<double> c : corners) {
        c.Rotate(angle);
        width = std::max(width, 2 * std::fabs(c.x));
        height = std::max(height, 2 * std::fabs(c.y));
    }
}

void TBoundingBox::AddPoint(double px, double py)
{
    // The first point becomes a box of zero size.
    if (IsEmpty()) {
        x = px;
        y = py;
        width = height = 0;
        return;
    }
    if (px < x) {
        // Width grows before x moves, which keeps the right edge: x = 4, width = 3 and px = 2 give
        // width 5, x = 2, edge still 7.
        width += x - px;
        x = px;
    }
    if (py < y) {
        height += y - py;
        y = py;
    }
    if (px > x + width)
        width = px - x;
    if (py > y + height)
        height = py - y;
}

} // namespace reru
