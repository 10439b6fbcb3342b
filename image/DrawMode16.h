#pragma once

#include <cstdint>

#include "image/Rect.h"

namespace reru {

// Draw-mode record for 16-bit destinations (the brush engine's working
// coverage images): the fields of the 8-bit record, widened to 16 bits.
struct TDrawMode16 {
    int32_t mode;
    uint16_t opacity;
    uint16_t value1;
    uint16_t value2;
    uint16_t value3;
    int32_t param;
    int32_t flag;
    int32_t slot; // -1 single-threaded, 0 .. 11 the worker slot of the row loops
    NRECT rect;   // grown by the row loops, never by the kernels

    TDrawMode16() { Reset(); }
    // Leaves the rectangle as it is.
    void Reset()
    {
        mode = 0;
        opacity = 65535;
        value1 = 0;
        value2 = 0;
        value3 = 0;
        param = 0;
        flag = 1;
        slot = -1;
    }
};

} // namespace reru
