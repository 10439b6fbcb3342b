#pragma once

// Draw-mode records: what a row kernel does with a source row on a
// destination row. One mode number space serves every pixel format; each
// kernel acts on the modes it knows and leaves the destination unchanged
// under any other.
//
//   0 copy            1 AND            2 OR             3 invert / XOR
//   4 subtract        5 subtract inverted               6 normal onto opaque
//   7..24 the layer blend modes onto an opaque destination (12 inverse)
//   25 paint value through coverage   27 paint where coverage is low
//   28 as copy (32 to 8)   29 source alpha   30 erase   31 erase outside
//   32 push bytes across the half      33 normal except the key colour
//   34 keep larger   35 keep smaller   36 colour with source alpha
//   37 differs-from-reference mask     38 cap alpha by coverage
//   39 normal onto alpha, 40..57 the layer blend modes onto alpha

#include <cstdint>

#include "image/Rect.h"

namespace reru {

// Record for 32-bit destinations.
struct TDrawMode {
    int32_t mode;
    uint8_t opacity;
    uint32_t keyColor; // mode 33 leaves the destination where the source equals it
    uint32_t color;    // painted by the coverage kernels and by mode 36
    uint32_t param1;
    uint32_t param2;
    int32_t flag;
    int32_t slot; // -1 single-threaded, 0 .. 11 the worker slot whose rows the row loops use
    NRECT rect;   // grown by the row loops, never by the kernels

    TDrawMode() { Reset(); }
    // A record for the worker of that slot, with an empty rectangle.
    explicit TDrawMode(int32_t workerSlot)
    {
        rect.Clear();
        Reset();
        slot = workerSlot;
    }
    // Leaves the rectangle as it is.
    void Reset()
    {
        mode = 0;
        opacity = 255;
        keyColor = 0;
        color = 0;
        param1 = 0;
        param2 = 0;
        flag = 1;
        slot = -1;
    }
};

// Records for 8-bit and 1-bit destinations.
struct TDrawMode8 {
    int32_t mode;
    uint8_t opacity;
    uint8_t keyValue; // mode 33 of the 8-bit kernel
    uint8_t value;    // painted through a coverage (mode 25)
    uint8_t value2;
    uint32_t refColor; // mode 37 of the 32-to-8 kernel
    int32_t tolerance; // colour tolerance of mode 37
    int32_t slot;
    NRECT rect;

    TDrawMode8() { Reset(); }
    void Reset()
    {
        mode = 0;
        opacity = 255;
        keyValue = 0;
        value = 0;
        value2 = 0;
        refColor = 0;
        tolerance = 1;
        slot = -1;
    }
};

struct TDrawMode1 : TDrawMode8 {
};

// Draw mode that composites a layer of the given blend mode onto an opaque
// destination, and onto a destination with alpha. Unknown blend modes
// composite as normal.
int GetDrawModeOpaque(int blendMode);
int GetDrawModeAlpha(int blendMode);

// False for the modes that change the destination where the source is all
// zero (copy, subtract inverted, paint where coverage is low, erase outside):
// row loops may skip source rows without tiles only for the other modes.
bool BltNeedsSource(int mode);

} // namespace reru
