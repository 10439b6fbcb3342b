#pragma once

// The output step of the box passes for many pixels at once: each quotient
// of the alpha-weighted sums taken by a float division, lane by lane.
//
// Every quotient there is floor(x / d) with x <= 255 d. With x below 2^24
// and d below 2^17 both are exact floats, and the correctly rounded float
// quotient truncates to floor(x / d): it can only reach the next integer
// m + 1 from below if x / d lies within half a float step of it, and below
// 256 a step is at most 2^-16 while x / d stays at least 1 / d > 2^-17 below
// m + 1. The sums meet both bounds while the window holds at most
// kBoxOutMostWindow pixels (65025 x 258 < 2^24, 255 x 258 < 2^17); wider
// windows keep the division by reciprocals. Internal to the Gaussian blur.

#include <cstdint>

namespace reru::gauss_detail {

constexpr uint32_t kBoxOutMostWindow = 258;

// out[i] from the sums of pixel i over a window of n pixels: alpha at
// sums[i], alpha x red, green and blue at sums[stride + i], sums[2 stride + i]
// and sums[3 stride + i]; 0 where the alpha sum is 0.
void BoxOut32(const uint32_t* sums, int stride, int count, uint32_t n, uint32_t* out);
// out[i] = sums[i] / n for 8-bit values.
void BoxOut8(const uint32_t* sums, int count, uint32_t n, uint8_t* out);

} // namespace reru::gauss_detail
