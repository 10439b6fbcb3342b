/*
 * Canvas points are rounded to multiples of a step by integer arithmetic in thousandths.
 * SnapPointToGrid picks a step for each axis from the snap state's mode and passes it to
 * RoundToStep. SnapsToGrid repeats the same conditions without rounding, so a mode or unit added
 * to one has to be added to the other.
 */
#include "document/GridSnap.h"

#include <cmath>
#include <cstdint>

#include "document/MangaAlign.h"
#include "imaging/MangaSystem.h"
#include "image/Units.h"

namespace reru {

namespace {

double RoundHalfUp(double v) { return std::isfinite(v) ? std::floor(v + 0.5) : v; }

} // namespace

double RoundToStep(double value, double step)
{
    // Thousandths keep steps such as 0.1 cm at 600 dpi exact enough, and the
    // 64-bit integers leave room for any canvas coordinate.
    constexpr double kLimit = 1e15;
    if (!std::isfinite(value))
        return value;
    const double scaledValue = value * 1000.0;
    const double scaledStep = step * 1000.0;
    // Written as negated comparisons so that a NaN step, which fails every comparison, also ends
    // here. A step under one thousandth would become 0 and be divided by below.
    if (!(std::fabs(scaledValue) < kLimit) || !(scaledStep < kLimit) || !(scaledStep >= 1.0))
        return RoundHalfUp(value);
    const int64_t c = static_cast<int64_t>(scaledValue);
    const int64_t s = static_cast<int64_t>(scaledStep);
    // Floor division, so that a negative value rounds like its positive
    // counterpart shifted by whole steps.
    int64_t q = c / s;
    int64_t r = c % s;
    // C++ division truncates toward zero, so a negative remainder is moved into 0 .. s - 1. Value
    // -7 with step 10 gives q = 0, r = -7000, then q = -1, r = 3000, and the result is -10.
    if (r < 0) {
        --q;
        r += s;
    }
    if (r > s / 2)
        ++q;
    return std::floor(static_cast<double>(s * q) / 1000.0 + 0.5);
}

bool SnapsToGrid(const CMangaAlign* align, const TMangaGrid* grid)
{
    if (!align || !grid)
        return false;
    switch (align->gridMode) {
    case GridModeGrid:
        return grid->GridShow && (grid->GridUnit == TMangaGrid::kUnitPixel || grid->GridUnit == TMangaGrid::kUnitCm);
    case GridModeRulerCm:
    case GridModeRulerMm:
        return true;
    default:
        return false;
    }
}

void SnapPointToGrid(const CMangaAlign* align, const TMangaGrid* grid, int dpi, double x, double y, double& outX,
    double& outY)
{
    if (!align || !grid)
        return;
    // Written before the mode is looked at, so that a hidden grid or another mode still gives
    // whole pixels.
    outX = RoundHalfUp(x);
    outY = RoundHalfUp(y);
    switch (align->gridMode) {
    case GridModeGrid:
        if (!grid->GridShow)
            break;
        if (grid->GridUnit == TMangaGrid::kUnitPixel) {
            outX = RoundToStep(x, grid->GridPixelX);
            outY = RoundToStep(y, grid->GridPixelY);
        } else if (grid->GridUnit == TMangaGrid::kUnitCm) {
            outX = RoundToStep(x, CmToPixel(grid->GridCmX, dpi));
            outY = RoundToStep(y, CmToPixel(grid->GridCmY, dpi));
        }
        break;
    case GridModeRulerCm:
        outX = RoundToStep(x, CmToPixel(1.0, dpi));
        outY = RoundToStep(y, CmToPixel(1.0, dpi));
        break;
    case GridModeRulerMm:
        outX = RoundToStep(x, CmToPixel(0.1, dpi));
        outY = RoundToStep(y, CmToPixel(0.1, dpi));
        break;
    default:
        break;
    }
}

} // namespace reru
