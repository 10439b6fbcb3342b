#pragma once

// Turning and scaling a brush tip into the work image of one dab, and the
// samplers that read tips between their pixels.

#include <cstdint>

#include "image/Image32.h"
#include "image/Image8.h"

namespace reru {

// The reduced level a tip is drawn from at a scale s > 0: level 0 for s above
// 0.5, else the first k of 1 .. 6 with s above 2^-(k+1), else 7. levelScale is
// 2^-k and residual s / levelScale, what is left to scale the level by.
int ChooseMipLevel(double scale, double& levelScale, double& residual);

// Bilinear sample at a 16.16 position: 0 when the cell starts before -1 or at
// or past the last pixel; neighbours outside read 0. The weights are those of
// BilinearWeights; the sum is divided by 255.
uint8_t SampleBilinear8(const CImage8& image, int x, int y);
// The same with the coordinates of the four neighbours wrapped into the image.
uint8_t SampleBilinearWrap8(const CImage8& image, int x, int y);

// Fills dst by the inverse mapping: destination column steps move the source
// position by (1 / scale, 0) turned by the angle, row starts are the turned
// and scaled offsets of the destination pixel from the destination's centre
// (integer halves), about the source point (cx + 0.5, cy + 0.5), all in 16.16
// fixed point. With antiAlias the source is sampled bilinearly; without, the
// pixel under the position is taken where it lies in the source. Pixels whose
// source lies outside keep what dst held (callers clear it first).
void RotateScale8(CImage8& dst, const CImage8& src, double angle, double scale, bool antiAlias, int cx, int cy);
// The 32-bit twin, sampling with CImage32::GetPixelBilinear.
void RotateScale32(CImage32& dst, const CImage32& src, double angle, double scale, bool antiAlias, int cx, int cy);

} // namespace reru

namespace reru {

// Particles a scatter brush throws per diameter of travel at a strength option (1 .. 100):
// slow at first, then steeper: 20 gives 0.2, 50 gives 2.5, 80 gives 20.8, 100 gives 121.
double ScatterRateCurve(int strength);

} // namespace reru
