/*
 * Samples the inherited path twice, forward at negative offsets and backward at positive ones, so
 * both sides join into one polygon with straight ends. Both passes take their step counts from the
 * same function, which depends on the path's mode and clip rectangle.
 */
#include "image/BezierBrush.h"

#include <algorithm>
#include <cstddef>

namespace reru {

int CBezierBrush::OutlineSteps(int s) const
{
    int steps = StrokeStepCount(s, 3);
    if (!clipRect.IsZero()) {
        // Off-canvas segments only need to keep the outline connected.
        NRECT hit;
        hit.SetIntersection(SegmentBounds(s), clipRect);
        if (hit.IsZero())
            steps = 1;
    }
    return steps;
}

int CBezierBrush::MakeOutline(std::vector<NPOINT>& output, double halfWidth, double minRatio,
                              const std::vector<double>& pressures) const
{
    const int n = SegmentCount();
    if (n == 0 || pressures.size() != static_cast<std::size_t>(n) + 1)
        return 0;
    output.clear();

    auto halfWidthAt = [&](int s, double t) {
        double p = (1 - t) * pressures[s] + t * pressures[s + 1];
        p = std::clamp(p, 0.0, 1.0);
        // With halfWidth 10 and minRatio 0.2, pressure 0.5 gives 0.8 * 10 * 0.5 + 2 = 6.
        return (1 - minRatio) * halfWidth * p + minRatio * halfWidth;
    };
    auto append = [&](int s, double t, double d) {
        double x = 0;
        double y = 0;
        OffsetPointAt(s, t, d, x, y);
        output.emplace_back(x, y);
    };

    for (int s = 0; s < n; ++s) {
        const int steps = OutlineSteps(s);
        const double dt = 1.0 / steps;
        // Only the last segment samples its own end; elsewhere the next segment's start supplies
        // the joint, which would otherwise appear twice.
        const int count = s == n - 1 ? steps + 1 : steps;
        double t = 0;
        for (int k = 0; k < count; ++k) {
            append(s, t, -halfWidthAt(s, t));
            t = t + dt;
        }
    }
    for (int s = n - 1; s >= 0; --s) {
        const int steps = OutlineSteps(s);
        const double dt = 1.0 / steps;
        const int count = s == 0 ? steps + 1 : steps;
        double u = 0;
        for (int k = 0; k < count; ++k) {
            // At u = 0 an inner joint takes the following segment's normal through OffsetPointAt,
            // matching the forward side.
            const double t = 1 - u;
            append(s, t, halfWidthAt(s, t));
            u = u + dt;
        }
    }
    return static_cast<int>(output.size());
}

} // namespace reru
