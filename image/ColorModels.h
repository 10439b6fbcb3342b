#pragma once

// Colour-model conversions: hue-chroma-luma for the non-separable blend
// modes, HSV and HSL (in doubles and in integers) for filters and pickers.
// Pixels are 0xAARRGGBB values; outputs written to a pixel fill its B, G, R
// bytes and leave its alpha.

#include <cstdint>

namespace reru {

// Hue in degrees (-1 for a grey), chroma and luma in 0 .. 1. Luma weighs red
// 0.3, green 0.59 and blue 0.11.
void RGBToHCY(uint32_t pixel, double& hue, double& chroma, double& luma);
// Back to channels 0 .. 255; the luma is kept exactly where the colour can
// carry it, the chroma reduced where it cannot.
void HCYToRGB(double hue, double chroma, double luma, int& r, int& g, int& b);

// Hue in degrees (-1 when the saturation is 0), saturation and value 0 .. 1.
void RGBToHSV(uint32_t pixel, double& hue, double& saturation, double& value);
// False, and nothing written, for saturation 0 with a hue other than -1.
bool HSVToRGB(double hue, double saturation, double value, uint8_t* pixel);

// Hue in tenths of a degree (0 .. 3599, -1 for a grey), saturation 0 .. 1000,
// value 0 .. 255.
void RGBToHSVInt(uint32_t pixel, int& hue, int& saturation, int& value);
void HSVIntToRGB(int hue, int saturation, int value, uint8_t* pixel);

// Hue in degrees (-1 for a grey), saturation and lightness 0 .. 1.
void RGBToHSL(uint32_t pixel, double& hue, double& saturation, double& lightness);
bool HSLToRGB(double hue, double saturation, double lightness, uint8_t* pixel);
double HSLHueToChannel(double p, double q, double hue);

} // namespace reru
