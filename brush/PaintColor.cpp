/*
 * Keeps a brush's paint as three floating-point channels through a stroke. Start32 or Start8 fills
 * them, Mix32 or Mix8 blends in canvas samples and then pulls back toward loadColor, and Color32
 * or Ink8 reads the result as bytes. A start call comes first, because mixing works on the
 * channels and loadColor it leaves.
 */
#include "brush/PaintColor.h"

#include <algorithm>

#include "image/PixelValues.h"

namespace reru {
namespace {

double Channel(uint32_t colour, int shift) { return double((colour >> shift) & 0xFF); }
double Alpha(uint32_t colour) { return Channel(colour, 24); }

// Truncation of a paint channel; the arithmetic keeps channels in 0 .. 255, the clamp only
// guards the conversion.
uint32_t Truncate(double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)); }

constexpr int kRed = 16;
constexpr int kGreen = 8;
constexpr int kBlue = 0;

} // namespace

void TPaintColor::Start32(uint32_t canvas, uint32_t brush, double keep)
{
    loadColor = brush;
    // A transparent canvas gives t = 0 and so the pure brush colour; alpha 255 with keep 0.5 turns
    // brush red 200 over canvas red 100 into 150.
    const double t = Alpha(canvas) / 255.0 * keep;
    red = Channel(brush, kRed) + t * (Channel(canvas, kRed) - Channel(brush, kRed));
    green = Channel(brush, kGreen) + t * (Channel(canvas, kGreen) - Channel(brush, kGreen));
    blue = Channel(brush, kBlue) + t * (Channel(canvas, kBlue) - Channel(brush, kBlue));
}

void TPaintColor::Start8(uint32_t canvasInk, uint32_t brush, double keep)
{
    const uint32_t ink = 255u - uint32_t(PixelLuma(&brush));
    // Replaces only the red byte, the one Mix8 reads; the other bytes of loadColor stay as they
    // were.
    loadColor = (loadColor & 0xFF00FFFFu) | (ink << kRed);
    red = double(ink) + keep * (Channel(canvasInk, kRed) - double(ink));
}

void TPaintColor::Mix32(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3, double mix, double load)
{
    const uint32_t samples[4] = {s0, s1, s2, s3};
    double total = 0.0;
    for (uint32_t s : samples)
        total += Alpha(s);
    const double u = total / 4.0;
    const double v = u / 255.0;
    double* channels[3] = {&red, &green, &blue};
    const int shifts[3] = {kRed, kGreen, kBlue};
    for (int c = 0; c < 3; ++c) {
        double mean = 0.0;
        // Four transparent corners would divide by 0; v is 0 too, so the channel stays put. Two
        // opaque corners of red 200 and two clear ones give mean 200 and v 0.5.
        if (u != 0.0) {
            for (uint32_t s : samples)
                mean += Channel(s, shifts[c]) * Alpha(s);
            mean /= total;
        }
        *channels[c] += v * mix * (mean - *channels[c]);
    }
    for (int c = 0; c < 3; ++c)
        *channels[c] += load * (Channel(loadColor, shifts[c]) - *channels[c]);
}

void TPaintColor::Mix8(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3, double mix, double load)
{
    const double mean = (Channel(s0, kRed) + Channel(s1, kRed) + Channel(s2, kRed) + Channel(s3, kRed)) / 4.0;
    red += mix * (mean - red);
    red += load * (Channel(loadColor, kRed) - red);
}

uint32_t TPaintColor::Color32() const
{
    return 0xFF000000u | Truncate(red) << kRed | Truncate(green) << kGreen | Truncate(blue) << kBlue;
}

uint8_t TPaintColor::Ink8() const { return static_cast<uint8_t>(Truncate(red)); }

bool IsBlack(uint32_t colour) { return (colour & 0x00FFFFFFu) == 0; }

uint8_t InkOf(uint32_t colour) { return static_cast<uint8_t>(255 - PixelMean(&colour)); }

bool IsDark(uint32_t colour) { return PixelMean(&colour) < 128; }

} // namespace reru
