#pragma once

// Span-fill records: how a fill paints a run of one row with a single value
// or colour. Mode 0 stores the value; the other modes blend it (see the span
// fills of each depth).

#include <cstdint>

namespace reru {

struct TFillInfo32 {
    int32_t mode = 0;
    uint8_t opacity = 255;
    uint32_t color = 0;
};

struct TFillInfo8 {
    int32_t mode = 0;
    uint8_t opacity = 255;
    uint8_t value = 0;
};

// Only bit 0 of the value counts.
struct TFillInfo1 {
    int32_t mode = 0;
    uint8_t opacity = 255;
    uint8_t value = 0;
};

struct TFillInfo16 {
    int32_t mode = 0;
    uint16_t opacity = 65535;
    uint16_t value = 0;
};

struct TFillInfo64 {
    int32_t mode = 0;
    uint16_t opacity = 65535;
    uint64_t color = 0;
};

} // namespace reru
