#include <algorithm>
#include <cmath>

#include "filters/engine/GaussBlur.h"

namespace reru {

TGaussPlan PlanGaussBlur(double radius, int width, int height)
{
    TGaussPlan plan;
    // exp(-i^2 / 0) is no kernel at all: a radius of 0 or less, or one that
    // is not a number, leaves the picture as it is.
    if (!(radius > 0.0) || !std::isfinite(radius) || width <= 0 || height <= 0)
        return plan;
    plan.blur = true;
    if (radius >= 9.0) {
        plan.box = true;
        plan.halfWidth = int(std::min(radius, double(std::max({width, height, 9}))));
        return plan;
    }
    plan.halfWidth = int(3.0 * radius);
    for (int i = 0; i <= plan.halfWidth; ++i)
        plan.weights.push_back(int(64.0 * std::exp(-double(i * i) / (2.0 * radius * radius))));
    return plan;
}

} // namespace reru
