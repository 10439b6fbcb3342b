#pragma once

// Sampling an 8-bit grid between its values: bilinear with cosine-shaped
// weights, and bicubic. Positions are 16.16 fixed point; the cell at
// (x >> 16, y >> 16) is read from its upper-left neighbour on, so position
// (1, 1) lands on value (0, 0).

#include <cstdint>

#include "image/Image8.h"
#include "image/Samplers.h"

namespace reru {

// (1 - cos(x pi)) / 2 in floats: 0 at 0, 1 at 1, flat at both ends.
float CosineWeight(float x);

// table[i] = trunc(CosineWeight(i / 255) x 255 + 0.5), i = 0 .. 255.
void MakeCosineTable(int table[256]);

// The 2 x 2 values around the position, mixed by the fractions (0 .. 255),
// first passed through `weights` when it is given. With wrap a value off the
// grid is moved in by one grid size; without, it reads 0. Always true.
bool SampleCosine8(const CImage8& image, int x, int y, uint8_t& out, const int* weights, bool wrap);

// The 4 x 4 values around the position (columns and rows from one before the
// cell to two after it), rows and then their results through Cubic4.
bool SampleBicubic8(const CImage8& image, int x, int y, uint8_t& out, bool wrap);

// Cubic convolution of four values at t (0 .. 1) between b and c, rounded
// (+ 0.45) and held inside the range of the four; a flat run returns itself.
inline uint8_t Cubic4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, float t) { return CubicInterpolate8(a, b, c, d, t); }

} // namespace reru
