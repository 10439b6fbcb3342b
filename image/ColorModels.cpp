/*
 * Converts packed pixels to hue-based colour models and back. The forward conversions split a
 * pixel with Channels, find its largest and smallest channel and take the hue from whichever is
 * largest, reporting a grey as hue -1. The ways back rebuild the channels from the hue's
 * sixty-degree sector or from ramps along the hue circle. Results computed in doubles are cut to
 * channel values by truncation, not rounding. The functions share only constants, so no order of
 * calls is needed.
 */
#include "image/ColorModels.h"

#include <algorithm>
#include <cmath>

namespace reru {

namespace {

constexpr double kInv255 = 1.0 / 255.0;
// The weights add up to 1, so adding one amount to all three channels raises the luma by that same
// amount. HCYToRGB depends on this.
constexpr double kWeight[3] = {0.3, 0.59, 0.11}; // R, G, B

void Channels(uint32_t pixel, int& r, int& g, int& b)
{
    r = (pixel >> 16) & 0xFF;
    g = (pixel >> 8) & 0xFF;
    b = pixel & 0xFF;
}

// Hue of the HSV and HSL models from channels in 0 .. 1 with max > min.
double HueOf(double r, double g, double b, double max, double min)
{
    const double range = max - min;
    double h;
    // Exact comparison works because max is a copy of one of the channels; on a tie red wins, then
    // green.
    if (r == max)
        h = 60.0 * ((g - b) / range);
    else if (g == max)
        h = 60.0 * ((b - r) / range + 2.0);
    else
        h = 60.0 * ((r - g) / range + 4.0);
    // Only the red branch can go negative, when blue exceeds green: magenta (1, 0, 1) gives -60,
    // which becomes 300.
    if (h < 0.0)
        h += 360.0;
    return h;
}

void StoreBGR(uint8_t* pixel, double r, double g, double b)
{
    pixel[0] = static_cast<uint8_t>(static_cast<int>(255.0 * b));
    pixel[1] = static_cast<uint8_t>(static_cast<int>(255.0 * g));
    pixel[2] = static_cast<uint8_t>(static_cast<int>(255.0 * r));
}

} // namespace

void RGBToHCY(uint32_t pixel, double& hue, double& chroma, double& luma)
{
    int ri, gi, bi;
    Channels(pixel, ri, gi, bi);
    hue = -1.0;
    chroma = 0.0;
    if (ri == 255 && gi == 255 && bi == 255) {
        luma = 1.0;
        return;
    }
    if (ri == 0 && gi == 0 && bi == 0) {
        luma = 0.0;
        return;
    }
    const double r = ri * kInv255, g = gi * kInv255, b = bi * kInv255;
    luma = kWeight[0] * r + kWeight[1] * g + kWeight[2] * b;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    // A grey keeps the hue -1 and chroma 0 set above, and leaving here keeps a zero chroma out of
    // the divisions below.
    if (max == min)
        return;
    chroma = max - min;
    if (r == max)
        hue = 60.0 * (g - b) / chroma;
    else if (g == max)
        hue = 60.0 * (b - r) / chroma + 120.0;
    else
        hue = 60.0 * (r - g) / chroma + 240.0;
    if (hue < 0.0)
        hue += 360.0;
}

void HCYToRGB(double hue, double chroma, double luma, int& r, int& g, int& b)
{
    if (chroma == 0.0 || hue == -1.0) {
        r = g = b = static_cast<int>(255.0 * luma);
        return;
    }
    const double h = hue / 60.0;
    const int n = static_cast<int>(h);
    // The middle channel's share of the chroma, rising and falling between 0 and 1 over each pair
    // of sectors. Hue 90 gives h = 1.5, n = 1 and t = 0.5, so red gets half of green's chroma.
    const double t = 1.0 - std::fabs(h - 2 * (n / 2) - 1.0);
    // Channel indexes (0 R, 1 G, 2 B) of the largest, middle and smallest.
    static constexpr int kOrder[6][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}};
    // Hue 360 gives n = 6 and so black; it is not wrapped to 0 as in HSVToRGB.
    if (n < 0 || n > 5) {
        r = g = b = 0;
        return;
    }
    const int li = kOrder[n][0], mi = kOrder[n][1], si = kOrder[n][2];
    const double wl = kWeight[li], wm = kWeight[mi];
    double largest = chroma, middle = t * chroma, smallest = 0.0;
    // The channels are first laid out with the smallest at 0; e is the lift all three need to
    // reach the wanted luma.
    const double e = luma - (wl * largest + wm * middle);
    if (e < 0.0) {
        // A negative lift would push the smallest channel below 0, so it stays at 0 and the chroma
        // shrinks instead. Hue 0, chroma 1, luma 0.2 gives e = -0.1 and c = 1 - 0.1 / 0.3, about
        // 0.667, whose luma is again 0.2.
        const double c = chroma + e / (wm * t + wl);
        largest = c;
        middle = t * c;
        smallest = 0.0;
    } else {
        largest += e;
        middle += e;
        smallest += e;
        if (largest > 1.0) {
            // This chroma puts the largest channel at 1 once lifted. Hue 0, chroma 1, luma 0.6
            // would give red 1.3; c becomes 0.4 / 0.7 = 0.571 and e2 0.429, so red is 1 and the
            // others 0.429.
            const double c = (1.0 - luma) / (1.0 - wl - wm * t);
            largest = c;
            middle = t * c;
            const double e2 = luma - (wl * largest + wm * middle);
            largest += e2;
            middle += e2;
            smallest = e2;
        }
    }
    int out[3];
    out[li] = static_cast<int>(255.0 * largest);
    out[mi] = static_cast<int>(255.0 * middle);
    out[si] = static_cast<int>(255.0 * smallest);
    r = out[0];
    g = out[1];
    b = out[2];
}

