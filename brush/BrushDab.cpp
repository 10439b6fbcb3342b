#include "brush/BrushDab.h"

#include <algorithm>

#include "image/Geometry.h"

namespace reru {

namespace {

// Dirty coordinates come from stroke samples and scripts, which may be absurd; holding them well
// inside the int range keeps the rectangle arithmetic (x + width) from overflowing.
constexpr double kDirtyLimit = double(1 << 28);

int DirtyCoord(double v) { return TruncToInt(std::clamp(v, -kDirtyLimit, kDirtyLimit)); }

} // namespace

void TBrushDab::AddSquare(double cx, double cy, double r)
{
    const int edge = DirtyCoord(2.0 * r + 4.0);
    rect.Union(NRECT(DirtyCoord(cx - r - 2.0), DirtyCoord(cy - r - 2.0), edge, edge));
}

void TBrushDab::AddRect(int ax, int ay, int w, int h) { rect.Union(NRECT(ax, ay, w, h)); }

void TBrushDab::AddPolygon(const std::vector<CVector2<double>>& points, double dx, double dy)
{
    if (points.empty())
        return;
    int left = DirtyCoord(points[0].x + dx), right = left;
    int top = DirtyCoord(points[0].y + dy), bottom = top;
    for (const CVector2<double>& p : points) {
        const int px = DirtyCoord(p.x + dx), py = DirtyCoord(p.y + dy);
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    rect.Union(NRECT(left - 2, top - 2, right - left + 5, bottom - top + 5));
}

} // namespace reru
