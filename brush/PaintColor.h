#pragma once

#include <cstdint>

namespace reru {

// The paint a watercolour-like brush carries during one stroke. Colours are 32-bit B, G, R, A
// (0xAARRGGBB as values). On 8-bit layers only red is used: it holds an ink amount, and
// loadColor's red byte holds the brush's own ink amount.
struct TPaintColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    uint32_t loadColor = 0; // the colour the paint is pulled back toward

    // Loads the paint at stroke start: the brush colour, pulled toward the canvas colour by the
    // canvas alpha times keep (0 .. 1).
    void Start32(uint32_t canvas, uint32_t brush, double keep);
    // Loads ink at stroke start; the canvas ink travels in the red byte of canvasInk.
    void Start8(uint32_t canvasInk, uint32_t brush, double keep);
    // Mixes in the colour under the four corners of a dab (weighted by their alpha and by how
    // opaque they are together), then pulls toward loadColor by load.
    void Mix32(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3, double mix, double load);
    // Mixes in the mean ink of the four corners (red bytes), then pulls toward the brush ink.
    void Mix8(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3, double mix, double load);

    // The paint as an opaque colour, each channel truncated.
    uint32_t Color32() const;
    // The ink amount, truncated.
    uint8_t Ink8() const;
};

// Blue, green and red all 0; alpha is ignored.
bool IsBlack(uint32_t colour);
// The ink amount an 8-bit layer stores for a colour: 255 - the mean of its channels.
uint8_t InkOf(uint32_t colour);
// Whether a 1-bit layer sets the pixel for the colour: channel mean below 128.
bool IsDark(uint32_t colour);

} // namespace reru
