#include "image/PolygonMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace reru {

namespace {

// Truncation toward zero that stays defined for any double: points that are
// not numbers are left out, far ones held within reach of an int.
constexpr double kFar = 1 << 30;

} // namespace

NRECT PolygonBounds(const std::vector<CVector2<double>>& points)
{
    NRECT r;
    for (const CVector2<double>& p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            r.AddPoint(int(std::clamp(p.x, -kFar, kFar)), int(std::clamp(p.y, -kFar, kFar)));
    r.Inflate(1, 1);
    return r;
}

int PolygonConvexity(const std::vector<CVector2<double>>& points)
{
    const size_t n = points.size();
    if (n < 3)
        return 0;
    int turns = 0;
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& p0 = points[i];
        const CVector2<double>& p1 = points[(i + 1) % n];
        const CVector2<double>& p2 = points[(i + 2) % n];
        const double cross = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
        if (cross < 0)
            turns |= 1;
        else if (cross > 0)
            turns |= 2;
        if (turns == 3)
            return -1;
    }
    return turns != 0 ? 1 : 0;
}

} // namespace reru
