/*
 * The functions that seed or give numbers all go through rand(), which moves one per-thread state
 * on, so a result depends on how many draws the thread made before; RandGauss takes 48.
 */
#include "image/Random.h"

namespace reru {
namespace {

constexpr uint32_t Step(uint32_t state)
{
    // Unsigned arithmetic wraps modulo 2^32.
    return state * 22695477u + 1u;
}

// The state a thread has after srand(1).
thread_local uint32_t t_state = Step(1u);

} // namespace

int rand()
{
    t_state = Step(t_state);
    return static_cast<int>((t_state >> 16) & 0x7FFFu);
}

void srand(uint32_t seed)
{
    t_state = seed;
    rand();
}

double Rand01()
{
    return rand() / static_cast<double>(kRandMax);
}

double RandRange(double a, double b)
{
    return a + Rand01() * (b - a);
}

double RandGauss(double mean, double deviation)
{
    double s = 0.0;
    for (int i = 0; i < 48; ++i)
        s += rand() / static_cast<double>(kRandMax) - 0.5;
    return mean + s * deviation * 0.5;
}

} // namespace reru
