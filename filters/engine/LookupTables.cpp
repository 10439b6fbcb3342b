/*
 * The computed tables work out each entry in double arithmetic and store it through ToByte, so an
 * extreme parameter gives 0 or 255 instead of a wrapped byte.
 */
#include "filters/engine/LookupTables.h"

#include <algorithm>
#include <cmath>

namespace reru {

namespace {

uint8_t ToByte(double v)
{
    // Casting a double outside the byte range is undefined, so both ends are cut before the cast.
    if (!(v > 0.0)) // also NaN
        return 0;
    return uint8_t(std::min(v, 255.0));
}

} // namespace

TLut MakeLevelLut(const TLevelParam& p)
{
    TLut lut{};
    if (p.black == p.white) {
        // The ramp would divide by zero; a threshold is what its limit is.
        for (int i = 0; i < 256; ++i)
            lut[size_t(i)] = ToByte(i < p.black ? p.outBlack : p.outWhite);
        return lut;
    }
    for (int i = 0; i < 256; ++i) {
        double x = i;
        if (x < p.black)
            x = p.black;
        if (x > p.white)
            x = p.white;
        const double t = (x - p.black) / double(p.white - p.black);
        // With black 0, white 255 and gamma 2, input 64 gives t of about 0.251, its root 0.501,
        // and output 127.
        const double v = std::pow(t, 1.0 / p.gamma);
        lut[size_t(i)] = ToByte(std::trunc(p.outBlack + (p.outWhite - p.outBlack) * v));
    }
    return lut;
}

TLut MakePosterLut(int steps)
{
    const int n = std::clamp(steps, 2, 256);
    const double step = 255.0 / n;
    const double scale = 255.0 / (n - 1);
    TLut lut{};
    // With 4 steps, input 100 falls in band 1 and gives 85. Input 255 falls in band 4, one past
    // the last, and 340 is cut to 255.
    for (int i = 0; i < 256; ++i)
        lut[size_t(i)] = ToByte(std::trunc(std::min(255.0, std::trunc(i / step) * scale)));
    return lut;
}

TLut MakeChannelLut(int percent)
{
    TLut lut{};
    for (int i = 0; i < 256; ++i)
        lut[size_t(i)] = ToByte(std::min(255.0, std::trunc(i * std::max(percent, 0) * 0.01)));
    return lut;
}

TLut MakeToneLut(const double* curve)
{
    TLut lut{};
    for (int i = 0; i < 256; ++i)
        lut[size_t(i)] = ToByte(std::trunc(curve[i]));
    return lut;
}

TLut MakeHomogenizeLut(uint8_t v)
{
    TLut lut;
    lut.fill(v);
    lut[0] = 0;
    return lut;
}

} // namespace reru
