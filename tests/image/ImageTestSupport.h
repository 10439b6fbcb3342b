#pragma once

#include "image/ImageBase.h"
#include "image/Rect.h"

#include <cstdint>
#include <ostream>

namespace reru {

// Readable rectangles in test failure messages.
inline void PrintTo(const NRECT& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

} // namespace reru

namespace reru::test {

// Lowers the pixel allocation limit for the lifetime of the guard, so that
// the out-of-memory paths can be driven without exhausting the machine.
class CAllocLimitGuard {
public:
    explicit CAllocLimitGuard(uint64_t bytes) : saved_(ImageAllocLimit()) { SetImageAllocLimit(bytes); }
    ~CAllocLimitGuard() { SetImageAllocLimit(saved_); }
    CAllocLimitGuard(const CAllocLimitGuard&) = delete;
    CAllocLimitGuard& operator=(const CAllocLimitGuard&) = delete;

private:
    uint64_t saved_;
};

} // namespace reru::test
