#pragma once

// The noise threshold screen: 512 x 512 random bytes against which dabs and
// filters compare a strength to scatter pixels. Built on the UI thread and
// only read while workers run.

#include <cstdint>

#include "image/Image8.h"

namespace reru {

constexpr int kNoiseScreenSize = 512;

// Refills the screen from the system generator seeded with the millisecond
// clock, so the pattern differs from run to run and stroke to stroke.
void BuildNoiseScreen();
// The same with a chosen seed, for repeatable pictures.
void BuildNoiseScreen(uint32_t seed);

const CImage8& NoiseScreen();

// The screen byte at (x, y); coordinates wrap every 512 pixels, negative
// ones too. 0 before the first build.
inline uint8_t NoiseScreenAt(int x, int y)
{
    const CImage8& s = NoiseScreen();
    if (s.Width() != kNoiseScreenSize || s.Height() != kNoiseScreenSize)
        return 0;
    return s.Pixels()[(y & (kNoiseScreenSize - 1)) * kNoiseScreenSize + (x & (kNoiseScreenSize - 1))];
}

} // namespace reru
