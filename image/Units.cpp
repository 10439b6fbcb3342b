/*
 * Plain arithmetic between lengths, pixels and resolutions, where only the functions returning int
 * round or cut.
 */
#include "image/Units.h"

#include <cmath>

namespace reru {
namespace {
constexpr double kInchPerCm = 0.3937007874015748;
} // namespace

double InchToPixel(double inches, int dpi)
{
    return inches * dpi;
}

double CmToPixel(double cm, int dpi)
{
    return cm * dpi * kInchPerCm;
}

// Cuts towards zero rather than rounding: 1 cm at 96 dpi is 37.795 pixels and gives 37.
int CmToPixelInt(double cm, int dpi)
{
    return static_cast<int>(CmToPixel(cm, dpi));
}

double PixelToInch(double pixels, int dpi)
{
    return dpi == 0 ? 0.0 : pixels / dpi;
}

double PixelToCm(double pixels, int dpi)
{
    return dpi == 0 ? 0.0 : pixels * 2.54 / dpi;
}

int PelsPerMeterToDpi(int pelsPerMeter)
{
    return static_cast<int>(std::lround(pelsPerMeter * 2.54 * 0.01));
}

int DpiToPelsPerMeter(double dpi)
{
    return static_cast<int>(std::lround(dpi * 100 * kInchPerCm));
}

} // namespace reru
