#pragma once

#include <cstdint>

// The system's own random source. It stands wherever the C library generator
// would be used, so that equal seeds give equal pictures on every machine and
// with every library: a 32-bit state per thread, state = state x 22695477 + 1
// on each draw, the draw being bits 16..30 of the new state.

namespace reru {

constexpr int kRandMax = 32767;

// One draw, 0 .. 32767.
int rand();
// Sets this thread's state to the seed and drops one draw. A thread that
// never seeds starts as if seeded with 1.
void srand(uint32_t seed);

// rand() / 32767, both ends included.
double Rand01();
double RandRange(double a, double b);
// Approximately normal: the sum of 48 uniform terms in [-0.5, 0.5] (standard
// deviation 2) halved, so the result never leaves mean +- 12 deviations.
double RandGauss(double mean, double deviation);

} // namespace reru