namespace {

// The channels of a pixel on 0 .. 1, with their largest and smallest.
struct TUnitChannels {
    // Callers unpack this by position with structured bindings, so the field order must match
    // theirs.
    double r, g, b, max, min;
};

TUnitChannels UnitChannels(uint32_t pixel)
{
    int ri, gi, bi;
    Channels(pixel, ri, gi, bi);
    const double r = ri * kInv255, g = gi * kInv255, b = bi * kInv255;
    return {r, g, b, std::max({r, g, b}), std::min({r, g, b})};
}

} // namespace

void RGBToHSV(uint32_t pixel, double& hue, double& saturation, double& value)
{
    const auto [r, g, b, max, min] = UnitChannels(pixel);
    value = max;
    saturation = max == 0.0 ? 0.0 : (max - min) / max;
    // Saturation is 0 just when max equals min, so HueOf never divides by a zero range.
    hue = saturation == 0.0 ? -1.0 : HueOf(r, g, b, max, min);
}

bool HSVToRGB(double hue, double saturation, double value, uint8_t* pixel)
{
    if (saturation == 0.0) {
        if (hue != -1.0)
            return false;
        StoreBGR(pixel, value, value, value);
        return true;
    }
    if (hue == 360.0)
        hue = 0.0;
    const double h = hue / 60.0;
    const int sector = static_cast<int>(std::floor(h));
    const double f = h - sector;
    const double v = value;
    // p is the low channel, q falls and t rises across the sector. Hue 90 at full saturation and
    // value gives sector 1, f = 0.5 and the colour (0.5, 1, 0).
    const double p = v * (1.0 - saturation);
    const double q = v * (1.0 - saturation * f);
    const double t = v * (1.0 - saturation * (1.0 - f));
    switch (sector) {
    case 0: StoreBGR(pixel, v, t, p); break;
    case 1: StoreBGR(pixel, q, v, p); break;
    case 2: StoreBGR(pixel, p, v, t); break;
    case 3: StoreBGR(pixel, p, q, v); break;
    case 4: StoreBGR(pixel, t, p, v); break;
    case 5: StoreBGR(pixel, v, p, q); break;
    default: StoreBGR(pixel, 0.0, 0.0, 0.0); break;
    }
    return true;
}

