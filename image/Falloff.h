#pragma once

// Gaussian falloff of a soft circular dab.

#include <cstdint>
#include <memory>

namespace reru {

// exp(-x'^2 / (2 s^2)) with s = 10/37 and x' = x^hardness, so that the value
// at x = 1 (the rim) is practically 0 and a larger hardness keeps the centre
// flat for longer.
double Gauss(double x, double hardness);

// Entries of the table for a radius: trunc((radius + 5) x 4), 0 for a radius
// that gives no sensible table (not a number, negative or absurdly large).
int FalloffTableSize(double radius);

// Entry i is trunc(scale x Gauss(sqrt(i / g), hardness)) with g = trunc(4 x
// radius) (at least 1), so entry g sits at the rim; the dab looks entries up
// by squared distance. Hardness is clamped to 1 .. 100. Null when the size is
// 0 or memory runs out.
std::unique_ptr<int32_t[]> MakeFalloffTable(double radius, int scale, double hardness);

} // namespace reru
