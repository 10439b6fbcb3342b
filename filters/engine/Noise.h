#pragma once

// Uniform noise: random offsets added to every channel (32 and 8 bits) or
// random pixels flipped (1 bit). Every run takes the draws of the system's
// random sequence from the one noise seed on, as srand(seed) would start it,
// in pixel order; so equal seeds and equal inputs give equal noise, and the
// engines run on one thread. The calling thread's own generator is left alone.

#include <cstdint>

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

void SetNoiseSeed(uint32_t seed);
uint32_t GetNoiseSeed();

// strength: offsets run from -(g / 2) to g - 1 - g / 2 with g = trunc(strength),
// at least 1 (strength 1 changes nothing). A strength that is not a number
// changes nothing. mode 0 draws red, green and blue apart, mode 1 one offset
// for all three. Transparent pixels draw nothing and stay. With a selection
// every channel is mixed in by the selection value.
void FilterNoise32(const CFilterInfo& info, CImageTile32& image, double strength, int mode);
void FilterNoise8(const CFilterInfo& info, CImageTile8& image, double strength);
// Flips a pixel when its draw's low byte is below min(g, 128); with a
// selection only pixels whose selection value is at least 128 are written,
// though every pixel draws.
void FilterNoise1(const CFilterInfo& info, CImageTile1& image, double strength);

// The same from an unchanged copy of the target (same size; it may be the
// target itself) into the target. Images of different sizes change nothing.
void NoiseFromCopy32(const CFilterInfo& info, const CImageTile32& copy, CImageTile32& target, double strength,
                     int mode);
void NoiseFromCopy8(const CFilterInfo& info, const CImageTile8& copy, CImageTile8& target, double strength);
void NoiseFromCopy1(const CFilterInfo& info, const CImageTile1& copy, CImageTile1& target, double strength);

} // namespace reru