void RGBToHSVInt(uint32_t pixel, int& hue, int& saturation, int& value)
{
    int r, g, b;
    Channels(pixel, r, g, b);
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    value = max;
    saturation = max == 0 ? 0 : (max - min) * 1000 / max;
    if (saturation == 0) {
        hue = -1;
        return;
    }
    const int range = max - min;
    // Integer division leaves 100 steps to a sector, so hues are multiples of 6. Channels (255,
    // 128, 0) give 12800 / 255 = 50 and hue 300.
    if (r == max)
        hue = 6 * ((g - b) * 100 / range);
    else if (g == max)
        hue = 6 * ((b - r) * 100 / range + 200);
    else
        hue = 6 * ((r - g) * 100 / range + 400);
    if (hue < 0)
        hue += 3600;
}

void HSVIntToRGB(int hue, int saturation, int value, uint8_t* pixel)
{
    auto store = [pixel](int r, int g, int b) {
        pixel[0] = static_cast<uint8_t>(b);
        pixel[1] = static_cast<uint8_t>(g);
        pixel[2] = static_cast<uint8_t>(r);
    };
    if (saturation == 0) {
        store(value, value, value);
        return;
    }
    if (hue == 3600)
        hue = 0;
    const int v = value, s = saturation;
    const int low = v * (1000 - s) / 1000;
    // Position within the sector in thousandths, 0 to 990. Hue 900 gives 1500 - 1000 = 500,
    // halfway through sector 1.
    const int x = 10 * (hue / 6) - 1000 * (hue / 600);
    const int rising = v * (1000 - (1000 - x) * s / 1000) / 1000;
    const int falling = v * (1000 - x * s / 1000) / 1000;
    // Division truncates towards zero, so without this test hues from -599 to -1 would land in
    // sector 0 instead of giving black.
    switch (hue < 0 ? -1 : hue / 600) {
    case 0: store(v, rising, low); break;
    case 1: store(falling, v, low); break;
    case 2: store(low, v, rising); break;
    case 3: store(low, falling, v); break;
    case 4: store(rising, low, v); break;
    case 5: store(v, low, falling); break;
    default: store(0, 0, 0); break;
    }
}

void RGBToHSL(uint32_t pixel, double& hue, double& saturation, double& lightness)
{
    const auto [r, g, b, max, min] = UnitChannels(pixel);
    lightness = (max + min) / 2.0;
    if (max == min) {
        saturation = 0.0;
        hue = -1.0;
        return;
    }
    // The divisor is the widest channel range possible at this lightness. Black and white, where
    // it would be 0, have already returned as greys.
    saturation = lightness <= 0.5 ? (max - min) / (max + min) : (max - min) / (2.0 - max - min);
    hue = HueOf(r, g, b, max, min);
}

bool HSLToRGB(double hue, double saturation, double lightness, uint8_t* pixel)
{
    const double l = lightness, s = saturation;
    const double q = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    if (s == 0.0) {
        if (hue != -1.0)
            return false;
        StoreBGR(pixel, l, l, l);
        return true;
    }
    // One curve serves all channels, shifted by a third of the circle. At hue 0 red reads it at
    // 120 (q), green at 0 and blue at 240 (both p).
    StoreBGR(pixel, HSLHueToChannel(p, q, hue + 120.0), HSLHueToChannel(p, q, hue),
             HSLHueToChannel(p, q, hue - 120.0));
    return true;
}

double HSLHueToChannel(double p, double q, double hue)
{
    // One turn is enough for HSLToRGB: hues 0 to 360 shifted by 120 stay within -120 to 480.
    if (hue < 0.0)
        hue += 360.0;
    else if (hue > 360.0)
        hue -= 360.0;
    if (hue < 60.0)
        return p + (q - p) * hue / 60.0;
    if (hue < 180.0)
        return q;
    if (hue < 240.0)
        return p + (q - p) * (240.0 - hue) / 60.0;
    return p;
}

} // namespace reru
