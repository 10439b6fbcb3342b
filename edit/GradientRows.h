#pragma once

// The gradient tool's painting a tile row segment at a time: ramp positions
// worked out for a whole row (CGradRamp::Row), colours looked up in a table of
// the 256 positions, selection values read a tile segment at a time, and each
// segment written through one tile pointer, runs of opaque colour stored
// outright. Every pixel ends as painting it alone through CGradRamp::At and
// the image's per-pixel blends leaves it, tiles created at the same pixel.

#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

// What the 32-bit drawing paints at each ramp position.
struct TGradColours32 {
    uint32_t colour[256]; // fore to back: the colour at each position; else the foreground
    uint32_t fore;
    int source;
    bool protect; // colour only, each pixel keeps its alpha
    bool store;   // opaque colours at full opacity: pixels are simply replaced

    TGradColours32(uint32_t foreColour, uint32_t backColour, int sourceKind, bool protectAlpha);
};

// The same for 8-bit layers, darkness values.
struct TGradValues8 {
    uint8_t value[256];
    uint8_t fore;
    int source;

    TGradValues8(uint8_t foreValue, uint8_t backValue, int sourceKind);
};

// select->GetPixel(x + i, y) for i in [0, count): whole tile segments at a time.
void ReadSelectRow(const CImageTile8& select, int x, int y, int count, uint8_t* out);

// Paints pixels [x, x + count) of row y, all inside the image and in one tile
// column; t holds their ramp positions, select their selection values (null:
// everywhere 255). The tile is created at the first pixel that changes it.
void PaintGradientSegment32(CImageTile32& dst, int x, int y, int count, const uint8_t* t, const uint8_t* select,
                            const TGradColours32& paint);
void PaintGradientSegment8(CImageTile8& dst, int x, int y, int count, const uint8_t* t, const uint8_t* select,
                           const TGradValues8& paint);

} // namespace reru
