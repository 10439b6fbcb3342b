#pragma once

// The 256-entry byte tables of the colour filters: entry i is what input
// value i becomes. Tables are built once per run from the filter's
// parameters, so the per-pixel work is a lookup.

#include <array>
#include <cstdint>

namespace reru {

using TLut = std::array<uint8_t, 256>;

// Levels of one channel, as the levels dialog sets them.
struct TLevelParam {
    int black = 0;       // input black point, 0 .. 255
    int mid = 128;       // carried for the dialog; the table does not use it
    int white = 255;     // input white point, 0 .. 255
    int outBlack = 0;    // output at the black point
    int outWhite = 255;  // output at the white point (below outBlack inverts)
    double gamma = 1.0;  // the normalised input is raised to 1 / gamma
};

// Input clamped to [black, white], normalised, raised to 1 / gamma and
// spread over [outBlack, outWhite], truncated. Black equal to white makes a
// threshold: inputs below it give outBlack, the rest outWhite. Values that
// leave the byte range (a gamma of 0 or less, output points beyond 0 .. 255)
// are clamped into it.
TLut MakeLevelLut(const TLevelParam& p);

// n output levels spread evenly over 0 .. 255; n is taken into 2 .. 256.
TLut MakePosterLut(int steps);

// Each value times percent / 100, at most 255; a negative percentage is 0.
TLut MakeChannelLut(int percent);

// A tone curve's 256 outputs, truncated to bytes (clamped into 0 .. 255).
TLut MakeToneLut(const double* curve);

// 0 stays 0, every other value becomes v.
TLut MakeHomogenizeLut(uint8_t v);

} // namespace reru
