#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace reru {

// True when each of the count bytes at p equals value. Whole words first when
// the count allows: this test runs on every tile after each edit.
inline bool AllBytesEqual(const uint8_t* p, size_t count, uint8_t value)
{
    size_t i = 0;
    if (count % 4 == 0) {
        const uint32_t word = 0x01010101u * value;
        for (; i < count; i += 4) {
            uint32_t w;
            std::memcpy(&w, p + i, 4);
            if (w != word)
                return false;
        }
        return true;
    }
    for (; i < count; ++i)
        if (p[i] != value)
            return false;
    return true;
}

} // namespace reru
