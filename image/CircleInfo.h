#pragma once

// Parameter records of a circular dab, one per pixel format. The caller fills
// one and passes it by pointer; the fills only read it.

#include <cstdint>

namespace reru {

// Boundary pixels are sampled on a count x count grid, every stepX-th column
// and stepY-th row of it. All three must be at least 1.
struct TSubSample {
    int32_t count = 5;
    int32_t stepX = 1;
    int32_t stepY = 1;
};

// Flags shared by every format.
// keepLarger: the pixel becomes the larger of itself and the dab strength
//   (8- and 16-bit fills).
// antiAlias: boundary pixels take their coverage; off, they are painted fully
//   when at least half covered and skipped otherwise (not the 1-bit fill).
// ownBlend: 32- and 64-bit fills composite alpha with their own source-over;
//   0 uses the normal blend onto an opaque destination.
// unionMode: 8- and 16-bit fills unite (screen) the value instead of mixing.
// softEdge: the strength follows the Gaussian falloff table built from the
//   radius, the opacity and the hardness.
// noiseThreshold: the strength is compared with the noise screen, giving an
//   on-or-off scatter whose density follows the strength.

struct TCircleInfo64 {
    uint64_t colour = 0; // 16-bit channels B, G, R, A from the low word up
    uint16_t opacity = 0xFFFF;
    uint8_t keepLarger = 0;
    uint8_t antiAlias = 1;
    TSubSample subSample;
    uint8_t ownBlend = 1;
    uint8_t unionMode = 0;
    uint8_t softEdge = 0;
    double hardness = 1.0;
    uint8_t noiseThreshold = 0;
};

struct TCircleInfo32 {
    uint32_t colour = 0; // 0xAARRGGBB, straight alpha
    uint8_t opacity = 255;
    uint8_t keepLarger = 0;
    uint8_t antiAlias = 1;
    TSubSample subSample;
    uint8_t ownBlend = 1;
    uint8_t unionMode = 0;
    uint8_t softEdge = 0;
    double hardness = 1.0;
    uint8_t noiseThreshold = 0;
};

struct TCircleInfo16 {
    uint16_t value = 0;
    uint16_t opacity = 0xFFFF;
    uint8_t keepLarger = 0;
    uint8_t antiAlias = 1;
    TSubSample subSample;
    uint8_t ownBlend = 1;
    uint8_t unionMode = 0;
    uint8_t softEdge = 0;
    double hardness = 1.0;
    uint8_t noiseThreshold = 0;
};

struct TCircleInfo8 {
    uint8_t value = 0;
    uint8_t opacity = 255;
    uint8_t keepLarger = 0;
    uint8_t antiAlias = 1;
    TSubSample subSample;
    uint8_t ownBlend = 1;
    uint8_t unionMode = 0;
    uint8_t softEdge = 0;
    double hardness = 1.0;
    uint8_t noiseThreshold = 0;
};

// Only bit 0 of the value counts.
struct TCircleInfo1 : TCircleInfo8 {};

} // namespace reru
