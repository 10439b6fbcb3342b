#pragma once

#include <cstdint>

namespace reru {

// One pen or mouse sample as the input layer hands it over. The reserved fields and the
// altitude travel with the sample unchanged; nothing in the stroke record reads them.
struct TStrokePoint {
    double x = 0.0;        // canvas pixels, fractional
    double y = 0.0;
    double pressure = 0.0; // 0 .. 1
    double reserved1 = 0.0;
    double altitude = 0.0; // -1 .. 1 where the input has that axis, else 0 or -1
    double reserved2 = 0.0;
    uint32_t time = 0;     // millisecond clock of the sample
};

} // namespace reru
