/*
 * Tabulates a Gaussian falloff by squared distance, so the square root and exponential are paid
 * once per entry.
 */
#include "image/Falloff.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace reru {

namespace {
// Dabs never exceed a radius of 2000; the cap only keeps a damaged value
// from asking for an absurd table.
constexpr double kMaxTableRadius = 100000.0;
} // namespace

double Gauss(double x, double hardness)
{
    constexpr double s = 0.27027027027027023;
    if (hardness != 1.0)
        x = std::pow(x, hardness);
    return std::exp(-(x * x) / (2.0 * s * s));
}

int FalloffTableSize(double radius)
{
    // The negated range test also sends NaN, which fails both comparisons, to size 0.
    if (!(radius >= 0.0 && radius <= kMaxTableRadius))
        return 0;
    // Radius 10 gives 60 entries: the rim sits at entry 40, and the rest reach past it.
    return int((radius + 5.0) * 4.0);
}

std::unique_ptr<int32_t[]> MakeFalloffTable(double radius, int scale, double hardness)
{
    const int count = FalloffTableSize(radius);
    if (count <= 0)
        return nullptr;
    int g = int(radius * 4.0);
    // A radius below 0.5 truncates to 0 or 1; using 1 keeps i / g defined.
    if (g < 2)
        g = 1;
    // Negated so that NaN becomes 1 too.
    if (!(hardness >= 1.0))
        hardness = 1.0;
    hardness = std::min(hardness, 100.0);
    std::unique_ptr<int32_t[]> table(new (std::nothrow) int32_t[size_t(count)]);
    if (!table)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        double v = Gauss(std::sqrt(double(i) / double(g)), hardness);
        if (v < 0.0 || std::isnan(v))
            v = 0.0;
        else if (v > 1.0)
            v = 1.0;
        table[size_t(i)] = int32_t(double(scale) * v);
    }
    return table;
}

} // namespace reru
