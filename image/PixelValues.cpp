/*
 * Converts pixels between 8 and 16 bits per channel and reduces colours to single integer
 * measures, dropping fractions. Pointer arguments are read as bytes blue, green, red, which on a
 * little-endian machine matches the shifts used for packed values.
 */
#include "image/PixelValues.h"

#include <algorithm>

namespace reru {
namespace {

struct Bgr {
    int b, g, r;
};

Bgr Channels(const void* pixel)
{
    const uint8_t* p = static_cast<const uint8_t*>(pixel);
    return {p[0], p[1], p[2]};
}

Bgr Channels(uint32_t argb)
{
    return {int(argb & 0xFF), int((argb >> 8) & 0xFF), int((argb >> 16) & 0xFF)};
}

} // namespace

void Convert32To64(uint64_t& out, uint32_t argb)
{
    const uint32_t b = argb & 0xFF, g = (argb >> 8) & 0xFF, r = (argb >> 16) & 0xFF, a = argb >> 24;
    out = Pixel64FromChannels(uint16_t(a << 8), uint16_t(r << 8), uint16_t(g << 8), uint16_t(b << 8));
}

uint32_t Convert64To32(uint32_t low, uint32_t high)
{
    // Only the high byte of each channel survives, without rounding: 0x80FF becomes 0x80.
    const uint32_t b = (low >> 8) & 0xFF, g = low >> 24, r = (high >> 8) & 0xFF, a = high >> 24;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

int PixelLuma(const void* pixel)
{
    const Bgr c = Channels(pixel);
    // The weights add up to 65535, so white gives exactly 255; pure red gives 255 x 19595 / 65535
    // = 76.
    const int v = (c.r * 19595 + c.g * 38469 + c.b * 7471) / 65535;
    return std::min(v, 255);
}

int PixelLuma2(const void* pixel)
{
    return PixelLuma(pixel);
}

int PixelMean(const void* pixel)
{
    const Bgr c = Channels(pixel);
    return (c.r + c.g + c.b) / 3;
}

int PixelLightness(const void* pixel)
{
    const Bgr c = Channels(pixel);
    return (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) >> 1;
}

int ColorDistance2(uint32_t a, uint32_t b)
{
    const Bgr x = Channels(a), y = Channels(b);
    // Left squared: black against white gives 3 x 255 x 255 = 195075.
    return (x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) + (x.b - y.b) * (x.b - y.b);
}

void SwapRB(void* pixel)
{
    uint8_t* p = static_cast<uint8_t*>(pixel);
    std::swap(p[0], p[2]);
}

void SwapRB2(void* pixel)
{
    SwapRB(pixel);
}

} // namespace reru
