#pragma once

#include <cstdint>

#include "image/Rect.h"

namespace reru {

// Draw-mode record for 64-bit destinations. Opacity 65535 is opaque; the
// colour is what the coverage kernels paint.
struct TDrawMode64 {
    int32_t mode;
    uint16_t opacity;
    uint64_t keyColor;
    uint64_t color;
    uint64_t param1;
    uint64_t param2;
    int32_t flag;
    int32_t slot; // -1 single-threaded, 0 .. 11 the worker slot of the row loops
    NRECT rect;   // grown by the row loops, never by the kernels

    TDrawMode64() { Reset(); }
    // Leaves the rectangle as it is.
    void Reset()
    {
        mode = 0;
        opacity = 65535;
        keyColor = 0;
        color = 0;
        param1 = 0;
        param2 = 0;
        flag = 1;
        slot = -1;
    }
};

// The blit record for 64-bit targets under its other name: the tiled-image members and the blits
// read one record, so both names always have the same fields and the same start values.
using TBltInfo64 = TDrawMode64;

} // namespace reru
